#include "edit_fixture.h"
#include "hanlib.h"

// A hanja is one unit in one cell two columns wide: the cursor steps over
// it whole, the editing keys take it whole, and the view can cut it.
using HanjaCell = Edit;

static const uint16_t GUK = 0x570B, JI = 0x4E4B, COMPAT = 0xF900;  // 國 之 豈

TEST_F(HanjaCell, OneUnitTwoColumns) {
  load({GUK, 'a', 0x1100, 0x1161, COMPAT, JI, CR});
  const struct {
    int p, units, columns;
  } cells[] = {{0, 1, 2}, {1, 1, 1}, {2, 2, 2}, {4, 1, 2}, {5, 1, 2}, {6, 1, 1}};
  for (const auto &c : cells) {
    EXPECT_EQ(cell_length(c.p), c.units) << c.p;
    EXPECT_EQ(cell_width(c.p), 12 * c.columns) << c.p;
  }
  EXPECT_EQ(cell_back_length(1), 1);
  EXPECT_EQ(cell_back_length(5), 1);
  // Ext. A holds the 1993 syllables, not hanja; the blocks' edges are exact.
  EXPECT_FALSE(is_hanja(0x4DFF));
  EXPECT_TRUE(is_hanja(HANJA_FIRST) && is_hanja(HANJA_LAST) && is_hanja(HANJA_COMPAT_LAST));
  EXPECT_FALSE(is_hanja(0xA000) || is_hanja(0xF8FF) || is_hanja(0xFB00));
}

TEST_F(HanjaCell, CursorStepsOverItWhole) {
  load({'a', GUK, JI, 0x1100, 0x1161, 'b', CR});
  const int xs[] = {25, 37, 61, 85, 109, 121};
  const int index[] = {0, 1, 2, 3, 5, 6};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(X, xs[i]);
    EXPECT_EQ(Index, index[i]);
    print_head();  // the status line's column counts a hanja as two
    EXPECT_EQ((X - TEXT_LEFT) / 12 + BX + 1, (xs[i] - 25) / 12 + 1);
    press(KEY_RIGHT);
  }
  for (int i = 4; i >= 0; i--) {
    press(KEY_LEFT);
    EXPECT_EQ(X, xs[i]) << i;
    EXPECT_EQ(Index, index[i]) << i;
  }
  press(KEY_END);
  EXPECT_EQ(X, 121);
  // Up and down land on the hanja whose first column is nearest.
  rivo_reset_state();
  load({GUK, JI, CR, 'a', 'b', 'c', CR});
  press(KEY_DOWN);
  press_n(KEY_RIGHT, 3);
  EXPECT_EQ(X, 61);
  press(KEY_UP);
  EXPECT_EQ(Index, 1);
  EXPECT_EQ(X, 49);
  EXPECT_EQ(broken(), "");
}

TEST_F(HanjaCell, DelAndBackspaceTakeItWhole) {
  load({'a', GUK, 'b', CR});
  press(KEY_RIGHT);
  press(KEY_DEL);
  EXPECT_EQ(doc(), (Units{'a', 'b', CR}));
  EXPECT_TRUE(screen_is_buffer());
  rivo_reset_state();
  load({'a', GUK, 'b', CR});
  press_n(KEY_RIGHT, 2);
  press(KEY_BACKSPACE);
  EXPECT_EQ(doc(), (Units{'a', 'b', CR}));
  EXPECT_EQ(X, 37);
  EXPECT_EQ(broken(), "");
  EXPECT_TRUE(screen_is_buffer());
}

