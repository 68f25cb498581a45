#include "edit_fixture.h"
#include "undo.h"

using Undo = Edit;

// After an undo or redo: the cursor is sound, shown, and the screen is the
// buffer's.
static void expect_sound() {
  EXPECT_EQ(Edit::broken(), "");
  EXPECT_EQ(Edit::screen_difference(), "");
}

// Each case: keys typed in English input (the keys listed after "|" are
// pressed one by one), and the document after each Ctrl+Z back to empty.
TEST_F(Undo, StepsAreWhatTheUserDidAsOneAction) {
  struct Case {
    const char *what;
    std::string typed;
    std::vector<int> keys;
    std::vector<std::string> after_each_undo;
  };
  const Case cases[] = {
      {"words end at a space", "ab cd ef", {}, {"ab cd ", "ab ", ""}},
      {"a Backspace run is one step", "abcd", {KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE}, {"abcd", ""}},
      {"each Del is a step", "abc", {KEY_HOME, KEY_DEL, KEY_DEL}, {"bc", "abc", ""}},
      {"Enter is a step", "ab", {KEY_ENTER}, {"ab", ""}},
      {"moving the cursor ends a word", "ab", {KEY_LEFT, 'x'}, {"ab", ""}},
      {"Ctrl+Y is a step", "ab", {KEY_ENTER, 'c', 'd', KEY_CTRL_Y}, {"ab\rcd", "ab\r", "ab", ""}},
  };
  for (const Case &c : cases) {
    rivo_reset_state();
    print_screen(TEXT_TOP);
    Mode = 0;
    type(c.typed);
    for (int k : c.keys) press(k);
    for (const std::string &want : c.after_each_undo) {
      press(KEY_CTRL_Z);
      EXPECT_EQ(body(), text(want)) << c.what;
      expect_sound();
    }
    Units emptied = doc();
    press(KEY_CTRL_Z);
    EXPECT_EQ(doc(), emptied) << c.what << ": nothing more to undo";
  }
}

TEST_F(Undo, RedoGivesBackWhatUndoTook) {
  Mode = 0;
  type("one two");
  press(KEY_CTRL_Z);
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), Units{});
  press(KEY_CTRL_SHIFT_Z);
  EXPECT_EQ(body(), text("one "));
  press(KEY_ALT_SHIFT_BACKSPACE);
  EXPECT_EQ(body(), text("one two"));
  EXPECT_EQ(Index, 7) << "the cursor after what was redone";
  expect_sound();
  press(KEY_ALT_BACKSPACE);
  EXPECT_EQ(body(), text("one "));
  // A new change drops what could have been redone.
  type("x");
  press(KEY_CTRL_SHIFT_Z);
  EXPECT_EQ(body(), text("one x"));
}

// The syllable being composed is stored first and goes with its word.
TEST_F(Undo, ThePendingSyllableIsCommittedAndUndoneWithItsWord) {
  type("kfw");  // 갈, still being composed
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), Units{});
  EXPECT_EQ(han_state, -1);
  expect_sound();
  press(KEY_CTRL_SHIFT_Z);
  EXPECT_EQ(body(), (Units{0x1100, 0x1161, 0x11AF}));
  // A syllable stored by a movement key belongs to the word, not to the move.
  rivo_reset_state();
  print_screen(TEXT_TOP);
  type("kf kfw");
  press(KEY_LEFT);
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), (Units{0x1100, 0x1161, ' '}));
  expect_sound();
}

TEST_F(Undo, OverwrittenTextComesBack) {
  load(text("abcdef"));
  Edit_mode = 1;
  type("kfw");
  press(KEY_ESC);
  ASSERT_NE(body(), text("abcdef"));
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), text("abcdef"));
  expect_sound();
}

