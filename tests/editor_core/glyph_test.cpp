/*
 * Checks how glyph images are composed, drawn and loaded. Most tests fill the font tables with
 * patterns, ask the image functions for a glyph and compare it with the same table pieces ORed
 * together by hand. Others draw a small image into hg_screen and count pixels, or load fonts from
 * a temporary directory that holds a cut-off file.
 */
#include <cstdio>
#include <string>

#include "fixture.h"
#include "jstr.h"
#include "test_support.h"

using Glyph = Editor;

static std::vector<uint8_t> bytes(const uint8_t *p, int n) { return std::vector<uint8_t>(p, p + n); }

static std::vector<uint8_t> or_of(std::initializer_list<const uint8_t *> parts, int n) {
  std::vector<uint8_t> v(n, 0);
  for (const uint8_t *p : parts)
    for (int i = 0; i < n; i++) v[i] |= p[i];
  return v;
}

TEST_F(Glyph, ClusterOverlaysInitialVowelAndNoFinalMarker) {
  fill_pattern(sic, 96, 72);
  fill_pattern(spc, 72, 72);
  fill_pattern(sfc, 83, 72);
  // A unit's slot is its distance from the start of its range: 0x1161 is slot 1 of the vowels, 72
  // bytes in. The no-final marker has a slot as well, 82, the last of the 83.
  EXPECT_EQ(bytes(cluster_image(0x1100, 0x1161, NO_FINAL_MARK), 72),
            or_of({&sic[0], &spc[72], &sfc[82 * 72]}, 72));
  EXPECT_EQ(bytes(cluster_image(0x1159, 0x11A2, 0x11F9), 72),
            or_of({&sic[0x59 * 72], &spc[0x42 * 72], &sfc[0x51 * 72]}, 72));
}

TEST_F(Glyph, NarrowUnitsAndToneMarks) {
  fill_pattern(eng, 258, 48);
  // These compare addresses, so narrow_image must point into eng and not hand back a copy.
  EXPECT_EQ(narrow_image(0x000D), &eng[13 * 48]);
  EXPECT_EQ(narrow_image('A'), &eng['A' * 48]);
  EXPECT_EQ(narrow_image(0x302E), &eng[256 * 48]);
  EXPECT_EQ(narrow_image(0x302F), &eng[257 * 48]);
}

// The casts stop a negative char from spreading its sign bit over the high byte: 0x88 and 0x61
// give 0x8861.
static uint16_t code_of(const char *s) { return (uint16_t)((uint8_t)s[0] << 8 | (uint8_t)s[1]); }
#define johab(lit) code_of(lit##_j)

// Johab code -> expected (initial set, piece), (vowel set, piece), (final set, piece).
TEST_F(Glyph, SixteenDotSetSelection) {
  struct Case {
    uint16_t code;
    int is, ip, vs, vp, fs, fp;
  };
  const Case cases[] = {
      {0x8861, 0, 1, 0, 1, -1, 0},  // ㄱ ㅏ
      {0x9061, 0, 3, 1, 1, -1, 0},  // ㄴ ㅏ
      {0xB465, 5, 12, 3, 1, 0, 4},  // ㅇ ㅏ ㄴ
      {0x89A1, 1, 1, 0, 9, -1, 0},  // ㄱ ㅗ
      {johab("구"), 2, 1, 0, 14, -1, 0}, {johab("퀀"), 7, 16, 2, 15, 1, 4},
      {johab("왥"), 7, 12, 3, 11, 2, 9}, {johab("쁴"), 3, 9, 1, 20, -1, 0},
  };
  fill_pattern(HF1, font::HF1_SETS * font::HF1_PIECES, font::HAN16_BYTES);
  fill_pattern(HF2, font::HF2_SETS * font::HF2_PIECES, font::HAN16_BYTES);
  fill_pattern(HF3, font::HF3_SETS * font::HF3_PIECES, font::HAN16_BYTES);
  for (const Case &c : cases) {
    std::vector<const uint8_t *> parts = {&HF1[font::hf1_piece(c.is, c.ip)],
                                          &HF2[font::hf2_piece(c.vs, c.vp)]};
    // A final set of -1 marks a syllable without a final, which gets no third piece.
    if (c.fs >= 0) parts.push_back(&HF3[font::hf3_piece(c.fs, c.fp)]);
    std::vector<uint8_t> want(32, 0);
    for (const uint8_t *p : parts)
      for (int i = 0; i < 32; i++) want[i] |= p[i];
    EXPECT_EQ(bytes(han16_image(c.code >> 8, c.code & 0xFF), 32), want) << std::hex << c.code;
  }
}

TEST_F(Glyph, PutdotSetsInkOnlyAndErasesExactly) {
  uint8_t img[72] = {};
  img[0] = 0x80;        // (0,0)
  img[3 * 23 + 2] = 1;  // (23,23)
  hgBoxFill(0, 0, 30, 30, 7);
  Putdot_han24(2, 3, img, 0);
  EXPECT_EQ(hg_screen[3][2], 0);
  EXPECT_EQ(hg_screen[26][25], 0);
  EXPECT_EQ(count_colour(0, 0, 30, 30, 0), 2);
  Putdot_han24(2, 3, img, 7);
  // Drawing the same bits in the background colour restores the full box, 31 by 31 because both
  // ends count.
  EXPECT_EQ(count_colour(0, 0, 30, 30, 7), 31 * 31);
  uint8_t blank[72] = {};
  unsigned long before = hg_serial;
  Putdot_han24(2, 3, blank, 0);
  EXPECT_EQ(hg_serial, before);
  uint8_t narrow[48] = {};
  narrow[1] = 0xFF;  // pixels 8..15: only 8..11 are the glyph's
  Putdot_asc24(0, 0, narrow, 1);
  EXPECT_EQ(count_colour(0, 0, 30, 0, 1), 4);
}

// A font file that is found but short must stop the editor with one line,
// never be read past its end.
TEST(FontFiles, ShortFontIsRefused) {
  TempDir dir;
  write_file(dir / "han24-2.fnt", "0123456789");
  InDirectory in(dir.path);
  // The exit happens in a child process, so the test program lives on. The wanted size is 96 + 72
  // + 83 glyphs of 72 bytes.
  EXPECT_EXIT(Init_old_han(), ::testing::ExitedWithCode(1), "han24-2.fnt is too short: 10 of 18072 bytes");
}

TEST(FontFiles, ShortSixteenDotFontLeavesTheRestZero) {
  TempDir dir;
  write_file(dir / "eng16.fnt", std::string(100, '\xFF'));
  InDirectory in(dir.path);
  // Without this fill, zeros past byte 99 could be left from before the load.
  memset(EF, 0x55, sizeof EF);
  Init_han();
  EXPECT_EQ(EF[99], 0xFF);
  EXPECT_EQ(EF[100], 0);
  EXPECT_EQ(EF[4095], 0);
}
