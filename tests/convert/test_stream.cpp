/*
 * Feeds byte strings straight to the converters' stream functions, without programs or files, and
 * compares the output and the message count with what is expected. A stream is started, fed whole
 * or in chosen pieces, and then ended; the end matters because a held cluster or a lone lead byte
 * is settled only there. Expected bytes come from tables of short cases, from the functions that
 * map a single code, and from iconv. The last tests hold the paths that take many bytes at a time
 * to the result of feeding one byte at a time.
 */
#include <gtest/gtest.h>

#include <random>

#include "bytemask.h"
#include "iconv_peer.h"
#include "jamo.h"
#include "johab.h"
#include "iso_c.h"
#include "ksc5601.h"
#include "nj_tbj.h"
#include "stream.h"
#include "test_support.h"
#include "vector_levels.h"

// messages may be null when the count is not wanted. stream_end has to run before the result is
// read, since it adds what the stream still holds.
static std::string run(Program program, const std::string &in, long *messages = nullptr) {
  Stream s = stream_start(program);
  Output out;
  stream_feed(s, reinterpret_cast<const unsigned char *>(in.data()), in.size(), out);
  stream_end(s, out);
  if (messages) *messages = out.messages;
  return out.bytes;
}

// The same input fed in pieces cut at the given sizes, repeating.
static std::string run_in_pieces(Program program, const std::string &in, const std::vector<size_t> &cuts,
                                 long *messages) {
  Stream s = stream_start(program);
  Output out;
  size_t at = 0;
  // The sizes in cuts are used in turn and start over, so {3, 1} cuts after 3, 4, 7 and 8 bytes;
  // the last piece is shortened to what is left. cuts must not be empty and needs a size above 0,
  // or at would not advance.
  for (size_t k = 0; at < in.size(); k++) {
    size_t n = std::min(cuts[k % cuts.size()], in.size() - at);
    stream_feed(s, reinterpret_cast<const unsigned char *>(in.data()) + at, n, out);
    at += n;
  }
  stream_end(s, out);
  *messages = out.messages;
  return out.bytes;
}

struct LoopCase {
  const char *what;
  Program program;
  std::string in, out;
  long messages;
};

static void check(const std::vector<LoopCase> &cases) {
  for (const LoopCase &c : cases) {
    long messages = -1;
    EXPECT_EQ(run(c.program, c.in, &messages), c.out) << c.what;
    EXPECT_EQ(messages, c.messages) << c.what;
  }
}

