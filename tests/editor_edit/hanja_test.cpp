#include "../support/key_queue.h"
#include "edit_fixture.h"
#include "gwindow.h"
#include "hanja.h"
#include "johab.h"
#include "undo.h"

// F9 with the real table (the built-in hanja.dic): the list's keys, the
// replacement, and every way of leaving the document as it was.
using Hanja = Edit;

static const Units GUK = {0x1100, 0x116E, 0x11A8};                            // 국
static const uint16_t GUK_HANJA = 0x570B, GUK_SECOND = 0x5C40, LAK = 0x6A02;  // 國, 局, 樂

// The document `units` with the cursor after its first cell, then F9 with
// `keys` queued for the list.
static void convert(const Units &units, std::initializer_list<int> keys, int cells = 1) {
  rivo_reset_state();
  Edit::load(units);
  Edit::press_n(KEY_RIGHT, cells);
  for (int k : keys) queue_key(k);
  Edit::press(KEY_F9);
}

TEST_F(Hanja, TheTableHasTheCommonReadingsInOrder) {
  ASSERT_EQ(hanja_load(), 1);
  int first = 0;
  EXPECT_GT(hanja_find_reading(0xAD6D, &first), 9);  // 국: more than a page
  EXPECT_EQ(hanja_entry_hanja(first), GUK_HANJA);
  EXPECT_EQ(hanja_entry_hanja(first + 1), GUK_SECOND);
  const uint16_t *m = hanja_entry_meaning(first);
  EXPECT_EQ(Units(m, m + 4), (Units{0xB098, 0xB77C, ' ', 0xAD6D}));  // 나라 국
  EXPECT_EQ(hanja_find_reading(0xBDC1, &first), 0);                  // 뷁
  EXPECT_EQ(hanja_reading_of(GUK.data(), 3), 0xAD6D);
  const uint16_t archaic[] = {0x1100, 0x119E}, filler[] = {INITIAL_FILLER, 0x1161};
  EXPECT_EQ(hanja_reading_of(archaic, 2), 0);
  EXPECT_EQ(hanja_reading_of(filler, 2), 0);
}