// Undo puts the cursor where the change was, moving the view to show it.
TEST_F(Undo, TheCursorGoesWhereTheChangeWasAndIsShown) {
  Units u;
  for (int line = 0; line < 60; line++) {
    for (int i = 0; i < 70; i++) u.push_back((uint16_t)('a' + (line + i) % 26));
    u.push_back(CR);
  }
  load(u);
  Mode = 0;
  press_n(KEY_DOWN, 40);
  press(KEY_END);
  type("XYZ");
  press(KEY_CTRL_PGUP);
  press(KEY_CTRL_Z);
  EXPECT_EQ(doc(), u);
  EXPECT_EQ(BY + (Y - TEXT_TOP) / ROW_HEIGHT, 40);
  EXPECT_EQ(Index, 40 * 71 + 70);
  expect_sound();
  press(KEY_CTRL_PGUP);
  press(KEY_CTRL_SHIFT_Z);
  EXPECT_EQ(Index, 40 * 71 + 73);
  expect_sound();
}

// Undo and redo reaching the saved document make it unmodified again.
TEST_F(Undo, TheModifiedFlagFollowsTheSavedState) {
  Mode = 0;
  type("ab");
  press(KEY_ESC);    // a key that is no typing ends the word, as the save key does
  Change_flag = -1;  // what a save leaves
  type("cd");
  EXPECT_EQ(Change_flag, 1);
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), text("ab"));
  EXPECT_EQ(Change_flag, -1);
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), Units{});
  EXPECT_EQ(Change_flag, 1);
  press(KEY_CTRL_SHIFT_Z);
  EXPECT_EQ(Change_flag, -1);
  press(KEY_CTRL_SHIFT_Z);
  EXPECT_EQ(Change_flag, 1);
  // Once the branch with the saved state is dropped, no state is it.
  press(KEY_CTRL_Z);
  press(KEY_CTRL_Z);
  type("q");
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), Units{});
  EXPECT_EQ(Change_flag, 1);
}

TEST_F(Undo, NewAndLoadStartAFreshHistory) {
  Mode = 0;
  type("abc");
  init_pointer();  // what new and load begin with
  print_screen(TEXT_TOP);
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), Units{});
  EXPECT_EQ(undo_steps(), 0);
}

// Random sessions: undoing every step gives back the document they started
// from, redoing them all the one they ended with, and every stop on the
// way is sound.
TEST_F(Undo, EverySessionUndoesToItsStartAndRedoesToItsEnd) {
  static const int keys[] = {'k',       'f',      'w',        'x',      'h',           'd',
                             'U',       ' ',      'a',        'b',      KEY_BACKSPACE, KEY_BACKSPACE,
                             KEY_ENTER, KEY_DEL,  KEY_CTRL_Y, KEY_HOME, KEY_END,       KEY_UP,
                             KEY_DOWN,  KEY_LEFT, KEY_RIGHT,  KEY_INS,  KEY_TOGGLE,    KEY_ESC};
  for (unsigned seed = 1; seed <= 6; seed++) {
    rivo_reset_state();
    load(text("start\rof the\rtext"));
    undo_verify(1);  // every writer of the buffer tells undo where it wrote
    Units first = doc();
    unsigned r = seed;
    for (int i = 0; i < 400; i++) {
      r = r * 1103515245u + 12345u;
      press(keys[(r >> 16) % (sizeof keys / sizeof keys[0])]);
    }
    press(KEY_ESC);
    Units last = doc();
    int steps = undo_steps();
    for (int i = 0; i < steps; i++) {
      press(KEY_CTRL_Z);
      ASSERT_EQ(broken(), "") << "seed " << seed << ", undo " << i;
      ASSERT_EQ(screen_difference(), "") << "seed " << seed << ", undo " << i;
    }
    EXPECT_EQ(doc(), first) << "seed " << seed;
    for (int i = 0; i < steps; i++) {
      press(KEY_CTRL_SHIFT_Z);
      ASSERT_EQ(broken(), "") << "seed " << seed << ", redo " << i;
    }
    EXPECT_EQ(doc(), last) << "seed " << seed;
    EXPECT_GT(undo_memory(), 0);
  }
}