TEST(Unijo, Loop) {
  // A johab code is 0x8000 with three five-bit fields below it. In the first case 1100, 1161 and
  // 11A8 have the fields 2, 3 and 2, which gives 0x8862; 1102 opens the next cluster, and 1161
  // with no final has final field 1, which gives 0x9061. Missing parts have the fields 1, 2 and 1,
  // hence 0x8441 for a cluster of fillers alone.
  check({
      {"two clusters and a line end", UNIJO, units({0x1100, 0x1161, 0x11A8, 0x1102, 0x1161, 0x000D}),
       bytes({0x88, 0x62, 0x90, 0x61, 0x0D, 0x0A}), 0},
      {"held pair at the end", UNIJO, units({0x1100, 0x1161}), bytes({0x88, 0x61}), 0},
      {"lone initial then line end", UNIJO, units({0x1100, 0x000D}), bytes({0x0D, 0x0A}), 0},
      {"lone initial at the end", UNIJO, units({0x1100}), "", 0},
      {"tab and line feed", UNIJO, units({0x0009, 0x000A}), bytes({0x0D, 0x20, 0x0D, 0x20}), 2},
      {"initial then final", UNIJO, units({0x1100, 0x11A8}), bytes({0x88, 0x42}), 0},
      {"a held initial stays held over ASCII", UNIJO, units({0x1100, 'a', 0x1161}), bytes({'a', 0x88, 0x61}),
       0},
      {"complete syllables", UNIJO, units({0x3400, 0x44BE, 0x4DFF}), bytes({0x88, 0x61, 0x88, 0x64, 0, 0}),
       0},
      {"old jamo take field 0", UNIJO, units({0x1113, 0x1161}), bytes({0x80, 0x61}), 0},
      {"old final falls under the last row", UNIJO, units({0x1100, 0x1161, 0x11C3}),
       bytes({0x88, 0x61, 0x0D, 0x20}), 1},
      {"a last odd byte is ignored", UNIJO, units({'a'}) + "\x00", "a", 0},
      // A vowel or final that follows no initial starts from the fillers,
      // never from the last cluster's initial and vowel.
      {"vowel at the start", UNIJO, units({0x1161}), bytes({0x84, 0x61}), 0},
      {"final at the start", UNIJO, units({0x11A8}), bytes({0x84, 0x42}), 0},
      {"vowel after a written final", UNIJO, units({0x1100, 0x1161, 0x11A8, 0x1161}),
       bytes({0x88, 0x62, 0x84, 0x61}), 0},
      {"final after a written final", UNIJO, units({0x1100, 0x1161, 0x11A8, 0x11AB}),
       bytes({0x88, 0x62, 0x84, 0x45}), 0},
      {"second vowel keeps the first cluster", UNIJO, units({0x1100, 0x1169, 0x1161}),
       bytes({0x89, 0xA1, 0x84, 0x61}), 0},
      {"vowel after space after pair", UNIJO, units({0x1100, 0x1161, ' ', 0x1161}),
       bytes({0x88, 0x61, ' ', 0x84, 0x61}), 0},
      // A unit johab cannot hold does not cost a held initial its jamo; a
      // held pair before it is written, and what follows stands alone.
      {"final after an old vowel keeps the initial", UNIJO, units({0x1100, 0x1188, 0x11A8}),
       bytes({0x0D, 0x20, 0x88, 0x42}), 1},
      {"vowel after a tab keeps the initial", UNIJO, units({0x1100, 0x0009, 0x1161}),
       bytes({0x0D, 0x20, 0x88, 0x61}), 1},
      {"final after a pair and an old final", UNIJO, units({0x1100, 0x1161, 0x11C3, 0x11A8}),
       bytes({0x88, 0x61, 0x0D, 0x20, 0x84, 0x42}), 1},
      {"vowel after a pair and a tab", UNIJO, units({0x1100, 0x1161, 0x0009, 0x1161}),
       bytes({0x88, 0x61, 0x0D, 0x20, 0x84, 0x61}), 1},
      {"a line end drops a held initial", UNIJO, units({0x1100, 0x000D, 0x11A8}),
       bytes({0x0D, 0x0A, 0x84, 0x42}), 0},
      // The edges of each row's range.
      {"last vowel of the range", UNIJO, units({0x1100, 0x117A}), bytes({0x88, 0x01}), 0},
      {"last final of the range", UNIJO, units({0x1100, 0x1161, 0x11C2}), bytes({0x88, 0x7D}), 0},
      {"between vowels and finals", UNIJO, units({0x11A7}), bytes({0x0D, 0x20}), 1},
      {"fillers only", UNIJO, units({INITIAL_FILLER, VOWEL_FILLER}), bytes({0x84, 0x41}), 0},
      {"DEL and the unit after it", UNIJO, units({0x007F, 0x0080}), bytes({0x7F, 0x0D, 0x20}), 1},
      {"around the complete syllables", UNIJO, units({0x33FF, 0x4E00}), bytes({0x0D, 0x20, 0x0D, 0x20}), 2},
  });
}

TEST(Jouni, Loop) {
  // jouni reads the byte after a CR together with it, whatever it is. With 0D 88 61 the 0x88 is
  // used up, so 0x61 is left to be read as the letter a. A pair that is not CR LF gives one space
  // and one message, as does a code outside the table.
  check({
      {"syllables and ASCII", JOUNI, bytes({0x88, 0x61, 'a', 0x88, 0x64}), units({0x3400, 'a', 0x44BE}), 0},
      {"CR LF", JOUNI, bytes({0x0D, 0x0A}), units({0x000D}), 0},
      {"CR and another byte", JOUNI, bytes({0x0D, 'X', 'y'}), units({0x0020, 'y'}), 1},
      {"lone LF and TAB", JOUNI, bytes({0x0A, 0x09}), units({0x0020, 0x0020}), 2},
      {"empty", JOUNI, "", "", 0},
      {"code outside the table", JOUNI, bytes({0x88, 0x41, 'a'}), units({0x0020, 'a'}), 1},
      {"lead byte at the end", JOUNI, bytes({'a', 0x88}), units({'a', 0x0020}), 1},
      {"CR at the end", JOUNI, bytes({'a', 0x0D}), units({'a', 0x0020}), 1},
      {"DEL, unit separator and the lowest lead byte", JOUNI, bytes({0x7F, 0x1F, 0x80, 0x00}),
       units({0x7F, 0x0020, 0x0020}), 2},
      {"CR takes a lead byte with it", JOUNI, bytes({0x0D, 0x88, 0x61}), units({0x0020, 'a'}), 1},
  });
}

