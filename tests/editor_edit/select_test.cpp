#include "edit_fixture.h"
#include "platform.h"
#include "select.h"
#include "undo.h"

using Select = Edit;

static void expect_sound(const char *what = "") {
  EXPECT_EQ(Edit::broken(), "") << what;
  EXPECT_EQ(Edit::screen_difference(), "") << what;
}

// 가 with a tone mark, a narrow cell, 갈 with two, and a second line.
static const Units toned = {0x1100, 0x1161,      TONE_MARK_1, 'a', 0x1100, 0x1161,
                            0x11AF, TONE_MARK_1, TONE_MARK_2, CR,  'b',    'c'};

TEST_F(Select, ShiftWithAMoveExtendsFromWhereItStarted) {
  struct Case {
    const char *what;
    std::vector<int> keys;
    std::string want;
    int cursor;
  };
  const Case cases[] = {
      {"right over a toned syllable takes its tone mark", {KEY_SHIFT_RIGHT}, "0..3", 3},
      {"and on over the next cell", {KEY_SHIFT_RIGHT, KEY_SHIFT_RIGHT}, "0..4", 4},
      {"two tone marks go with their syllable",
       {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_SHIFT_RIGHT},
       "4..9",
       9},
      {"left from after a tone mark takes the syllable", {KEY_END, KEY_SHIFT_LEFT}, "4..9", 4},
      {"back to where it started selects nothing", {KEY_SHIFT_RIGHT, KEY_SHIFT_LEFT}, "none", 0},
      {"end of the line", {KEY_SHIFT_END}, "0..9", 9},
      {"down a line", {KEY_SHIFT_DOWN}, "0..10", 10},
      {"up from below", {KEY_DOWN, KEY_END, KEY_SHIFT_UP}, "0..12", 0},
      {"the whole document, to its end", {KEY_CTRL_A}, "0..12", 12},
      {"a plain move ends it", {KEY_SHIFT_END, KEY_LEFT}, "none", -1},
      {"Esc ends it", {KEY_SHIFT_END, KEY_ESC}, "none", -1},
      {"the page keys", {KEY_SHIFT_CTRL_PGDN, KEY_SHIFT_CTRL_PGUP}, "none", 0},
      {"copy keeps it", {KEY_SHIFT_END, KEY_CTRL_C}, "0..9", 9},
  };
  for (const Case &c : cases) {
    rivo_reset_state();
    load(toned);
    for (int k : c.keys) press(k);
    EXPECT_EQ(range(), c.want) << c.what;
    if (c.cursor >= 0) {
      EXPECT_EQ(Index, c.cursor) << c.what;
    }
    expect_sound(c.what);
    selection_clear();
    expect_sound(c.what);
  }
}

// Shown inverted: the selected cells' paper is the text colour.
TEST_F(Select, TheSelectionIsShownInvertedByEveryRepaint) {
  load(text("abcdef"));
  press(KEY_RIGHT);
  press(KEY_SHIFT_RIGHT);
  press(KEY_SHIFT_RIGHT);
  int y = TEXT_TOP + 12;
  EXPECT_EQ(hg_screen[y][TEXT_LEFT + 12], char_color) << "b is selected";
  EXPECT_EQ(hg_screen[y][TEXT_LEFT + 24], char_color) << "c is selected";
  EXPECT_EQ(hg_screen[y][TEXT_LEFT], bk_color) << "a is not";
  EXPECT_EQ(hg_screen[y][TEXT_LEFT + 36], bk_color) << "d is not";
  // The idle completion of a cut-short repaint shows it too.
  hgBoxFill(TEXT_LEFT, TEXT_TOP, TEXT_RIGHT - 1, TEXT_BOTTOM, bk_color);
  print_screen_no_break(TEXT_TOP);
  expect_sound();
  // The cursor's mark on a selected cell is drawn and taken away inverted.
  press(KEY_SHIFT_LEFT);
  press(KEY_SHIFT_LEFT);
  press(KEY_SHIFT_LEFT);
  show_cursor();
  hide_cursor();
  expect_sound();
}

