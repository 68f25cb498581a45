#include "edit_fixture.h"

using Screen = Edit;

static bool all_colour(int x1, int y1, int x2, int y2, int colour) {
  return Edit::count_colour(x1, y1, x2, y2, colour) == (x2 - x1 + 1) * (y2 - y1 + 1);
}

TEST_F(Screen, RowsBelowTheDocumentAreBlankEvenWhenCutShort) {
  load(Units{'a', 'b', CR, 'c'});
  for (int cut : {0, 1}) {
    SCOPED_TRACE(cut ? "cut short by a key" : "whole");
    hgBoxFill(TEXT_LEFT, TEXT_TOP, TEXT_RIGHT - 1, TEXT_BOTTOM, 5);
    if (cut) bios_push_key('x', 0x2D, 0);
    print_screen(TEXT_TOP);
    EXPECT_TRUE(all_colour(25, 128, 613, 464, bk_color));
    EXPECT_EQ(Rescreen, cut ? 1 : -1);
    EXPECT_EQ(bios_keys_waiting(), cut);  // the key is still there for the loop
    bios_clear_keys();
    Rescreen = -1;
  }
}

// What the idle loop does once the key is handled: the whole text area as it
// was, the cursor row with the syllable being composed included.
TEST_F(Screen, ACutShortRepaintIsCompletedWhenIdle) {
  Units u;
  for (int i = 0; i < 30; i++) u.insert(u.end(), {(uint16_t)('a' + i % 26), 0x1100, 0x1161, CR});
  load(u);
  for (int edit : {0, 1}) {
    SCOPED_TRACE(edit ? "overwrite" : "insert");
    press(KEY_DOWN);
    Edit_mode = (uint8_t)edit;
    type("kf");
    std::vector<uint8_t> want = text_area();
    hgBoxFill(TEXT_LEFT, TEXT_TOP, TEXT_RIGHT - 1, TEXT_BOTTOM, 5);
    bios_push_key('x', 0x2D, 0);
    print_screen(TEXT_TOP);
    EXPECT_EQ(Rescreen, 1);
    bios_clear_keys();
    print_screen_no_break(TEXT_TOP);
    EXPECT_EQ(text_area(), want);
    EXPECT_EQ(han_state, 1);
    press(KEY_ESC);
  }
}

TEST_F(Screen, RowPaintFollowsTheView) {
  // Columns: a b [cluster 2-3] c, then CR in column 5.
  load(Units{'a', 'b', 0x1100, 0x1161, 'c', CR, 'a', 'b', 'c', CR, 'a', 'b'});
  BX = 3;
  print_screen(TEXT_TOP);
  EXPECT_TRUE(all_colour(25, 81, 36, 103, bk_color));    // the cluster's second half is a blank
  EXPECT_FALSE(all_colour(37, 81, 48, 103, bk_color));   // then c at x 37
  EXPECT_FALSE(all_colour(25, 105, 36, 127, bk_color));  // exactly BX columns: the line-end mark
  EXPECT_TRUE(all_colour(25, 129, 613, 151, bk_color));  // a shorter line: an empty row
}

TEST_F(Screen, RepaintFromTheCursorRowLeavesTheRowsAbove) {
  load(Units{'a', CR, 'b', CR, 'c'});
  press(KEY_DOWN);
  hgBoxFill(TEXT_LEFT, TEXT_TOP, TEXT_RIGHT - 1, TEXT_BOTTOM, 5);
  print_screen(Y);
  EXPECT_TRUE(all_colour(25, 80, 614, 103, 5));
  EXPECT_FALSE(all_colour(25, 104, 614, 127, 5));
}

TEST_F(Screen, TheCursorMarkIsAsWideAsTheCell) {
  for (int row = 0; row < 24; row++) eng['_' * 48 + row * 2] = eng['_' * 48 + row * 2 + 1] = 0;
  eng['_' * 48 + 23 * 2] = 0xFF;
  eng['_' * 48 + 23 * 2 + 1] = 0xF0;
  const int mark_y = 80 + 4 + 23;
  // While a syllable is composed the mark keeps the width of the cell at
  // Index: the one the syllable is typed in front of, or types over.
  const struct {
    int rights, overwrite;
    const char *keys;
    int width;
  } cases[] = {{0, 0, "", 24},  {1, 0, "", 12},  {2, 0, "", 12},  {2, 0, "k", 12},
               {0, 0, "k", 24}, {1, 1, "k", 12}, {0, 1, "kf", 24}};
  for (const auto &c : cases) {
    rivo_reset_state();
    load(Units{0x1100, 0x1161, 'a'});
    press_n(KEY_RIGHT, c.rights);
    Edit_mode = (uint8_t)c.overwrite;
    type(c.keys);
    show_cursor();
    EXPECT_EQ(count_colour(25, mark_y, 100, mark_y, char_color), c.width) << c.rights << c.keys;
    hide_cursor();
    EXPECT_EQ(count_colour(25, mark_y, 100, mark_y, char_color), 0);
  }
}

TEST_F(Screen, ACellPushedPastTheEdgeIsNotPainted) {
  Units u(47, 'a');
  u.insert(u.end(), {0x1100, 0x1161});
  load(u);
  Index = 47;
  X = 589;
  std::vector<uint8_t> before = text_area();
  scroll_right_one(24);
  std::vector<uint8_t> after = text_area();
  for (int y = 80; y <= 104; y++)
    for (int x = 25; x < 613; x++) ASSERT_EQ(after[(y - 80) * 589 + x - 25], before[(y - 80) * 589 + x - 25]);
}

// The idle completion after a cut-short repaint brings every row in line
// with the buffer, the cursor row included, unless a syllable is pending.
TEST_F(Screen, TheIdleCompletionAlsoMendsTheCursorRow) {
  Units u(60, 'a');
  u.push_back(CR);
  u.insert(u.end(), 60, 'b');
  load(u);
  bios_push_key('x', 0x2D, 0);
  end();  // the view moves; the repaint is cut short at once
  EXPECT_EQ(Rescreen, 1);
  bios_clear_keys();
  print_screen_no_break(TEXT_TOP);
  EXPECT_TRUE(screen_is_buffer());
}

// Typing while a repaint is owed: the owed rows are still completed.
TEST_F(Screen, TypingDoesNotCancelAnOwedRepaint) {
  Units u;
  for (int i = 0; i < 20; i++) u.insert(u.end(), {'a', 'b', CR});
  load(u);
  bios_push_key('x', 0x2D, 0);
  pg_down();
  EXPECT_EQ(Rescreen, 1);
  bios_clear_keys();
  Mode = 0;
  press('x');
  EXPECT_EQ(Rescreen, 1);
  print_screen_no_break(TEXT_TOP);
  EXPECT_TRUE(screen_is_buffer());
}
