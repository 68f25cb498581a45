// The whole-text API beside the loops it is made of, and the 1993 area.
#include <gtest/gtest.h>

#include <random>

#include "iconv_peer.h"
#include "iso_c.h"
#include "stream.h"
#include "test_support.h"
#include "text.h"

// The stream is handed back through s because the callers compare its notes and loss counts after
// the end has been written.
static std::string through_loop(Program program, const std::string &in, Stream &s) {
  s = stream_start(program);
  Output out;
  stream_feed(s, reinterpret_cast<const unsigned char *>(in.data()), in.size(), out);
  stream_end(s, out);
  return out.bytes;
}

static std::string as_bytes(const std::vector<std::uint16_t> &u) {
  std::string b;
  for (std::uint16_t x : u) b += char(x >> 8), b += char(x & 0xFF);
  return b;
}

// Reads big-endian pairs, the reverse of as_bytes. The casts to an unsigned byte stop a byte such
// as 0xAC from extending its sign over the high half, and an odd last byte is ignored.
static std::vector<std::uint16_t> as_units(const std::string &b) {
  std::vector<std::uint16_t> u;
  for (size_t i = 0; i + 1 < b.size(); i += 2)
    u.push_back(std::uint16_t(std::uint8_t(b[i]) << 8 | std::uint8_t(b[i + 1])));
  return u;
}

static const unsigned char *data(const std::string &s) {
  return reinterpret_cast<const unsigned char *>(s.data());
}

// Texts larger than one of the API's pieces, with what cannot be held
// and sequences cut at a piece's edge.
static std::vector<std::string> texts() {
  // The fixed seed gives each run of the tests the same big text. Its parts include 0xE4 0xB8, a
  // sequence short of its last byte, and separate jamo that may or may not meet as a cluster.
  std::mt19937 random(20);
  std::vector<std::string> all = {"", "a", "\xEF\xBB\xBF가\r\n각\n", "a\tb\r\n漢\xC3\xA9\xE4\xB8\n",
                                  "\xF0\x9F"};
  std::string big;
  const char *parts[] = {"가", "ab", "\r\n", "\n", "\xE4\xB8", "漢", "\xE1\x84\x80", "\xE1\x85\xA1", " "};
  for (int k = 0; k < 20000; k++) big += parts[random() % 9];
  all.push_back(big);
  return all;
}

TEST(TextApi, Utf8ToUnitsIsUtfuni) {
  for (const std::string &t : texts()) {
    Stream s;
    std::string expected = through_loop(UTFUNI, t, s);
    TextLoss loss;
    // The argument true asks for the closing line end that the stream adds by itself; without it
    // the two results would differ for a text with no line end of its own.
    std::vector<std::uint16_t> got = utf8_to_units(data(t), t.size(), MEMORY_UNITS, true, loss);
    EXPECT_TRUE(as_bytes(got) == expected) << t.size();
    EXPECT_EQ(loss.count, s.utf.lost);
    EXPECT_EQ(loss.notes, s.notes);
    EXPECT_EQ(loss.full, s.utf.full);
    if (loss.count) {
      // The first place is the first report's.
      char first[40];
      snprintf(first, sizeof first, "line %ld, column %ld:", loss.line, loss.column);
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // notes begin with the place held in loss.
      EXPECT_EQ(s.notes.rfind(first, 0), 0u) << first;
    } else {
      EXPECT_EQ(loss.line, 0);
    }
  }
}

TEST(TextApi, UnitsToUtf8IsUniutf) {
  for (const std::string &t : texts()) {
    TextLoss in_loss;
    // A limit of 1 << 20 units is far above what 20000 short parts can need, so the whole text
    // gets through. What could not be held is already '?' here, which leaves the surrogate added
    // next as the one loss counted below.
    std::vector<std::uint16_t> u = utf8_to_units(data(t), t.size(), 1 << 20, true, in_loss);
    u.push_back(0xDC00);  // a lone surrogate: a place not carried over
    for (bool crlf : {false, true}) {
      Stream s;
      std::string expected = through_loop(crlf ? UNIUTF_CRLF : UNIUTF, as_bytes(u), s);
      TextLoss loss;
      EXPECT_TRUE(units_to_utf8(u.data(), u.size(), crlf, loss) == expected);
      EXPECT_EQ(loss.count, 1);
      EXPECT_EQ(loss.notes, s.notes);
    }
  }
}