TEST(Jojamo, Loop) {
  // Each expected output closes with an extra 000D, the empty one included. A CR gives 000D and
  // takes the next byte with it without a message, so the two units for CR LF are that one and the
  // closing one. The code 0x8072 has initial field 0 and final field 18, and gives the unit 0000
  // for both.
  check({
      {"syllables", JOJAMO, bytes({0x88, 0x62, 0x84, 0x42}),
       units({0x1100, 0x1161, 0x11A8, INITIAL_FILLER, 0x11A8, 0x000D}), 0},
      {"CR LF", JOJAMO, bytes({0x0D, 0x0A}), units({0x000D, 0x000D}), 0},
      {"CR and another byte", JOJAMO, bytes({0x0D, 'X', 'y'}), units({0x000D, 'y', 0x000D}), 0},
      {"empty", JOJAMO, "", units({0x000D}), 0},
      {"control byte", JOJAMO, bytes({0x09}), units({0x0020, 0x000D}), 1},
      {"lead byte at the end", JOJAMO, bytes({0x88}), units({0x0020, 0x000D}), 1},
      {"CR at the end", JOJAMO, bytes({0x0D}), units({0x000D, 0x000D}), 0},
      {"CR takes a lead byte with it", JOJAMO, bytes({0x0D, 0x88, 0x61}), units({0x000D, 'a', 0x000D}), 0},
      {"initial field 0 and final field 18", JOJAMO, bytes({0x80, 0x72}),
       units({0x0000, 0x1161, 0x0000, 0x000D}), 0},
  });
}

TEST(WanjoJowan, Loop) {
  // wanjo treats lead bytes 0xB0 to 0xC8 as syllables: with a bad or missing second byte they are
  // dropped without a message, while other codes and stray bytes pass through. jowan writes two
  // spaces for a code it has no syllable for, so that the code keeps its two bytes.
  check({
      {"syllables, space, abc", WANJO, bytes({0xB0, 0xA1, 0xB3, 0xAA, ' ', 'a', 'b', 'c'}),
       bytes({0x88, 0x61, 0x90, 0x61, ' ', 'a', 'b', 'c'}), 0},
      {"hanja passes unchanged", WANJO, bytes({0xCA, 0xA1}), bytes({0xCA, 0xA1}), 0},
      // A symbol's second byte is no lead byte, even in 0xB0-0xC8.
      {"symbol then syllable", WANJO, bytes({0xA1, 0xB0, 0xB0, 0xA1}), bytes({0xA1, 0xB0, 0x88, 0x61}), 0},
      {"bad second byte drops both", WANJO, bytes({0xB0, 'a', 'b'}), "b", 0},
      {"syllable lead at the end", WANJO, bytes({'a', 0xB0}), "a", 0},
      {"other lead at the end", WANJO, bytes({'a', 0xCA}), bytes({'a', 0xCA}), 0},
      {"last syllable", WANJO, bytes({0xC8, 0xFE}), bytes({0xD3, 0xB7}), 0},
      {"second byte below the range", WANJO, bytes({0xB0, 0xA0, 'x'}), "x", 0},
      {"second byte above the range", WANJO, bytes({0xC8, 0xFF, 'x'}), "x", 0},
      {"symbol and hanja rows beside the syllables", WANJO, bytes({0xAF, 0xA1, 0xC9, 0xA1}),
       bytes({0xAF, 0xA1, 0xC9, 0xA1}), 0},
      {"bytes that lead no code", WANJO, bytes({0x80, 0xA0, 0xFF}), bytes({0x80, 0xA0, 0xFF}), 0},
      {"lone jamo", JOWAN, bytes({0x88, 0x41}), "  ", 0},
      {"syllable outside KS C 5601", JOWAN, bytes({0xAB, 0xB6, 0x0D, 0x0A}), "  \r\n", 0},
      {"syllable", JOWAN, bytes({0xAB, 0xB5}), bytes({0xBB, 0xE5}), 0},
      {"lead byte at the end", JOWAN, bytes({'a', 0x88}), "a  ", 0},
  });
}

