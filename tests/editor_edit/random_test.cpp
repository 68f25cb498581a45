#include <random>

#include "../support/key_queue.h"
#include "edit_fixture.h"

// Long random key sequences in both input and both edit modes: after every
// key the buffer and cursor invariants hold and, with no syllable pending,
// the screen shows exactly what the buffer holds.
static const int keys[] = {
    'k',           'f',       'w',        'x',       'h',       'd',           'r',
    'v',           'l',       '3',        'q',       'G',       'F',           'J',
    'N',           'a',       'b',        'A',       'U',       'Y',           ' ',
    '.',           'k',       'f',        'w',       ' ',       KEY_BACKSPACE, KEY_BACKSPACE,
    KEY_ENTER,     KEY_DEL,   KEY_CTRL_Y, KEY_HOME,  KEY_END,   KEY_UP,        KEY_DOWN,
    KEY_LEFT,      KEY_RIGHT, KEY_LEFT,   KEY_RIGHT, KEY_PGUP,  KEY_PGDN,      KEY_CTRL_PGUP,
    KEY_CTRL_PGDN, KEY_INS,   KEY_TOGGLE, KEY_ESC,   KEY_ENTER, KEY_DOWN,      KEY_UP};

static std::string show(const std::vector<int> &keys_so_far) {
  std::string s = "\nkeys:";
  for (int k : keys_so_far) s.append(" ").append(std::to_string(k));
  return s;
}

struct Random : Edit {
  // interrupt: now and then a key is already waiting while a key is handled,
  // so repaints are cut short and completed afterwards as the idle loop does.
  // hanja: now and then F9, with a choice (or Esc) queued for its list or
  // error box.
  void play_random(unsigned seed, int count, bool check_screen, bool interrupt = false, bool hanja = false) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, (int)(sizeof keys / sizeof keys[0]) - 1);
    std::vector<int> history;
    for (int i = 0; i < count; i++) {
      int key = keys[pick(rng)];
      // Long lines now and then, to reach the right edge.
      if (rng() % 40 == 0) {
        for (int n = (int)(rng() % 60); n > 0; n--) {
          int c = rng() % 2 ? 'k' : 'd';
          press(c);
          history.push_back(c);
        }
      }
      if (hanja && rng() % 8 == 0) {
        static const int choices[] = {'1', '2', '9', KEY_ENTER, KEY_DOWN, KEY_PGDN, KEY_ESC};
        queue_key(choices[rng() % (sizeof choices / sizeof choices[0])]);
        queue_key(KEY_ENTER);  // for a list the first key only moved in
        press(KEY_F9);
        bios_clear_keys();
        // The keys queued ahead cut the repaints of the commit short, as a
        // fast typist's do; the idle loop completes them.
        if (Rescreen == 1) print_screen_no_break(TEXT_TOP), Rescreen = -1;
        history.push_back(KEY_F9);
      }
      bool cut = interrupt && rng() % 3 == 0;
      if (cut) bios_push_key('x', 0x2D, 0);
      press(key);
      if (cut) {
        bios_clear_keys();
        if (Rescreen == 1) print_screen_no_break(TEXT_TOP), Rescreen = -1;
      }
      std::string why = broken();
      ASSERT_EQ(why, "") << "seed " << seed << ", key " << i << " (" << key << ")";
      if (check_screen && han_state == -1) {
        ASSERT_EQ(screen_difference(), "")
            << "seed " << seed << ", key " << i << " (" << key << ")" << show(history);
      }
      history.push_back(key);
    }
  }
};

TEST_F(Random, InvariantsAndScreenHoldAfterEveryKey) {
  for (unsigned seed = 1; seed <= 4; seed++) {
    rivo_reset_state();
    print_screen(TEXT_TOP);
    play_random(seed, 1200, true);
  }
}

// Documents that break the cluster form: every kind of stray unit.
TEST_F(Random, MalformedDocumentsAreSteppedOverCellByCell) {
  static const uint16_t odd[] = {0x1161, 0x11A8, INITIAL_FILLER, VOWEL_FILLER, 0x000A, 0x4E00, 0x11A3, 0xFFFF,
                                 0x1100, 0x1100, 0x1161,         0x11AF,       0x11AF, 0x1175, 'a',    CR};
  for (unsigned seed = 1; seed <= 4; seed++) {
    rivo_reset_state();
    std::mt19937 rng(seed * 977);
    Units u;
    for (int i = 0; i < 600; i++) u.push_back(odd[rng() % (sizeof odd / sizeof odd[0])]);
    load(u);
    play_random(seed, 1200, true);
  }
}

// Mixed-script documents: hanja (both blocks) among clusters, narrow cells,
// tone marks and line ends, so that wide one-unit cells meet every key.
TEST_F(Random, DocumentsWithHanjaKeepInvariantsAndScreen) {
  static const Units pieces[] = {
      {0x570B}, {0x4E4B}, {0xF900}, {0x9FFF}, {0x1100, 0x1161}, {0x1102, 0x1175, 0x11AB}, {'a'},
      {' '},    {0x302E}, {0x302F}, {CR},     {0x1140, 0x119E}};
  for (unsigned seed = 21; seed <= 24; seed++) {
    rivo_reset_state();
    std::mt19937 rng(seed);
    Units u;
    while (u.size() < 700) {
      const Units &p = pieces[rng() % (sizeof pieces / sizeof pieces[0])];
      u.insert(u.end(), p.begin(), p.end());
    }
    load(u);
    play_random(seed, 1200, true, seed % 2 == 0, true);
  }
}

// A document that fills the buffer: refusals keep it whole.
TEST_F(Random, FullBufferRefusesWithoutDamage) {
  Units u;
  for (int i = 0; i < MEMORY_UNITS - 1; i++) u.push_back(i % 50 == 49 ? CR : i % 3 == 0 ? 0x1100 : 0x1161);
  load(u);
  play_random(99, 1500, true);
}

// Documents past the buffer's first block: one that makes it grow while
// keys are typed, one well past it; lines short and long, repaints cut
// short now and then.
TEST_F(Random, InvariantsAndScreenHoldInDocumentsPastTheFirstBlock) {
  static const uint16_t cells[][3] = {
      {0x1100, 0x1161, 0x11AB}, {0x1140, 0x119E, 0}, {'a', 0, 0}, {' ', 0, 0}};
  for (int units : {MEMORY_START_UNITS, 3 * MEMORY_START_UNITS}) {
    SCOPED_TRACE(units);
    close_memory();
    ASSERT_EQ(memory_allocation(), 1);
    rivo_reset_state();
    std::mt19937 rng((unsigned)units);
    Units u;
    while ((int)u.size() < units) {
      for (int n = (int)(rng() % 70); n > 0; n--)
        for (uint16_t c : cells[rng() % 4])
          if (c) u.push_back(c);
      u.push_back(CR);
    }
    u.resize(units - 1);  // the first block full: the first syllable stored grows it
    load(u);
    press(KEY_CTRL_PGDN);
    press_n(KEY_PGUP, (int)(rng() % 40));
    play_random((unsigned)units, 1500, true, true);
  }
}

TEST_F(Random, InvariantsAndScreenHoldWhenRepaintsAreCutShort) {
  for (unsigned seed = 11; seed <= 14; seed++) {
    rivo_reset_state();
    print_screen(TEXT_TOP);
    play_random(seed, 1200, true, true);
  }
}