TEST_F(Select, TypingReplacesItAndDelOrBackspaceDeleteIt) {
  struct Case {
    const char *what;
    int mode;
    std::vector<int> keys;
    Units want;
  };
  const Case cases[] = {
      {"a character", 0, {KEY_SHIFT_END, 'x'}, text("x\rbc")},
      {"a syllable", 1, {KEY_SHIFT_END, 'k', 'f', KEY_ESC}, Units{0x1100, 0x1161, CR, 'b', 'c'}},
      {"Del, started on a tone mark",
       0,
       {KEY_RIGHT, KEY_SHIFT_RIGHT, KEY_DEL},
       Units{'a', 0x1100, 0x1161, 0x11AF, TONE_MARK_1, TONE_MARK_2, CR, 'b', 'c'}},
      {"Backspace across a line end",
       0,
       {KEY_END, KEY_SHIFT_DOWN, KEY_BACKSPACE},
       Units{0x1100, 0x1161, TONE_MARK_1, 'a', 0x1100, 0x1161, 0x11AF, TONE_MARK_1, TONE_MARK_2}},
      {"Enter",
       0,
       {KEY_SHIFT_RIGHT, KEY_ENTER},
       Units{CR, 'a', 0x1100, 0x1161, 0x11AF, TONE_MARK_1, TONE_MARK_2, CR, 'b', 'c'}},
  };
  for (const Case &c : cases) {
    rivo_reset_state();
    load(toned);
    Mode = (uint8_t)c.mode;
    for (int k : c.keys) press(k);
    EXPECT_EQ(body(), c.want) << c.what;
    EXPECT_EQ(range(), "none") << c.what;
    expect_sound(c.what);
    // And one undo brings the selected text back.
    press(KEY_ESC);
    while (undo_steps() > 0) press(KEY_CTRL_Z);
    EXPECT_EQ(body(), toned) << c.what;
  }
}

// Copy writes what uniutf writes; paste reads what utfuni reads.
TEST_F(Select, CopyAndPasteGoThroughTheClipboardAsUtf8) {
  load(toned);
  press(KEY_CTRL_A);
  press(KEY_CTRL_C);
  std::string text;
  ASSERT_EQ(platform_clipboard_read(text), 1);
  EXPECT_EQ(text, "\xEA\xB0\x80\xE3\x80\xAE"
                  "a\xEA\xB0\x88\xE3\x80\xAE\xE3\x80\xAF\nbc");
  // Pasted back at the end, it is the same text again.
  press(KEY_CTRL_PGDN);
  press(KEY_END);
  press(KEY_ENTER);
  press(KEY_CTRL_V);
  Units want = toned;
  want.push_back(CR);
  want.insert(want.end(), toned.begin(), toned.end());
  EXPECT_EQ(body(), want);
  EXPECT_EQ(Index, End_index);
  expect_sound();
  // Cut takes it away; Shift+Del and Shift+Ins are cut and paste.
  press(KEY_CTRL_A);
  press(KEY_SHIFT_DEL);
  EXPECT_EQ(body(), Units{});
  press(KEY_SHIFT_INS);
  EXPECT_EQ(body(), want);
  EXPECT_EQ(Edit_mode, 0) << "Shift+Ins does not toggle overwrite";
}

TEST_F(Select, PasteReadsEveryFormUtfuniReads) {
  struct Case {
    const char *what;
    std::string text;
    Units want;
  };
  const Case cases[] = {
      {"precomposed", "\xEA\xB0\x80", {0x1100, 0x1161}},
      {"conjoining", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", {0x1100, 0x1161, 0x11A8}},
      {"compatibility jamo", "\xE3\x84\xB1", {0x1100, VOWEL_FILLER}},
      {"a syllable and an archaic final", "\xEA\xB0\x80\xE1\x87\xB0", {0x1100, 0x1161, 0x11F0}},
      {"CR LF", "a\r\nb", {'a', CR, 'b'}},
      {"a line end at the end stays", "a\n", {'a', CR}},
  };
  for (const Case &c : cases) {
    rivo_reset_state();
    print_screen(TEXT_TOP);
    platform_clipboard_write(c.text);
    press(KEY_CTRL_V);
    EXPECT_EQ(body(), c.want) << c.what;
    expect_sound(c.what);
  }
}

// What cannot be held is reported in one box and the rest is pasted; a
// paste that does not fit is refused whole.
TEST_F(Select, PasteReportsWhatItCannotHoldAndRefusesWhatDoesNotFit) {
  load(text("xy"));
  platform_clipboard_write("a\xC3\xA9"
                           "b\xFF"
                           "c");
  unsigned long bells = bios_bell_count();
  bios_push_key(' ', 0x39, 0);  // the key that closes the box
  press(KEY_CTRL_V);
  EXPECT_EQ(body(), text("a?b?cxy"));
  EXPECT_EQ(bios_bell_count(), bells + 1) << "one box tells it all";

  Units full(MEMORY_UNITS - 10, 'z');
  load(full);
  Units before = doc();
  platform_clipboard_write(std::string(20, 'q'));
  bios_push_key(' ', 0x39, 0);
  press(KEY_CTRL_V);
  EXPECT_EQ(doc(), before);
  EXPECT_EQ(bios_bell_count(), bells + 2);
  EXPECT_EQ(broken(), "");
}

// The API word conversion uses: a range replaced as one undo step.
TEST_F(Select, ReplaceRangeIsOneUndoStep) {
  load(text("abc def"));
  const uint16_t word[] = {0x1100, 0x1161};
  ASSERT_EQ(replace_range(4, 3, word, 2), 1);
  EXPECT_EQ(body(), (Units{'a', 'b', 'c', ' ', 0x1100, 0x1161}));
  EXPECT_EQ(Index, 6);
  expect_sound();
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), text("abc def"));
}