// Overwriting replaces the hanja whole; what keeps the columns after it
// is a space, as for the rest of a cluster.
TEST_F(HanjaCell, OverwriteReplacesItWhole) {
  const struct {
    const char *what;
    Units doc;
    int rights;
    std::string keys;
    Units want;
  } cases[] = {
      {"a narrow character over a hanja", {GUK, 'z'}, 0, ".", {'.', ' ', 'z'}},
      {"a syllable over a hanja", {GUK, 'z'}, 0, "kf", {0x1100, 0x1161, 'z'}},
      {"a 3-unit syllable over a hanja", {GUK, 'z'}, 0, "kfx", {0x1100, 0x1161, 0x11A8, 'z'}},
      {"a syllable over a hanja before the line end", {'z', GUK}, 1, "kfx", {'z', 0x1100, 0x1161, 0x11A8}},
      {"a syllable over a narrow cell and half a hanja",
       {'a', GUK, 'z'},
       0,
       "kf",
       {0x1100, 0x1161, ' ', 'z'}},
      {"the same, 3 units", {'a', GUK, 'z'}, 0, "kfx", {0x1100, 0x1161, 0x11A8, ' ', 'z'}},
      {"the same at the line end", {'a', GUK}, 0, "kfx", {0x1100, 0x1161, 0x11A8, ' '}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    load(c.doc);
    Edit_mode = 1;
    press_n(KEY_RIGHT, c.rights);
    type(c.keys);
    press(KEY_ESC);
    Units got = doc();
    got.pop_back();
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}

// A line that puts a hanja in the last two columns of the text area; the
// view scrolls one column when the cursor would stand on its cut half.
TEST_F(HanjaCell, AtTheLastColumnsAndCutByTheView) {
  const int columns = (TEXT_RIGHT - TEXT_LEFT) / 12;  // 49
  for (int before : {columns - 2, columns - 1}) {
    SCOPED_TRACE(before);
    Units u(before, 'a');
    u.push_back(GUK);
    u.push_back('b');
    rivo_reset_state();
    load(u);
    EXPECT_TRUE(screen_is_buffer());
    press(KEY_END);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
    press_n(KEY_LEFT, 2);
    EXPECT_EQ(Index, before);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
    press(KEY_HOME);
    press_n(KEY_RIGHT, before);
    EXPECT_EQ(Index, before);
    EXPECT_LE(X + 24, TEXT_RIGHT);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
  // The view starting inside a hanja shows its second column blank.
  rivo_reset_state();
  load({GUK, 'a', CR});
  int cut = 0;
  EXPECT_EQ(bx2inc(1, &cut), 1);
  EXPECT_EQ(cut, 1);
  EXPECT_EQ(bx2inc(2, &cut), 1);
  EXPECT_EQ(cut, 0);
  press(KEY_RIGHT);
  BX = 1;
  X = 37;
  print_screen(TEXT_TOP);
  EXPECT_EQ(broken(), "");
  for (int y = TEXT_TOP; y < TEXT_TOP + 24; y++)
    for (int x = TEXT_LEFT; x < TEXT_LEFT + 12; x++) ASSERT_EQ(hg_screen[y][x], bk_color) << x << "," << y;
  press(KEY_LEFT);
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(BX, 0);
  EXPECT_EQ(broken(), "");
  EXPECT_TRUE(screen_is_buffer());
}

// The screen shows the hanja's own glyph, wherever it stands.
TEST_F(HanjaCell, PaintedFromItsGlyph) {
  load({'a', GUK, CR});
  const uint8_t *g = wide_image(GUK);
  int diff = 0;
  for (int r = 0; r < 24; r++)
    for (int c = 0; c < 24; c++) {
      bool ink = g[r * 3 + c / 8] & (0x80 >> (c % 8));
      diff += ink != (hg_screen[TEXT_TOP + r][TEXT_LEFT + 12 + c] == char_color);
    }
  EXPECT_EQ(diff, 0);
  EXPECT_NE(memcmp(wide_image(GUK), wide_image(JI), font::CLUSTER_BYTES), 0);
  EXPECT_EQ(wide_image(COMPAT), &hanja24[(HANJA_LAST - HANJA_FIRST + 1) * font::CLUSTER_BYTES]);
}