TEST(Stream, PiecesGiveTheSameOutput) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 7);
  // Bytes that matter to the loops, so the random texts hit their branches.
  const unsigned char telling[8] = {0x0D, 0x0A, 0x11, 0x88, 0xB0, 0x61, 0xA1, 0x34};
  for (Program program : {UNIJO, JOUNI, JOJAMO, WANJO, JOWAN})
    for (int round = 0; round < 40; round++) {
      std::string in;
      int size = 1 + round * 37;
      // About half the bytes come from telling and the rest from the full range. The texts grow
      // from 1 byte to 1 + 39 * 37 = 1444.
      for (int i = 0; i < size; i++) in += char(pick(random) < 4 ? telling[pick(random)] : byte(random));
      long whole_messages, piece_messages;
      std::string whole = run(program, in, &whole_messages);
      // Size 1 splits each two-byte code, and the odd sizes move the cut between the first and
      // second byte of a code as the text goes on; neither output nor message count may change.
      for (std::vector<size_t> cuts : {std::vector<size_t>{1}, {2}, {3, 1}, {7, 2, 5}, {64}}) {
        EXPECT_EQ(run_in_pieces(program, in, cuts, &piece_messages), whole) << program << " " << round;
        EXPECT_EQ(piece_messages, whole_messages);
      }
    }
}

// The loops answer from tables of their own: over every two-byte code, fed
// whole (codes in runs) and a byte at a time, they give what the mappings give.
TEST(Stream, EveryTwoByteCodeAsTheMappingsGive) {
  std::string johab, jouni, jojamo, jowan, ksc, wanjo;
  long jouni_messages = 0;
  for (unsigned t = 0x8000; t <= 0xFFFF; t++) {
    johab += char(t >> 8), johab += char(t & 0xFF);
    std::uint16_t unit = tbj_to_iso_complete_han(std::uint16_t(t));
    // A mapping result of 0 means there is no complete syllable; the loop then has to write a
    // space and count one message.
    jouni += units({unit ? unit : 0x0020u});
    jouni_messages += !unit;
    NJ n = tbj_to_nj(std::uint16_t(t));
    jojamo += units({n.cho, n.jung});
    if (n.jong != 0xFFFF) jojamo += units({n.jong});
    jowan += units({tbj_to_ksc5601(std::uint16_t(t))});
    unsigned first = t >> 8, second = t & 0xFF;
    // Bytes below 0xA1, and 0xFF, lead no KS code. wanjo passes them through singly, so they would
    // shift the pairing of the bytes that follow.
    if (first < 0xA1 || first == 0xFF) continue;
    ksc += char(first), ksc += char(second);
    // Rows outside 0xB0 to 0xC8 pass unchanged. Within them a second byte from 0xA1 to 0xFE goes
    // through the mapping, which takes row and column counted from 0 (C8 FE is 0x185D), and any
    // other second byte adds nothing to the expected text.
    if (first < 0xB0 || first > 0xC8)
      wanjo += char(first), wanjo += char(second);
    else if (second >= 0xA1 && second <= 0xFE)
      wanjo += units({ksc5601_to_tbj(std::uint16_t((first - 0xB0) << 8 | (second - 0xA1)))});
  }
  jojamo += units({0x000D});
  const struct {
    Program program;
    const std::string &in, &out;
    long messages;
  } cases[] = {
      {JOUNI, johab, jouni, jouni_messages},
      {JOJAMO, johab, jojamo, 0},
      {JOWAN, johab, jowan, 0},
      {WANJO, ksc, wanjo, 0},
  };
  for (const auto &c : cases) {
    long messages = -1;
    EXPECT_TRUE(run(c.program, c.in, &messages) == c.out) << c.program;
    EXPECT_EQ(messages, c.messages) << c.program;
    EXPECT_TRUE(run_in_pieces(c.program, c.in, {1}, &messages) == c.out) << c.program;
  }
}

// Every cluster of an initial, a vowel and no final or a final that johab
// can hold, after one another and each also after a space.
TEST(Unijo, EveryClusterAsTheMappingGives) {
  std::string in, out;
  for (unsigned cho = 0x1100; cho <= INITIAL_FILLER; cho++)
    for (unsigned jung = VOWEL_FILLER; jung <= 0x117A; jung++)
      for (unsigned jong = 0x11A7; jong <= 0x11C2; jong++) {
        // 0x11A7 is one below the first final and serves as the round without one: the mapping is
        // told 0xFFFF, and the cluster has two units.
        std::uint16_t code = nj_to_tbj(
            {std::uint16_t(cho), std::uint16_t(jung), std::uint16_t(jong == 0x11A7 ? 0xFFFF : jong)});
        std::string cluster = jong == 0x11A7 ? units({cho, jung}) : units({cho, jung, jong});
        in += cluster + units({' '}) + cluster;
        // The space after the first copy closes it at once, while the second copy is closed by the
        // initial of the next cluster.
        out += units({code}) + " " + units({code});
      }
  long messages = -1;
  EXPECT_TRUE(run(UNIJO, in, &messages) == out);
  EXPECT_EQ(messages, 0);
  EXPECT_TRUE(run_in_pieces(UNIJO, in, {1}, &messages) == out);
}

