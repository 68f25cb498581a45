/*
 * Checks cursor movement by pressing keys on a loaded document and reading the state they share.
 * Index is the cursor's place in the buffer, X and Y its place on the screen, and BX and BY the
 * first column and line in view. Cells are 12 wide from x 25 and rows 24 high from y 80, so X is
 * 25 + 12 * (column - BX). Many tests also ask that the screen still matches the buffer.
 */
#include "edit_fixture.h"

static const uint16_t GA[] = {0x1100, 0x1161};  // a cluster of 2 units

static Units line(const std::string &s) { return Units(s.begin(), s.end()); }
static Units operator+(Units a, const Units &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
static Units ga() { return Units(GA, GA + 2); }
static Units cr() { return Units{CR}; }
static Units many(const Units &u, int n) {
  Units r;
  for (int i = 0; i < n; i++) r = r + u;
  return r;
}

using Cursor = Edit;

// Down onto a line from the cursor's screen column: the column walk.
struct WalkCase {
  const char *what;
  Units doc;
  int start_x, start_bx;  // the cursor on line 0 at this x and view
  int index, x, bx;       // where Down lands on line 1
};

// In the first case x 97 is column 6, the second half of the cluster in columns 5 and 6. The
// cursor goes to the cluster's start, index 8 + 5 = 13 and x 85. In the last case a cluster at x
// 601 would end at 624, so the view moves one column and the cursor stands at 589.
TEST_F(Cursor, DownKeepsTheScreenColumnWhereTheLineAllows) {
  const WalkCase cases[] = {
      {"onto a cluster's second half snaps to it", line("abcdefg") + cr() + line("abcde") + ga() + cr(), 97,
       0, 13, 85, 0},
      {"onto a shorter line stops on its CR", line("abcdefg") + cr() + line("abc") + cr(), 97, 0, 11, 61, 0},
      {"a line shorter than the view pulls the view back", line("abcdefghij") + cr() + line("abc") + cr(), 25,
       5, 14, 25, 3},
      {"a cluster cut by the view: the cell after it", ga() + line("ab") + cr() + ga() + line("ab") + cr(),
       25, 1, 7, 37, 1},
      {"a cluster that would cross the edge moves the view",
       many(line("a"), 49) + cr() + many(ga(), 25) + cr(), 601, 0, 50 + 48, 589, 1},
  };
  for (const WalkCase &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    load(c.doc);
    // Put the cursor on line 0 at the given column.
    BX = c.start_bx;
    // Index has to agree with X and BX before the key is pressed: x 97 with BX 0 is column 6.
    Index = bx2inc(BX + (c.start_x - 25) / 12);
    X = (int16_t)c.start_x;
    print_screen(TEXT_TOP);
    press(KEY_DOWN);
    EXPECT_EQ(Index, c.index);
    EXPECT_EQ(X, c.x);
    EXPECT_EQ(BX, c.bx);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}

TEST_F(Cursor, UpAndDownAtTheEndsOfTheDocumentOnlyStoreTheSyllable) {
  for (int key : {KEY_UP, KEY_DOWN}) {
    rivo_reset_state();
    load(line("ab"));
    type("kf");
    press(key);
    EXPECT_EQ(doc(), (Units{0x1100, 0x1161, 'a', 'b', CR}));
    // The syllable is stored, yet the cursor stays in front of it, as there is no line to move to.
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(X, 25);
    EXPECT_EQ(Y, 80);
    EXPECT_EQ(han_state, -1);
  }
}

TEST_F(Cursor, UpInTheTopRowScrollsTheTextDown) {
  Units u;
  for (int i = 0; i < 20; i++) u = u + line(std::string(1, (char)('a' + i))) + cr();
  load(u);
  // Three steps down reach line "d". With BY set to 3 that line is the top row, so Y can stay at
  // 80.
  for (int i = 0; i < 3; i++) pointer_down();
  BY = 3;
  print_screen(TEXT_TOP);
  press(KEY_UP);
  EXPECT_EQ(BY, 2);
  EXPECT_EQ(Y, 80);
  EXPECT_EQ(Index, 4);  // line "c"
  EXPECT_TRUE(screen_is_buffer());
}

TEST_F(Cursor, LeftAndRightStopAtTheLineEnds) {
  load(line("ab"));
  EXPECT_EQ(left(), -1);
  EXPECT_EQ(Index, 0);
  press(KEY_END);
  press(KEY_RIGHT);
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(X, 49);
  press(KEY_LEFT);
  press(KEY_LEFT);
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(X, 25);
}

TEST_F(Cursor, RightAtTheEdgeScrollsTheViewByTheNextCell) {
  // 47 narrow cells put a cluster at x 589; a narrow cell follows it.
  load(many(line("a"), 47) + ga() + line("b"));
  press_n(KEY_RIGHT, 47);
  EXPECT_EQ(X, 589);
  press(KEY_RIGHT);
  // Past the cluster the cursor is in column 49, which would be x 613. Moving the view by one
  // column brings it back to 601, the last cell.
  EXPECT_EQ(X, 601);
  EXPECT_EQ(BX, 1);
  EXPECT_EQ(broken(), "");
  EXPECT_TRUE(screen_is_buffer());
}

TEST_F(Cursor, EndAndHomeOnALongLine) {
  load(many(line("a"), 60));
  press(KEY_END);
  // The line end is column 60 and the last cell is 48 columns from the left, so the view starts at
  // 12.
  EXPECT_EQ(BX, 12);
  EXPECT_EQ(X, 601);
  EXPECT_EQ(Index, 60);
  EXPECT_TRUE(screen_is_buffer());
  press(KEY_HOME);
  EXPECT_EQ(BX, 0);
  EXPECT_EQ(X, 25);
  EXPECT_EQ(Index, 0);
  EXPECT_TRUE(screen_is_buffer());
}

TEST_F(Cursor, LeftAcrossTheViewEdge) {
  // A cluster in columns 0-1 and a narrow cell: with the view at 1 the
  // cluster's second half is the blank at x 25 and the cursor is at x 37.
  load(ga() + line("ab"));
  // Set by hand to a state that agrees with itself: column 2 seen from column 1 is x 37.
  BX = 1;
  Index = 2;
  X = 37;
  print_screen(TEXT_TOP);
  press(KEY_LEFT);
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(X, 25);
  EXPECT_EQ(BX, 0);
  EXPECT_TRUE(screen_is_buffer());
}

TEST_F(Cursor, PagingThroughForty) {
  Units u;
  for (int i = 1; i <= 40; i++) u = u + line("line" + std::to_string(i)) + cr();
  load(u);
  const struct {
    int key, line, y, by;
  } steps[] = {
      {KEY_PGDN, 17, 80, 16},    {KEY_PGDN, 33, 80, 32}, {KEY_PGDN, 40, 248, 32},
      {KEY_PGDN, 40, 248, 32},   {KEY_PGUP, 24, 80, 23}, {KEY_PGUP, 8, 80, 7},
      {KEY_PGUP, 1, 80, 0},      {KEY_PGUP, 1, 80, 0},   {KEY_CTRL_PGDN, 40, 248, 32},
      {KEY_CTRL_PGUP, 1, 80, 0},
  };
  for (const auto &s : steps) {
    press(s.key);
    EXPECT_EQ(line_of(Index) + 1, s.line);
    EXPECT_EQ(Y, s.y);
    EXPECT_EQ(BY, s.by);
    EXPECT_EQ(X, 25);
    EXPECT_EQ(column_of(Index), 0);
    EXPECT_TRUE(screen_is_buffer());
  }
}

TEST_F(Cursor, PgUpOnTheFirstScreenGoesToTheStart) {
  load(line("abc") + cr() + line("def"));
  press(KEY_END);
  press(KEY_PGUP);
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(X, 25);
  press(KEY_DOWN);
  press(KEY_END);
  press(KEY_PGUP);
  EXPECT_EQ(Index, 0);
}

// Stray jamo are narrow cells; a column inside a cluster is its vowel.
TEST_F(Cursor, ColumnsOfMalformedText) {
  load(Units{0x1161, 0x1100, 0x1100, 0x1161, 0x11A8, 0x11A8, INITIAL_FILLER, 'a'});
  // Units 2 to 4 form the one cluster, in columns 2 and 3, so column 3 gives its vowel at index 3
  // and column 4 the stray final at 5. Column 7 is the CR, and beyond it the answer is -1.
  const int col_to_index[] = {0, 1, 2, 3, 5, 6, 7, 8, -1};
  for (int c = 0; c < 9; c++) EXPECT_EQ(bx2inc(c), col_to_index[c]) << "column " << c;
  const struct { int index, x; } walk[] = {{1, 37}, {2, 49}, {5, 73}, {6, 85}, {7, 97}, {8, 109}, {8, 109}};
  for (const auto &w : walk) {
    press(KEY_RIGHT);
    EXPECT_EQ(Index, w.index);
    EXPECT_EQ(X, w.x);
  }
  // Six presses reach the start, since the cluster is crossed in one; the seventh must do nothing.
  for (int i = 0; i < 7; i++) press(KEY_LEFT);
  EXPECT_EQ(Index, 0);
}