static void queue_for_dialogs() {
  bios_push_key(27, 0x01, 0);
  bios_push_key(' ', 0x39, 0);
}

// Random sessions that mix the editing commands with typing and moving:
// after every key the invariants hold and, with no syllable pending, the
// screen is a fresh repaint of the buffer, selection and all.
TEST_F(Select, InvariantsAndScreenHoldThroughTheEditingCommands) {
  static const int keys[] = {'k',
                             'f',
                             'w',
                             'U',
                             ' ',
                             'a',
                             'b',
                             KEY_ENTER,
                             KEY_BACKSPACE,
                             KEY_DEL,
                             KEY_CTRL_Y,
                             KEY_LEFT,
                             KEY_RIGHT,
                             KEY_UP,
                             KEY_DOWN,
                             KEY_HOME,
                             KEY_END,
                             KEY_INS,
                             KEY_TOGGLE,
                             KEY_ESC,
                             KEY_SHIFT_LEFT,
                             KEY_SHIFT_RIGHT,
                             KEY_SHIFT_LEFT,
                             KEY_SHIFT_RIGHT,
                             KEY_SHIFT_UP,
                             KEY_SHIFT_DOWN,
                             KEY_SHIFT_HOME,
                             KEY_SHIFT_END,
                             KEY_SHIFT_PGUP,
                             KEY_SHIFT_PGDN,
                             KEY_CTRL_A,
                             KEY_CTRL_C,
                             KEY_CTRL_X,
                             KEY_CTRL_V,
                             KEY_CTRL_V,
                             KEY_CTRL_Z,
                             KEY_CTRL_Z,
                             KEY_CTRL_SHIFT_Z,
                             KEY_MOUSE_PRESS,
                             KEY_MOUSE_DRAG,
                             KEY_MOUSE_RELEASE,
                             KEY_WHEEL_UP,
                             KEY_WHEEL_DOWN,
                             KEY_CTRL_G};
  for (unsigned seed = 1; seed <= 4; seed++) {
    rivo_reset_state();
    Units u;
    for (int i = 0; i < 900; i++)
      u.push_back(i % 37 == 36 ? (uint16_t)CR : i % 5 == 4 ? TONE_MARK_1 : (uint16_t)('a' + i % 26));
    load(u);
    undo_verify(1);  // every writer of the buffer tells undo where it wrote
    platform_clipboard_write("\xEA\xB0\x80\xE3\x80\xAE x\n");
    // Ctrl+G finds "b" (typed after the toggle chord) again and again.
    bios_push_key(' ', 0x39, SHIFT_LEFT);
    bios_push_key('b', 0x30, 0);
    bios_push_key(13, 0x1C, 0);
    press(KEY_CTRL_F);
    ASSERT_EQ(selection_active(), 1);
    unsigned r = seed * 7919;
    std::vector<int> history;
    for (int i = 0; i < 1500; i++) {
      r = r * 1103515245u + 12345u;
      int key = keys[(r >> 16) % (sizeof keys / sizeof keys[0])];
      if (key >= KEY_MOUSE_PRESS && key <= KEY_MOUSE_RELEASE) {
        r = r * 1103515245u + 12345u;
        static const int events[] = {MOUSE_PRESS, MOUSE_DRAG, MOUSE_RELEASE};
        bios_push_mouse(events[key - KEY_MOUSE_PRESS], (int)(r >> 8) % 640, (int)(r >> 20) % 480);
        key = read_editor_key();
      }
      // Find's prompt and message boxes read keys of their own: an Esc for
      // the prompt, a space for a box; what is left is dropped.
      int reads = key == KEY_CTRL_G;
      if (reads) queue_for_dialogs();
      press(key);
      if (reads) {
        bios_clear_keys();
        if (Rescreen == REPAINT_OWED) print_screen_no_break(TEXT_TOP), Rescreen = NO_REPAINT_OWED;
      }
      history.push_back(key);
      ASSERT_EQ(broken(), "") << "seed " << seed << ", key " << i << " (" << key << ")";
      if (han_state == -1) {
        ASSERT_EQ(screen_difference(), "") << "seed " << seed << ", key " << i << " (" << key << ")";
      }
      int a = 0, b = 0;
      if (selection_get(&a, &b) == 1) {
        ASSERT_TRUE(Index == a || Index == b) << "the cursor is at an end of the selection";
        ASSERT_EQ(cell_start(a), a);
        ASSERT_EQ(cell_start(b), b);
      }
    }
  }
}
