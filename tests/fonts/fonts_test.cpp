// The committed font files: their layout promises, and that the tool makes
// them again byte for byte from the installed source fonts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "johab16.h"

static std::vector<uint8_t> read_all(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

static std::vector<uint8_t> font(const char *name) {
  return read_all(std::string(RIVO_FONT_DIR) + "/" + name);
}

struct Sized {
  const char *name;
  size_t size;
};
static const Sized files[] = {{"han24-2.fnt", 18072},
                              {"eng24.fnt", 12384},
                              {"han16.fnt", 11520},
                              {"eng16.fnt", 4096},
                              {"head.img", 288}};

TEST(FontFiles, HaveTheirSizes) {
  for (const Sized &f : files) EXPECT_EQ(font(f.name).size(), f.size) << f.name;
}

// Row r (0..23) of a 24-dot glyph: 24 bits, or 12 for a narrow one.
static uint32_t row24(const std::vector<uint8_t> &d, size_t off, int r) {
  return uint32_t(d[off + 3 * r]) << 16 | d[off + 3 * r + 1] << 8 | d[off + 3 * r + 2];
}
static uint32_t row12(const std::vector<uint8_t> &d, size_t off, int r) {
  return (uint32_t(d[off + 2 * r]) << 8 | d[off + 2 * r + 1]) >> 4;
}

static size_t jamo_offset(unsigned cp) {
  return cp < 0x1160   ? 72 * (cp - 0x1100)
         : cp < 0x11A8 ? 6912 + 72 * (cp - 0x1160)
                       : 12096 + 72 * (cp - 0x11A8);
}

TEST(Han24, EveryJamoHasAGlyphAndTheFillersAreBlank) {
  std::vector<uint8_t> d = font("han24-2.fnt");
  ASSERT_EQ(d.size(), 18072u);
  for (unsigned cp = 0x1100; cp <= 0x11FA; cp++) {
    uint32_t ink = 0;
    for (int r = 0; r < 24; r++) ink |= row24(d, jamo_offset(cp), r);
    bool blank = cp == 0x115F || cp == 0x1160 || cp == 0x11FA || (cp >= 0x11A3 && cp <= 0x11A7);
    EXPECT_EQ(ink == 0, blank) << std::hex << "U+" << cp;
  }
}

// A cluster is its three glyphs overlaid, so a final must stay clear of
// every initial and vowel: never a shared pixel, and for modern jamo not
// even a touching one (a vowel's stem running into a final reads as
// another final).
static uint32_t grown(const std::vector<uint8_t> &d, size_t off, int r) {
  uint32_t g = 0;
  for (int k = r - 1; k <= r + 1; k++)
    if (k >= 0 && k < 24) g |= row24(d, off, k) | row24(d, off, k) << 1 | row24(d, off, k) >> 1;
  return g & 0xFFFFFF;
}

TEST(Han24, FinalsStayClearOfInitialsAndVowels) {
  std::vector<uint8_t> d = font("han24-2.fnt");
  ASSERT_EQ(d.size(), 18072u);
  for (unsigned f = 0x11A8; f <= 0x11F9; f++)
    for (unsigned other = 0x1100; other <= 0x11A2; other++) {
      bool modern = f <= 0x11C2 && (other <= 0x1112 || (other >= 0x1161 && other <= 0x1175));
      for (int r = 0; r < 24; r++) {
        uint32_t near = modern ? grown(d, jamo_offset(other), r) : row24(d, jamo_offset(other), r);
        ASSERT_EQ(near & row24(d, jamo_offset(f), r), 0u)
            << std::hex << "final U+" << f << " against U+" << other << ", row " << std::dec << r;
      }
    }
}

// Repainting the line above clears a cell's row 0, and the cursor's
// underline (the underscore painted 4 rows lower) must not cover ink it
// would erase when it moves on: all ink lies in rows 1..22, and the
// underscore's stroke lands on row 23 exactly.
TEST(Glyphs24, LeaveRowZeroAndTheCursorRowFree) {
  std::vector<uint8_t> han = font("han24-2.fnt"), eng = font("eng24.fnt");
  ASSERT_EQ(han.size(), 18072u);
  ASSERT_EQ(eng.size(), 12384u);
  for (size_t g = 0; g < 251; g++) {
    EXPECT_EQ(row24(han, 72 * g, 0), 0u) << "jamo glyph " << g;
    EXPECT_EQ(row24(han, 72 * g, 23), 0u) << "jamo glyph " << g;
  }
  for (size_t g = 0; g < 258; g++) {
    if (g == 0x5F) continue;
    EXPECT_EQ(row12(eng, 48 * g, 0), 0u) << "narrow glyph " << g;
    EXPECT_EQ(row12(eng, 48 * g, 23), 0u) << "narrow glyph " << g;
  }
  for (int r = 0; r < 24; r++) EXPECT_EQ(row12(eng, 48 * 0x5F, r), r + 4 == 23 ? 0xFFFu : 0u) << "row " << r;
}

TEST(Eng24, MarksArePresentAndUnusedGlyphsBlank) {
  std::vector<uint8_t> eng = font("eng24.fnt");
  ASSERT_EQ(eng.size(), 12384u);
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
  std::vector<uint8_t> d = font("han16.fnt");
  ASSERT_EQ(d.size(), 11520u);
  auto blank = [&](size_t off) {
    for (int k = 0; k < 32; k++)
      if (d[off + k]) return false;
    return true;
  };
  for (int s = 0; s < 8; s++) EXPECT_TRUE(blank(640 * s)) << "initial set " << s;
  for (int s = 0; s < 4; s++) EXPECT_TRUE(blank(5120 + 704 * s)) << "vowel set " << s;
  for (int s = 0; s < 4; s++) EXPECT_TRUE(blank(7936 + 896 * s)) << "final set " << s;
  const int vowels[] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
  const int finals[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                        15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
  int missing = 0;
  for (int c = 2; c <= 20; c++)
    for (int v : vowels)
      for (int f : finals) {
        unsigned code = 0x8000 | c << 10 | v << 5 | f;
        johab16::Choice ch = johab16::choose(uint8_t(code >> 8), uint8_t(code));
        missing += blank(640 * ch.initial_set + 32 * ch.initial);
        missing += blank(5120 + 704 * ch.vowel_set + 32 * ch.vowel);
        if (f != 1) missing += blank(7936 + 896 * ch.final_set + 32 * ch.final);
      }
  EXPECT_EQ(missing, 0);
}

TEST(Eng16AndTitle, AreDrawn) {
  std::vector<uint8_t> eng = font("eng16.fnt"), head = font("head.img");
  ASSERT_EQ(eng.size(), 4096u);
  ASSERT_EQ(head.size(), 288u);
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
  char dir[] = "/tmp/rivo-fonts-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(RIVO_MKFONT, "mkfont", "-o", dir, static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "mkfont failed";
  for (const Sized &f : files) {
    std::string made = std::string(dir) + "/" + f.name;
    EXPECT_TRUE(read_all(made) == font(f.name)) << f.name << " differs from the committed copy";
    unlink(made.c_str());
  }
  rmdir(dir);
#endif
}