TEST(IconvPeer, WanjoAndJowanOnKsSyllables) {
  std::string euc;
  // The 2350 syllables fill 25 rows of 94: p = 0 is B0 A1 and p = 2349 is C8 FE. Every 40th is
  // followed by ASCII and a line end, which breaks up the runs of two-byte codes.
  for (int p = 0; p < 2350; p++) {
    euc += char(0xB0 + p / 94), euc += char(0xA1 + p % 94);
    if (p % 40 == 39) euc += "ab 12\r\n";
  }
  std::string johab;
  ASSERT_TRUE(iconv_convert("EUC-KR", "JOHAB", euc, johab));
  EXPECT_EQ(run(WANJO, euc), johab);
  EXPECT_EQ(run(JOWAN, johab), euc);
}

TEST(IconvPeer, JowanSpacesForSyllablesOutsideKs) {
  std::string johab, expected;
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) {
    std::string one, euc;
    ASSERT_TRUE(iconv_convert("UTF-8", "JOHAB", utf8(u), one));
    johab += one;
    // iconv's refusal is what tells that a syllable is not in KS; jowan must then write two
    // spaces.
    expected += iconv_convert("JOHAB", "EUC-KR", one, euc) ? euc : "  ";
  }
  EXPECT_EQ(run(JOWAN, johab), expected);
}

TEST(IconvPeer, JojamoSpellsCanonicalDecomposition) {
  std::string text;
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) text += utf8(u);
  std::string johab;
  ASSERT_TRUE(iconv_convert("UTF-8", "JOHAB", text, johab));
  std::string expected;
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) {
    // Offsets count 588 = 21 * 28 syllables for each initial and 28 for each vowel. U+D7A3 has s =
    // 11171, so it becomes 0x1112, 0x1175 and, with t = 27, 0x11C2. t = 0 means no final.
    unsigned s = u - 0xAC00, t = s % 28;
    expected += units({0x1100 + s / 588, 0x1161 + s % 588 / 28});
    if (t) expected += units({0x11A7 + t});
  }
  expected += units({0x000D});
  EXPECT_EQ(run(JOJAMO, johab), expected);
}

TEST(IconvPeer, UnijoOnEditorText) {
  // Editor text: initial, vowel, optional final; CR line ends.
  std::string jamo, precomposed;
  // Most syllables follow one another directly, so unijo has to see from the next initial that a
  // pair without a final is finished. iconv is given the same text as whole syllables.
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) {
    unsigned s = u - 0xAC00, t = s % 28;
    jamo += units({0x1100 + s / 588, 0x1161 + s % 588 / 28});
    if (t) jamo += units({0x11A7 + t});
    precomposed += utf8(u);
    if (u % 30 == 0) jamo += units({' ', 'x', 0x000D}), precomposed += " x\r\n";
  }
  std::string johab;
  ASSERT_TRUE(iconv_convert("UTF-8", "JOHAB", precomposed, johab));
  EXPECT_EQ(run(UNIJO, jamo), johab);
}