TEST(TextApi, PieceOfText) {
  // Each case passes false for the closing line end, so out is the text's own units and limit may
  // be used to the last one.
  struct Case {
    const char *what;
    std::string in;
    long limit;
    std::vector<std::uint16_t> out;
    bool full;
  };
  const Case cases[] = {
      {"no line end added", "가a", 100, {0x1100, 0x1161, 'a'}, false},
      {"line ends kept", "a\r\n\n", 100, {'a', 0x0D, 0x0D}, false},
      {"empty", "", 100, {}, false},
      {"a held syllable is written at the end", "각가", 100, {0x1100, 0x1161, 0x11A8, 0x1100, 0x1161}, false},
      {"the limit needs no room for a line end", "abc", 3, {'a', 'b', 'c'}, false},
      {"a cluster is never cut", "a각", 3, {'a'}, true},
  };
  for (const Case &c : cases) {
    TextLoss loss;
    EXPECT_EQ(utf8_to_units(data(c.in), c.in.size(), c.limit, false, loss), c.out) << c.what;
    EXPECT_EQ(loss.full, c.full) << c.what;
    EXPECT_EQ(loss.count, c.full ? 1 : 0) << c.what;
  }
  TextLoss loss;
  // With the closing line end asked for, one of the three units is kept for it: 'c' no longer fits
  // and the text counts as full.
  EXPECT_EQ(utf8_to_units(data("abc"), 3, 3, true, loss), (std::vector<std::uint16_t>{'a', 'b', 0x0D}));
  EXPECT_TRUE(loss.full);
}

// The first block of the 1993 area is KS C 5601's syllables in their
// order: iconv's EUC-KR tells what each must become.
TEST(OldSyllables, UniutfWritesTheKsc5601Block) {
  std::string euc;
  std::vector<std::uint16_t> u;
  // Both sides are built from the same place i: EUC-KR by row and column of 94, the old code as
  // ISO_C_BASE + i.
  for (int i = 0; i < 2350; i++) {
    euc += char(0xB0 + i / 94), euc += char(0xA1 + i % 94);
    u.push_back(std::uint16_t(ISO_C_BASE + i));
  }
  std::string expected;
  ASSERT_TRUE(iconv_convert("EUC-KR", "UTF-8", euc, expected));
  TextLoss loss;
  EXPECT_TRUE(units_to_utf8(u.data(), u.size(), false, loss) == expected);
  // A converted old syllable is counted apart from losses, so count stays 0.
  EXPECT_EQ(loss.old_syllables, 2350);
  EXPECT_EQ(loss.count, 0);
}

TEST(OldSyllables, EveryEntryBecomesADifferentSyllable) {
  std::vector<std::uint16_t> u;
  for (int i = 0; i < ISO_C_SIZE; i++) u.push_back(std::uint16_t(ISO_C_BASE + i));
  TextLoss loss;
  std::string text = units_to_utf8(u.data(), u.size(), false, loss);
  // The last cell is empty, so its code 0x3400 + 6655 = 0x4DFF is not an old syllable and is
  // written unchanged.
  EXPECT_EQ(loss.old_syllables, ISO_C_SIZE - 1);
  std::string utf16;
  ASSERT_TRUE(iconv_convert("UTF-8", "UTF-16BE", text, utf16));
  std::vector<std::uint16_t> back = as_units(utf16);
  ASSERT_EQ(back.size(), size_t(ISO_C_SIZE));
  // The set leaves out that last unit; the size then proves that no two entries become the same
  // syllable.
  std::set<std::uint16_t> seen(back.begin(), back.end() - 1);
  EXPECT_EQ(seen.size(), size_t(ISO_C_SIZE - 1));
  for (size_t i = 0; i + 1 < back.size(); i++) ASSERT_TRUE(back[i] >= 0xAC00 && back[i] <= 0xD7A3) << i;
  // The table's telling rows; the empty last cell stands as it is.
  EXPECT_EQ(back[0], 0xAC00);     // 가
  EXPECT_EQ(back[4280], 0xBBC3);  // 믃
  EXPECT_EQ(back[6654], 0xBB5D);  // 뭝
  EXPECT_EQ(back[6655], 0x4DFF);
}
