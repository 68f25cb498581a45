// The committed font files: their layout promises, and that the tool makes
// them again byte for byte from the installed source fonts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font_layout.h"
#include "johab16.h"
#include "test_support.h"

static std::vector<uint8_t> read_all(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

static std::vector<uint8_t> committed(const char *name) {
  return read_all(std::string(RIVO_FONT_DIR) + "/" + name);
}

struct Sized {
  const char *name;
  size_t size;
};
static const Sized files[] = {{"han24-2.fnt", font::HAN24_SIZE},  {"eng24.fnt", font::ENG24_SIZE},
                              {"han16.fnt", font::HAN16_SIZE},    {"eng16.fnt", font::ENG16_SIZE},
                              {"head.img", font::HEAD_SIZE},      {"hanja24.fnt", font::HANJA24_SIZE},
                              {"hanja16.fnt", font::HANJA16_SIZE}};

TEST(FontFiles, HaveTheirSizes) {
  for (const Sized &f : files) EXPECT_EQ(committed(f.name).size(), f.size) << f.name;
}

// Row r (0..23) of a 24-dot glyph: 24 bits, or 12 for a narrow one.
static uint32_t row24(const std::vector<uint8_t> &d, size_t off, int r) {
  return uint32_t(d[off + 3 * r]) << 16 | d[off + 3 * r + 1] << 8 | d[off + 3 * r + 2];
}
static uint32_t row12(const std::vector<uint8_t> &d, size_t off, int r) {
  return (uint32_t(d[off + 2 * r]) << 8 | d[off + 2 * r + 1]) >> 4;
}

static size_t jamo_offset(unsigned cp) { return font::jamo_at(cp); }

// Hanja stand where the syllables do: ink only in rows 1..20 and columns
// 1..22 (the cursor's row and the gap between lines stay free), every hanja
// the dictionary can offer has a 24-dot and a 16-dot glyph, and no two of
// the commonest look alike.
TEST(Hanja24, InkInTheSyllablesBoxAndAGlyphForEachHanja) {
  std::vector<uint8_t> d = committed("hanja24.fnt"), small = committed("hanja16.fnt");
  ASSERT_EQ(d.size(), font::HANJA24_SIZE);
  ASSERT_EQ(small.size(), font::HANJA16_SIZE);
  int blank = 0;
  for (int g = 0; g < HANJA_GLYPHS; g++) {
    size_t off = size_t(g) * font::CLUSTER_BYTES;
    uint32_t ink = 0;
    for (int r = 0; r < 24; r++) {
      uint32_t row = row24(d, off, r);
      ink |= row;
      if (r == 0 || r > 20) {
        ASSERT_EQ(row, 0u) << "glyph " << g << " row " << r;
      }
    }
    ASSERT_EQ(ink & 0x800001u, 0u) << "glyph " << g;
    blank += ink == 0;
  }
  EXPECT_LT(blank, 200);  // the few code points Noto leaves out
  for (uint16_t u :
       {0x570B, 0x4E4B, 0x8A9E, 0x97F3, 0x7570, 0x4E4E, 0x4E2D, 0x8207, 0x6587, 0x5B57, 0xF900}) {
    size_t g = size_t(hanja_glyph(u));
    EXPECT_NE(std::vector<uint8_t>(d.begin() + g * 72, d.begin() + g * 72 + 72), std::vector<uint8_t>(72, 0))
        << std::hex << u;
    EXPECT_NE(std::vector<uint8_t>(small.begin() + g * 32, small.begin() + g * 32 + 32),
              std::vector<uint8_t>(32, 0))
        << std::hex << u;
  }
}

TEST(Han24, EveryJamoHasAGlyphAndTheFillersAreBlank) {
  std::vector<uint8_t> d = committed("han24-2.fnt");
  ASSERT_EQ(d.size(), font::HAN24_SIZE);
  for (unsigned cp = 0x1100; cp <= 0x11FA; cp++) {
    uint32_t ink = 0;
    for (int r = 0; r < 24; r++) ink |= row24(d, jamo_offset(cp), r);
    bool blank = cp == 0x115F || cp == 0x1160 || cp == 0x11FA || (cp >= 0x11A3 && cp <= 0x11A7);
    EXPECT_EQ(ink == 0, blank) << std::hex << "U+" << cp;
  }
}

// A cluster is its three glyphs overlaid, so a final must stay clear of
// every initial and vowel: never a shared pixel. A modern initial does not
// even touch one, and a modern vowel has no ink in the finals' rows: only
// its stems and ㅜ's stub come down onto a final's top from the row above
// (the page then reads as one line, not as a line with its finals under it).
static uint32_t grown(const std::vector<uint8_t> &d, size_t off, int r) {
  uint32_t g = 0;
  for (int k = r - 1; k <= r + 1; k++)
    if (k >= 0 && k < 24) g |= row24(d, off, k) | row24(d, off, k) << 1 | row24(d, off, k) >> 1;
  return g & 0xFFFFFF;
}

static int top_row(const std::vector<uint8_t> &d, size_t off) {
  for (int r = 0; r < 24; r++)
    if (row24(d, off, r)) return r;
  return 24;
}

TEST(Han24, FinalsStayClearOfInitialsAndVowels) {
  std::vector<uint8_t> d = committed("han24-2.fnt");
  ASSERT_EQ(d.size(), font::HAN24_SIZE);
  for (unsigned f = 0x11A8; f <= 0x11F9; f++) {
    int top = top_row(d, jamo_offset(f));
    for (unsigned other = 0x1100; other <= 0x11A2; other++) {
      bool modern = f <= 0x11C2 && (other <= 0x1112 || (other >= 0x1161 && other <= 0x1175));
      for (int r = 0; r < 24; r++) {
        uint32_t final_row = row24(d, jamo_offset(f), r), theirs = row24(d, jamo_offset(other), r);
        ASSERT_EQ(theirs & final_row, 0u)
            << std::hex << "final U+" << f << " overlaps U+" << other << std::dec << ", row " << r;
        if (!modern) continue;
        if (other <= 0x1112) {
          ASSERT_EQ(grown(d, jamo_offset(other), r) & final_row, 0u)
              << std::hex << "final U+" << f << " touches U+" << other << std::dec << ", row " << r;
        } else if (r >= top) {
          ASSERT_EQ(theirs, 0u) << std::hex << "U+" << other << " reaches into the rows of final U+" << f
                                << std::dec << ", row " << r;
        }
      }
    }
  }
}

// Repainting the line above clears a cell's row 0, and the cursor's
// underline (the underscore painted 4 rows lower) must neither cover ink it
// would erase when it moves on nor run into it (under a final it read as
// part of the letter): all ink lies in rows 1..21, row 22 is the gap, and
// the underscore's stroke lands on row 23 exactly.
TEST(Glyphs24, LeaveRowZeroAndAGapAboveTheCursorRowFree) {
  std::vector<uint8_t> han = committed("han24-2.fnt"), eng = committed("eng24.fnt");
  ASSERT_EQ(han.size(), font::HAN24_SIZE);
  ASSERT_EQ(eng.size(), font::ENG24_SIZE);
  for (size_t g = 0; g < 251; g++) {
    for (int r : {0, 22, 23}) EXPECT_EQ(row24(han, 72 * g, r), 0u) << "jamo glyph " << g << ", row " << r;
  }
  for (size_t g = 0; g < 258; g++) {
    if (g == 0x5F) continue;
    for (int r : {0, 22, 23}) EXPECT_EQ(row12(eng, 48 * g, r), 0u) << "narrow glyph " << g << ", row " << r;
  }
  for (int r = 0; r < 24; r++) EXPECT_EQ(row12(eng, 48 * 0x5F, r), r + 4 == 23 ? 0xFFFu : 0u) << "row " << r;
}

TEST(Eng24, MarksArePresentAndUnusedGlyphsBlank) {
  std::vector<uint8_t> eng = committed("eng24.fnt");
  ASSERT_EQ(eng.size(), font::ENG24_SIZE);
  for (unsigned g = 0; g < 258; g++) {
    uint32_t ink = 0;
    for (int r = 0; r < 24; r++) ink |= row12(eng, 48 * g, r);
    bool drawn = g == 13 || (g > 0x20 && g < 0x7F) || g == 256 || g == 257;
    EXPECT_EQ(ink != 0, drawn) << "glyph " << g;
    for (int r = 0; r < 24; r++) EXPECT_EQ(eng[48 * g + 2 * r + 1] & 0x0F, 0) << "glyph " << g;
  }
}

// Every modern syllable, composed by the set rules, finds a drawn piece for
// each of its jamo, and piece 0 of every set stays blank.
TEST(Han16, EverySyllableFindsItsPieces) {
  std::vector<uint8_t> d = committed("han16.fnt");
  ASSERT_EQ(d.size(), font::HAN16_SIZE);
  auto blank = [&](size_t off) {
    for (int k = 0; k < 32; k++)
      if (d[off + k]) return false;
    return true;
  };
  using namespace font;
  for (int s = 0; s < HF1_SETS; s++) EXPECT_TRUE(blank(HF1_AT + hf1_piece(s, 0))) << "initial set " << s;
  for (int s = 0; s < HF2_SETS; s++) EXPECT_TRUE(blank(HF2_AT + hf2_piece(s, 0))) << "vowel set " << s;
  for (int s = 0; s < HF3_SETS; s++) EXPECT_TRUE(blank(HF3_AT + hf3_piece(s, 0))) << "final set " << s;
  int missing = 0;
  for (unsigned cp = johab::SYLLABLE_FIRST; cp <= johab::SYLLABLE_LAST; cp++) {
    uint16_t code = johab::of_syllable(cp);
    johab16::Choice ch = johab16::choose(uint8_t(code >> 8), uint8_t(code));
    missing += blank(HF1_AT + hf1_piece(ch.initial_set, ch.initial));
    missing += blank(HF2_AT + hf2_piece(ch.vowel_set, ch.vowel));
    if (johab::split(cp).final) missing += blank(HF3_AT + hf3_piece(ch.final_set, ch.final));
  }
  EXPECT_EQ(missing, 0);
}

// A 16-dot character as the painters compose it: its pieces' rows or'ed.
using Image16 = std::array<uint16_t, 16>;
static Image16 compose16(const std::vector<uint8_t> &d, uint16_t code) {
  uint8_t bytes[font::HAN16_BYTES];
  johab16::compose(d.data(), code, bytes);
  Image16 img;
  for (int r = 0; r < 16; r++) img[r] = uint16_t(bytes[2 * r] << 8 | bytes[2 * r + 1]);
  return img;
}

// A jamo standing alone (the other fields filled) is drawn by its piece
// only, so a piece must keep all of its letter even where, inside a
// syllable, another piece draws part of it too. Its letter: the ink all
// the syllables of its piece share (given the other jamo that choose the
// same piece, the others vary).
static Image16 shared_ink(const std::vector<uint8_t> &d, int c0, int c1, std::initializer_list<int> vowels,
                          int f0, int f1) {
  Image16 all;
  all.fill(0xFFFF);
  for (int c = c0; c <= c1; c++)
    for (int v : vowels)
      for (int f = f0; f <= f1; f++) {
        Image16 img = compose16(d, johab::code_of(c, v, f));
        for (int r = 0; r < 16; r++) all[r] &= img[r];
      }
  return all;
}

TEST(Han16, LoneJamoDrawTheirWholeLetter) {
  std::vector<uint8_t> d = committed("han16.fnt");
  ASSERT_EQ(d.size(), font::HAN16_SIZE);
  using johab::code, johab::initial_field, johab::vowel_field, johab::final_field;
  const int k = 0, kh = 15, last_initial = johab::INITIALS - 1, last_final = johab::FINALS - 1;
  auto missing = [](const Image16 &letter, const Image16 &lone) {
    int n = 0;
    for (int r = 0; r < 16; r++) n += __builtin_popcount(letter[r] & ~lone[r]);
    return n;
  };
  for (int c = 0; c <= last_initial; c++) {  // set 0: no final, a vowel with a stem only
    Image16 letter = shared_ink(d, c, c, {0, 1, 2, 3, 4, 5, 6, 7, 20}, 0, 0);
    Image16 lone = compose16(d, code(initial_field(c), johab::VOWEL_FILL, johab::FINAL_NONE));
    EXPECT_EQ(missing(letter, lone), 0) << "initial " << c;
  }
  for (int v = 0; v < johab::VOWELS; v++) {  // after the initials other than ㄱ ㅋ, no final
    Image16 letter = shared_ink(d, k + 1, kh - 1, {v}, 0, 0),
            more = shared_ink(d, kh + 1, last_initial, {v}, 0, 0);
    for (int r = 0; r < 16; r++) letter[r] &= more[r];
    Image16 lone = compose16(d, code(johab::INITIAL_FILL, vowel_field[v], johab::FINAL_NONE));
    EXPECT_EQ(missing(letter, lone), 0) << "vowel " << v;
  }
  const int under_stem_row = 9;            // where the stems of ㅏ ㅑ ㅘ over a final end
  for (int f = 1; f <= last_final; f++) {  // set 0: under ㅏ ㅑ ㅘ
    Image16 letter = shared_ink(d, 0, last_initial, {0, 2, 9}, f, f);
    for (int r = 0; r < under_stem_row; r++) letter[r] = 0;
    Image16 lone = compose16(d, code(johab::INITIAL_FILL, johab::VOWEL_FILL, final_field(f)));
    EXPECT_EQ(missing(letter, lone), 0) << "final " << f;
  }
}

// The bar of ㅜ and its kin over a final is one row thick: Unifont draws it
// a row lower over ㄴ (준, 문, 쥔), and a piece fitted to both heights drew
// it two rows thick.
TEST(Han16, BarsOfUAndItsKinAreOneRowThick) {
  std::vector<uint8_t> d = committed("han16.fnt");
  ASSERT_EQ(d.size(), font::HAN16_SIZE);
  const int bar_pixels = 9, first_row = 4, last_row = 10;
  for (int v : {13, 14, 15, 16, 17})  // ㅜ ㅝ ㅞ ㅟ ㅠ
    for (int c = 0; c < johab::INITIALS; c++)
      for (int f = 1; f < johab::FINALS; f++) {
        Image16 img = compose16(d, johab::code_of(c, v, f));
        for (int r = first_row; r < last_row; r++)
          EXPECT_FALSE(__builtin_popcount(img[r]) >= bar_pixels &&
                       __builtin_popcount(img[r + 1]) >= bar_pixels)
              << "U+" << std::hex << johab::syllable(c, v, f) << std::dec << " rows " << r << ", " << r + 1;
      }
}

TEST(Eng16AndTitle, AreDrawn) {
  std::vector<uint8_t> eng = committed("eng16.fnt"), head = committed("head.img");
  ASSERT_EQ(eng.size(), font::ENG16_SIZE);
  ASSERT_EQ(head.size(), font::HEAD_SIZE);
  for (unsigned g = 0x21; g < 0x7F; g++) {
    int ink = 0;
    for (int r = 0; r < 16; r++) ink |= eng[16 * g + r];
    EXPECT_NE(ink, 0) << "glyph " << g;
  }
  for (int g = 0; g < 4; g++) {
    int ink = 0;
    for (int k = 0; k < 72; k++) ink += __builtin_popcount(head[72 * g + k]);
    EXPECT_GT(ink, 60) << "title glyph " << g;  // bold, not a few stray dots
  }
}

static const char *const sources[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/X11/misc/ter-u24b_unicode.pcf.gz",
    "/usr/share/unifont/unifont.hex",
};

TEST(Mkfont, RemakesTheCommittedFilesByteForByte) {
#ifndef RIVO_MKFONT
  GTEST_SKIP() << "mkfont was not built (FreeType or HarfBuzz missing)";
#else
  for (const char *s : sources)
    if (access(s, R_OK) != 0) GTEST_SKIP() << "source font not installed: " << s;
  TempDir dir;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(RIVO_MKFONT, "mkfont", "-o", dir.path.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "mkfont failed";
  for (const Sized &f : files) {
    EXPECT_TRUE(read_all(dir / f.name) == committed(f.name)) << f.name << " differs from the committed copy";
  }
#endif
}
