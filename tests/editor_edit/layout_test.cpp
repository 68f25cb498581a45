// The keyboard-layout screen.
#include <cstring>

#include "edit_fixture.h"
#include "jstr.h"
#include "kbd.h"
#include "layout2.h"

// The layout screen: each key's jamo where its legends say.
struct Layout : Edit {
  // The top rows of a glyph: the key outlines of the row below cross the rest.
  static const int ROWS = 15;
  // Ink (colour 14) of a w x h block of the screen.
  static std::vector<int> ink_at(int x0, int y0, int w, int h) {
    std::vector<int> v;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++) v.push_back(hg_screen[y][x] == 14);
    return v;
  }
  // Ink of what `paint` draws at (0, 0) on a blank spot, the screen kept.
  template <typename Paint>
  static std::vector<int> blank_spot_ink(Paint paint, int w, int h) {
    static uint8_t saved[HG_HEIGHT][HG_WIDTH];
    memcpy(saved, hg_screen, sizeof saved);
    hgBoxFill(0, 0, 30, 30, 0);
    paint();
    std::vector<int> v = ink_at(0, 0, w, h);
    memcpy(hg_screen, saved, sizeof saved);
    return v;
  }
  // A painted record and a legend (8 x 16), to compare with the screen.
  static std::vector<int> ink(const uint16_t *record) {
    return blank_spot_ink([&] { Print_c24(0, 0, record, 64, 14); }, 24, ROWS);
  }
  static std::vector<int> legend_ink(const char *text) {
    return blank_spot_ink([&] { Print_s16(0, 0, text, 64, 14); }, 8, 16);
  }
  static std::vector<int> legend_at(int x0, int y0) { return ink_at(x0, y0, 8, 16); }
  static std::vector<int> at(int x0, int y0) { return ink_at(x0, y0, 24, ROWS); }
};

TEST_F(Layout, KeysShowTheirJamo) {
  bios_push_key(27, 0x01, 0);
  EXPECT_EQ(draw_kbd(), 27);
  const uint16_t vowel_u[3] = {INITIAL_FILLER, 0x116E, NO_FINAL_MARK},
                 hieuh[3] = {INITIAL_FILLER, VOWEL_FILLER, 0x11C2},
                 cieuc[3] = {INITIAL_FILLER, VOWEL_FILLER, 0x11BD},
                 tikeut[3] = {0x1103, VOWEL_FILLER, NO_FINAL_MARK}, tone[3] = {0x302E, 0, 0},
                 empty[3] = {INITIAL_FILLER, VOWEL_FILLER, NO_FINAL_MARK};
  // b: row 4, fifth key; 1: row 1, second key; u: row 2, seventh key.
  EXPECT_EQ(at(144 + 4 * 35 + 8, 325 + 25), ink(vowel_u));
  // Nothing shifted: not even the empty record, which would leave ink.
  EXPECT_EQ(count_colour(144 + 4 * 35 + 8, 325, 144 + 4 * 35 + 31, 325 + 14, 14), 0);
  EXPECT_NE(ink(empty), std::vector<int>(24 * ROWS, 0));
  const struct {
    int x, y;
    const char *shifted, *plain;
  } legends[] = {{144 + 4 * 35, 325, "B", "b"}, {72 + 35, 175, "!", "1"}, {114 + 6 * 35, 225, "U", "u"}};
  for (const auto &l : legends) {
    EXPECT_EQ(legend_at(l.x, l.y), legend_ink(l.shifted)) << l.shifted;
    EXPECT_EQ(legend_at(l.x, l.y + 25), legend_ink(l.plain)) << l.plain;
  }
  EXPECT_EQ(at(72 + 35 + 8, 175 + 17), ink(hieuh));
  EXPECT_EQ(at(72 + 35 + 8, 175 - 8), ink(cieuc));
  EXPECT_EQ(at(114 + 6 * 35 + 8, 225 + 25), ink(tikeut));
  EXPECT_EQ(at(114 + 6 * 35 + 8, 225), ink(tone));
  // The top row's outlines span x 70 to 557; the panel reaches 582.
  EXPECT_EQ(hg_screen[190][70], 15);
  EXPECT_EQ(hg_screen[190][557], 15);
  EXPECT_EQ(hg_screen[190][69], 9);
  EXPECT_EQ(hg_screen[190][558], 9);
  EXPECT_EQ(hg_screen[300][582], 9);
  EXPECT_NE(hg_screen[300][583], 9);
}

// On the two-set layout the screen says so and shows that layout's jamo:
// consonants as initials, the tone marks on shifted U and Y, nothing on the
// digits, which type themselves.
TEST_F(Layout, TheTwoSetLayoutShowsItsOwnJamo) {
  ::Layout = LAYOUT_TWO;
  bios_push_key(27, 0x01, 0);
  EXPECT_EQ(draw_kbd(), 27);
  const uint16_t mieum[3] = {0x1106, VOWEL_FILLER, NO_FINAL_MARK},
                 pansios[3] = {0x1140, VOWEL_FILLER, NO_FINAL_MARK},
                 yo[3] = {INITIAL_FILLER, 0x116D, NO_FINAL_MARK}, tone2[3] = {0x302F, 0, 0};
  // a: row 3, first key; y: row 2, sixth key; 1: row 1, second key.
  EXPECT_EQ(at(129 + 8, 275 + 25), ink(mieum));
  EXPECT_EQ(at(129 + 8, 275), ink(pansios));
  EXPECT_EQ(at(114 + 5 * 35 + 8, 225 + 25), ink(yo));
  EXPECT_EQ(at(114 + 5 * 35 + 8, 225), ink(tone2));
  EXPECT_EQ(count_colour(72 + 35 + 8, 175 - 8, 72 + 35 + 31, 175 + 39, 14), 0);
  const char *title = " 2벌식 옛한글 자판 (93-12-31) "_j;
  int x = 317 - 4 * (int)strlen(title);
  EXPECT_EQ(ink_at(x, 145, 8 * (int)strlen(title), 16),
            blank_spot_ink([&] { Print_s16(0, 0, title, 64, 14); }, 8 * (int)strlen(title), 16));
}