TEST_F(Hanja, ASyllableBecomesTheChosenHanja) {
  const struct {
    const char *what;
    std::initializer_list<int> keys;
    uint16_t want;
  } cases[] = {
      {"digit 1", {'1'}, GUK_HANJA},
      {"digit 2", {'2'}, GUK_SECOND},
      {"Enter on the first row", {KEY_ENTER}, GUK_HANJA},
      {"Down, Enter", {KEY_DOWN, KEY_ENTER}, GUK_SECOND},
      {"Up at the top stays", {KEY_UP, KEY_ENTER}, GUK_HANJA},
      {"PgDn, PgUp", {KEY_PGDN, KEY_PGUP, '2'}, GUK_SECOND},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Units u = GUK;
    u.push_back('a');
    convert(u, c.keys);
    EXPECT_EQ(doc(), (Units{c.want, 'a', CR}));
    EXPECT_EQ(Index, 1);
    EXPECT_EQ(X, 49);
    EXPECT_EQ(Change_flag, CHANGED);
    EXPECT_EQ(wincount, -1);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
  // The second page: its digits count from its own first row.
  int first = 0;
  hanja_find_reading(0xAD6D, &first);
  convert(GUK, {KEY_PGDN, '1'});
  EXPECT_EQ(doc(), (Units{hanja_entry_hanja(first + 9), CR}));
}

// One replacement is one step of the undo history, both ways.
TEST_F(Hanja, UndoTakesTheConversionBack) {
  rivo_reset_state();
  load({});
  undo_reset();
  type("kbx ");
  queue_key('1');
  press(KEY_LEFT);
  press(KEY_F9);
  EXPECT_EQ(doc(), (Units{GUK_HANJA, ' ', CR}));
  press(KEY_CTRL_Z);
  EXPECT_EQ(doc(), (Units{0x1100, 0x116E, 0x11A8, ' ', CR}));
  EXPECT_TRUE(screen_is_buffer());
  press(KEY_CTRL_Z);
  EXPECT_EQ(doc(), (Units{CR}));
}

TEST_F(Hanja, WhileComposingTheSyllableIsStoredFirst) {
  rivo_reset_state();
  load({});
  type("kbx");  // 국 under composition
  queue_key('1');
  press(KEY_F9);
  EXPECT_EQ(doc(), (Units{GUK_HANJA, CR}));
  EXPECT_EQ(X, 49);
  EXPECT_EQ(broken(), "");
  EXPECT_TRUE(screen_is_buffer());
}

TEST_F(Hanja, AHanjaTurnsBackIntoItsReading) {
  convert({GUK_HANJA, 'a'}, {'1'});
  EXPECT_EQ(doc(), (Units{0x1100, 0x116E, 0x11A8, 'a', CR}));
  EXPECT_EQ(Index, 3);
  EXPECT_EQ(X, 49);
  EXPECT_TRUE(screen_is_buffer());
  // 樂 has four readings: 낙 락 악 요, in the table's order.
  convert({LAK}, {KEY_DOWN, KEY_DOWN, KEY_ENTER});
  EXPECT_EQ(doc(), (Units{0x110B, 0x1161, 0x11A8, CR}));
  EXPECT_EQ(broken(), "");
}

// Esc, a reading no hanja has, an archaic syllable and a place with nothing
// before the cursor leave the document, the cursor and the screen as they
// were. A syllable that has no hanja is said in the error box (which takes
// its key); where nothing has a reading there is only the bell.
TEST_F(Hanja, NothingChangesWithoutAChoice) {
  const struct {
    const char *what;
    Units doc;
    int cells;  // Right presses before F9; -1: Down
    int key;    // for the list or the error box; 0: the bell and no box
  } cases[] = {
      {"Esc in the list", GUK, 1, KEY_ESC},
      {"a reading without hanja", {0x1107, 0x1170, 0x11B0}, 1, ' '},  // 뷁
      {"an archaic syllable", {0x1100, 0x119E}, 1, ' '},
      {"a hanja the table lacks", {0x9FA6}, 1, ' '},
      {"a narrow cell", {'a'}, 1, 0},
      {"an initial alone", {0x1100, VOWEL_FILLER}, 1, 0},
      {"a vowel alone", {INITIAL_FILLER, 0x1161}, 1, 0},
      {"the line's start", GUK, 0, 0},
      {"a line's start after a syllable", {0x1100, 0x116E, 0x11A8, CR, 'b'}, -1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    load(c.doc);
    if (c.cells < 0)
      press(KEY_DOWN);
    else
      press_n(KEY_RIGHT, c.cells);
    int index = Index, x = X;
    show_cursor();
    print_head();
    hide_cursor();
    std::vector<uint8_t> before = screen();
    Units was = doc();
    unsigned long bells = bios_bell_count();
    if (c.key) queue_key(c.key);
    press(KEY_F9);
    EXPECT_EQ(doc(), was);
    EXPECT_EQ(Index, index);
    EXPECT_EQ(X, x);
    EXPECT_EQ(Change_flag, UNCHANGED);
    EXPECT_FALSE(bios_key_ready()) << "the key was not taken";
    EXPECT_EQ(bios_bell_count(), bells + (c.key == KEY_ESC ? 0 : 1));
    EXPECT_EQ(wincount, -1);
    EXPECT_TRUE(screen() == before);
  }
}

// A full buffer refuses a reading longer than the hanja, with a message.
TEST_F(Hanja, AFullBufferKeepsTheHanja) {
  Units u(MEMORY_UNITS - 2, 'a');
  u[0] = GUK_HANJA;
  rivo_reset_state();
  load(u);
  press(KEY_RIGHT);
  queue_key('1');
  queue_key(' ');  // the error box
  press(KEY_F9);
  EXPECT_EQ(Memory[0], GUK_HANJA);
  EXPECT_EQ(End_index, MEMORY_UNITS - 2);
  EXPECT_FALSE(bios_key_ready());
}

// A selection of syllables becomes a hanja word of the same length; a single
// selected syllable converts as at the cursor.
TEST_F(Hanja, ASelectedWordBecomesAHanjaWord) {
  const Units hanja_word = {0x1112, 0x1161, 0x11AB, 0x110C, 0x1161};                             // 한자
  const Units hunmin = {0x1112, 0x116E, 0x11AB, 0x1106, 0x1175, 0x11AB, 0x110C, 0x1165, 0x11BC,  // 훈민정음
                        0x110B, 0x1173, 0x11B7};
  const struct {
    const char *what;
    Units doc;
    int cells;
    std::initializer_list<int> keys;
    Units want;
  } cases[] = {
      {"two syllables, the first word", hanja_word, 2, {'1'}, {0x6F22, 0x5B57}},
      {"two syllables, the second word", hanja_word, 2, {KEY_DOWN, KEY_ENTER}, {0x6F22, 0x5B50}},
      {"four syllables", hunmin, 4, {KEY_ENTER}, {0x8A13, 0x6C11, 0x6B63, 0x97F3}},
      {"one syllable", GUK, 1, {'1'}, {GUK_HANJA}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    Units u = c.doc;
    u.push_back('a');
    load(u);
    press_n(KEY_SHIFT_RIGHT, c.cells);
    for (int k : c.keys) queue_key(k);
    press(KEY_F9);
    Units want = c.want;
    want.push_back('a');
    want.push_back(CR);
    EXPECT_EQ(doc(), want);
    EXPECT_EQ(Index, (int)c.want.size());
    EXPECT_EQ(X, TEXT_LEFT + 24 * (int)c.want.size());
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
  // Esc, a word with no hanja, a selection with more than syllables in it:
  // nothing changes.
  const struct {
    const char *what;
    Units doc;
    int cells;
  } refused[] = {
      {"Esc", hanja_word, 2},
      {"no such word", {0x1107, 0x1170, 0x11B0, 0x1107, 0x1170, 0x11B0}, 2},  // 뷁뷁
      {"a narrow cell in it", {0x1112, 0x1161, 0x11AB, 'a'}, 2},
      {"five syllables", {0x1100, 0x1161, 0x1100, 0x1161, 0x1100, 0x1161, 0x1100, 0x1161, 0x1100, 0x1161}, 5},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    load(c.doc);
    press_n(KEY_SHIFT_RIGHT, c.cells);
    Units was = doc();
    queue_key(KEY_ESC);  // the list's Esc, or the error box's key
    press(KEY_F9);
    EXPECT_EQ(doc(), was);
    EXPECT_EQ(Change_flag, UNCHANGED);
    EXPECT_FALSE(bios_key_ready());
    EXPECT_EQ(wincount, -1);
  }
}