// The masks the block loops read 64 bytes by: the vector form and the byte
// by byte one agree, and code starts pair every lead with the byte after it.
TEST(Blocks, MasksAndCodeStarts) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> byte(0, 255);
  unsigned char bytes[MASK_BYTES];
  for (int round = 0; round < 2000; round++) {
    for (unsigned char &b : bytes) b = (unsigned char)byte(random);
    unsigned char lo = (unsigned char)byte(random), hi = (unsigned char)byte(random);
    if (lo > hi) std::swap(lo, hi);
    ASSERT_EQ(byte_range_mask(bytes, lo, hi), byte_range_mask_bytewise(bytes, lo, hi)) << round;
#if RIVO_HAS_AVX2_PATHS
    if (best_vector_level() >= VECTOR_AVX2) {
      ASSERT_EQ(byte_range_mask_avx2(bytes, lo, hi), byte_range_mask_bytewise(bytes, lo, hi)) << round;
    }
#endif
  }
  // Bit i stands for byte i. In a run of lead bytes the first starts a code and takes the second
  // with it, so every other one is a start: 0b111 gives 0b101. A lead in bit 63 counts as a start
  // though its second byte lies in the next block.
  const struct {
    std::uint64_t leads, starts;
  } cases[] = {
      {0, 0},
      {0b1, 0b1},
      {0b11, 0b1},
      {0b111, 0b101},
      {0b110, 0b10},
      {0b1110110, 0b1010010},
      {~0ull, 0x5555555555555555},
      {1ull << 63, 1ull << 63},
  };
  for (const auto &c : cases) EXPECT_EQ(code_starts(c.leads), c.starts) << std::hex << c.leads;
}

// Prose-shaped text, where the loops take 64 bytes or a cluster at a time:
// whole it gives what it gives a byte at a time, now and then a byte that
// sends a block the general way included, at every vector level the
// machine has.
TEST(Blocks, ProseGivesWhatBytesGive) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> len(1, 5), any(0, 255), pick(0, 99);
  auto unit = [](std::string &in, unsigned u) {
    in += char(u >> 8);
    in += char(u & 0xFF);
  };
  // A syllable's johab code: mostly one with a complete syllable, so that
  // jouni's blocks go their own way as well as the general way.
  auto johab = [&](std::string &in) {
    // About 97 in 100 codes are taken from ISO_C, leaving out its last entry; the rest are put
    // together from random initial, vowel and final indices.
    unsigned code = pick(random) < 97
                        ? ISO_C[random() % (ISO_C_SIZE - 1)]
                        : johab::code_of(int(random() % 19), int(random() % 21), int(random() % 28));
    unit(in, code);
  };
  for (int round = 0; round < 30; round++) {
    std::string tbj, ksc, uc2;
    while (tbj.size() < 3000) {
      for (int k = len(random); k > 0; k--) {
        johab(tbj);
        ksc += char(0xB0 + random() % 25);
        ksc += char(0xA1 + random() % 94);
        unit(uc2, 0x1100 + random() % 19);
        unit(uc2, 0x1161 + random() % 21);
        if (random() % 2) unit(uc2, 0x11A8 + random() % 27);
      }
      int r = pick(random);
      const char *gap = r < 70 ? " " : r < 80 ? ", " : r < 90 ? "\r\n" : nullptr;
      if (gap) {
        tbj += gap;
        ksc += gap;
        for (const char *g = gap; *g; g++) unit(uc2, *g == '\n' ? 0x000D : (unsigned char)*g);
      } else {  // something else now and then
        // A single byte can shift what follows: a lead byte takes the first byte of the next code
        // as its own second.
        char b = char(any(random));
        tbj += b;
        ksc += b;
        unit(uc2, 0x1100 + any(random));
        // Only tbj gets these. r = 97 is an initial with no vowel or final, r = 98 a final alone,
        // and r = 99 the bytes 0x0D 0x20.
        if (r >= 97) {  // a lone jamo's code, or a CR without LF
          unit(tbj, r == 97   ? johab::code(johab::initial_field(int(random() % 19)), johab::VOWEL_FILL,
                                            johab::FINAL_NONE)
                    : r == 98 ? johab::code(johab::INITIAL_FILL, johab::VOWEL_FILL, 2 + int(random() % 27))
                              : '\r' << 8 | ' ');
        }
      }
    }
    const struct {
      Program program;
      const std::string &in;
    } runs[] = {{JOUNI, tbj}, {JOJAMO, tbj}, {JOWAN, tbj},      {WANJO, ksc},
                {UNIJO, uc2}, {UNIUTF, uc2}, {UNIUTF_CRLF, uc2}};
    for (const auto &r : runs) {
      long byte_messages, whole_messages;
      // The byte-at-a-time result is taken once for each program and text, before the levels are
      // tried, and each level must match it in bytes and messages.
      std::string bytes = run_in_pieces(r.program, r.in, {1}, &byte_messages);
      at_every_vector_level([&](VectorLevel level) {
        EXPECT_EQ(run(r.program, r.in, &whole_messages), bytes)
            << r.program << " round " << round << " level " << level;
        EXPECT_EQ(whole_messages, byte_messages);
      });
    }
  }
}
