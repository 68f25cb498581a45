/*
 * Pins the Johab tables and the small conversion routines three ways: against fixed telling rows,
 * against rules that hold over a whole table, and against iconv as an independent peer. Codes go
 * from a table or a packed value through one routine and, where an inverse exists, back through
 * the other, so a slip on either side shows. Codes with no counterpart are checked too, since each
 * routine has its own answer for a miss. The last test covers completion of file names.
 */
#include <gtest/gtest.h>

#include <set>

#include "chk_fn.h"
#include "iconv_peer.h"
#include "iso_c.h"
#include "ksc5601.h"
#include "nj_tbj.h"

// A code is the top bit and three five-bit fields, initial, vowel and final: 0x8862 is 1 00010
// 00011 00010, fields 2, 3 and 2. In the jamo form 0xFFFF as jong means no final, while 0x0000
// marks a field that carries no jamo.
struct JohabJamo {
  std::uint16_t tbj;
  NJ nj;
};

// Codes that come back unchanged from the jamo form.
static const JohabJamo both_ways[] = {
    {0x8861, {0x1100, 0x1161, 0xFFFF}},                // 가
    {0x8862, {0x1100, 0x1161, 0x11A8}},                // 각
    {0x8841, {0x1100, VOWEL_FILLER, 0xFFFF}},          // lone initial
    {0x8461, {INITIAL_FILLER, 0x1161, 0xFFFF}},        // lone vowel
    {0x8441, {INITIAL_FILLER, VOWEL_FILLER, 0xFFFF}},  // all fillers
    {0xD3BD, {0x1112, 0x1175, 0x11C2}},                // 힣
};

TEST(NjTbj, TellingCodesBothWays) {
  for (const JohabJamo &c : both_ways) {
    NJ n = tbj_to_nj(c.tbj);
    EXPECT_EQ(n.cho, c.nj.cho) << std::hex << c.tbj;
    EXPECT_EQ(n.jung, c.nj.jung) << std::hex << c.tbj;
    EXPECT_EQ(n.jong, c.nj.jong) << std::hex << c.tbj;
    // The expected triple is fed back, not n, so an error in tbj_to_nj cannot cancel one in
    // nj_to_tbj.
    EXPECT_EQ(nj_to_tbj(c.nj), c.tbj) << std::hex << c.tbj;
  }
}

// 0x8442 has fields 1, 2 and 2: both fillers and a final. tbj_to_nj moves that final into jung,
// yet nj_to_tbj takes it in its ordinary place, so this shape does not round-trip.
TEST(NjTbj, LoneFinalSpeltInVowelPlace) {
  NJ n = tbj_to_nj(0x8442);
  EXPECT_EQ(n.cho, INITIAL_FILLER);
  EXPECT_EQ(n.jung, 0x11A8);
  EXPECT_EQ(n.jong, 0xFFFF);
  EXPECT_EQ(nj_to_tbj({INITIAL_FILLER, VOWEL_FILLER, 0x11A8}), 0x8442);
}

// A field without a jamo reads as 0x0000, and a jamo without a field packs as field 0 while its
// neighbours stay intact: the old vowel 0x1176 gives 0x8801, with initial 2 and final 1 kept.
TEST(NjTbj, FieldsWithoutJamo) {
  EXPECT_EQ(tbj_to_nj(0x8872).jong, 0x0000);  // final field 18
  EXPECT_EQ(tbj_to_nj(0x8860).jong, 0x0000);  // final field 0
  EXPECT_EQ(tbj_to_nj(0x8061).cho, 0x0000);   // initial field 0
  EXPECT_EQ(tbj_to_nj(0xFFFF).cho, 0x0000);   // initial field 31, beyond the table
  EXPECT_EQ(tbj_to_nj(0xFFFF).jung, 0x0000);
  EXPECT_EQ(nj_to_tbj({0x1113, 0x1161, 0xFFFF}), 0x8061);  // old initial
  EXPECT_EQ(nj_to_tbj({0x1100, 0x1176, 0xFFFF}), 0x8801);  // old vowel
  EXPECT_EQ(nj_to_tbj({0x1100, 0x1161, 0x11C3}), 0x8860);  // old final
  EXPECT_EQ(ind_jung(0x0000), 0);
  EXPECT_EQ(ind_jong(0x0000), 0);
  EXPECT_EQ(ind_cho(0x4E00), 0);
}

TEST(NjTbj, EveryJamoCodeRoundTrips) {
  // Every code whose three fields carry jamo or fillers, lone finals aside.
  int checked = 0;
  for (unsigned cho = 1; cho <= 20; cho++)
    for (unsigned jung = 2; jung <= 29; jung++)
      for (unsigned jong = 1; jong <= 29; jong++) {
        // Final field 1 means no final and is let through without asking iso_jong. The last
        // condition skips lone finals, which come back spelt in the vowel's place.
        if (!iso_jung[jung] || (jong > 1 && !iso_jong[jong]) || (cho == 1 && jung == 2 && jong > 1)) continue;
        std::uint16_t t = std::uint16_t(0x8000 | cho << 10 | jung << 5 | jong);
        ASSERT_EQ(nj_to_tbj(tbj_to_nj(t)), t) << std::hex << t;
        checked++;
      }
  // 20 initials, 22 vowels and 28 finals, each count including its filler or empty field, less the
  // 27 lone finals: 12293. The count keeps a faulty table from passing by having its codes
  // skipped.
  EXPECT_EQ(checked, 20 * 22 * 28 - 27);
}

struct IsoRow {
  int index;
  std::uint16_t tbj;
};

// The indexes sit at the edges of the table's blocks: 2349 and 2350, 4279 and 4280, 4286 where
// ascending order starts again, and 6655, the empty last cell.
static const IsoRow iso_rows[] = {
    {0, 0x8861},    {1, 0x8862},    {2, 0x8865},    {1102, 0xABB5}, {2349, 0xD3B7}, {2350, 0x8863},
    {3260, 0xABB6}, {4279, 0xD3BA}, {4280, 0xA364}, {4286, 0x8864}, {6654, 0xA2AE}, {6655, 0x0000},
};

TEST(IsoC, TellingRows) {
  for (const IsoRow &r : iso_rows) {
    EXPECT_EQ(ISO_C[r.index], r.tbj) << r.index;
    EXPECT_EQ(iso_complete_han_to_tbj(std::uint16_t(ISO_C_BASE + r.index)), r.tbj) << r.index;
    EXPECT_EQ(find_index(r.tbj), r.index) << r.index;
  }
  // The six syllables that open the third block, ahead of ascending order.
  const std::uint16_t head[6] = {0xA364, 0xD1A4, 0xA9BB, 0xAA9B, 0xBED6, 0xB6AD};
  for (int i = 0; i < 6; i++) EXPECT_EQ(ISO_C[4280 + i], head[i]);
}

TEST(IsoC, DistinctWithTopBitAndOrderedBlocks) {
  std::set<std::uint16_t> seen(ISO_C, ISO_C + ISO_C_SIZE);
  EXPECT_EQ(seen.size(), size_t(ISO_C_SIZE));
  // The loop stops one short because the last cell is 0x0000 and has no top bit.
  for (int i = 0; i < ISO_C_SIZE - 1; i++) ASSERT_TRUE(ISO_C[i] & 0x8000) << i;
  for (int i = 0; i < KSC5601_SYLLABLES; i++) ASSERT_EQ(ISO_C[i], KSC5601[i]) << i;
  for (int i = 1; i < 4280; i++) {
    // Order restarts at 2350, where the second block begins with 0x8863 after 0xD3B7.
    if (i != 2350) {
      ASSERT_LT(ISO_C[i - 1], ISO_C[i]) << i;
    }
  }
  for (int i = 4287; i < 6655; i++) ASSERT_LT(ISO_C[i - 1], ISO_C[i]) << i;
  // A code that is not in the table gives ISO_C_SIZE, one past the last index, so a caller must
  // test for it before indexing.
  EXPECT_EQ(find_index(0xA1DD), ISO_C_SIZE);  // 뫟, left out
}

TEST(IsoC, MissingCodes) {
  EXPECT_EQ(tbj_to_iso_complete_han(0x8861), 0x3400);
  // 0x8864 stands at index 4286, and 0x3400 + 4286 is 0x44BE.
  EXPECT_EQ(tbj_to_iso_complete_han(0x8864), 0x44BE);
  EXPECT_EQ(tbj_to_iso_complete_han(0x8841), 0x0000);  // lone jamo
  EXPECT_EQ(tbj_to_iso_complete_han(0xD931), 0x0000);  // a johab symbol
  EXPECT_EQ(tbj_to_iso_complete_han(0xA1DD), 0x0000);
  EXPECT_EQ(iso_complete_han_to_tbj(0x33FF), 0x0000);
  EXPECT_EQ(iso_complete_han_to_tbj(0x4E00), 0x0000);
}

TEST(SmallRoutines, Units) {
  EXPECT_EQ(swap_byte(0x1234), 0x3412);
  EXPECT_EQ(ascii_to_iso10646(0xE9), 0x00E9);
  EXPECT_EQ(iso10646_to_ascii(0x1161), 0x61);
}

struct KscRow {
  std::uint16_t ksc, tbj;
};

TEST(Ksc5601, TellingRows) {
  const KscRow rows[] = {{0xB0A1, 0x8861}, {0xB0A2, 0x8862}, {0xB0FE, 0x89CB},
                         {0xB1A1, 0x89D1}, {0xBBE5, 0xABB5}, {0xC8FE, 0xD3B7}};
  for (const KscRow &r : rows) {
    // ksc5601_to_tbj takes a zero-based row and column, not the raw code: 0xBBE5 becomes row 11,
    // column 68, which is place 11 * 94 + 68 = 1102.
    EXPECT_EQ(ksc5601_to_tbj(std::uint16_t((r.ksc >> 8) - 0xB0) << 8 | ((r.ksc & 0xFF) - 0xA1)), r.tbj);
    EXPECT_EQ(tbj_to_ksc5601(r.tbj), r.ksc);
  }
  for (std::uint16_t missing : {0xABB6, 0x8863, 0x8841, 0xD931, 0x0000, 0x0041})
    EXPECT_EQ(tbj_to_ksc5601(missing), 0x2020) << std::hex << missing;
  EXPECT_EQ(ksc5601_to_tbj(25 << 8), 0x2020);  // beyond the rows
}

TEST(Ksc5601, AgreesWithIconv) {
  for (int p = 0; p < KSC5601_SYLLABLES; p++) {
    // A row holds 94 syllables, so p = 94 gives 0xB1 0xA1, the start of the second row.
    std::string euc = {char(0xB0 + p / 94), char(0xA1 + p % 94)}, johab;
    ASSERT_TRUE(iconv_convert("EUC-KR", "JOHAB", euc, johab)) << p;
    ASSERT_EQ(johab.size(), 2u);
    ASSERT_EQ(KSC5601[p], std::uint16_t((unsigned char)johab[0] << 8 | (unsigned char)johab[1])) << p;
  }
}

struct NameCase {
  const char *typed, *ext, *completed;
};

TEST(ChkFname, Completion) {
  // Only what follows the last slash is completed. There, empty parts between dots vanish and at
  // most two parts stay, so "..A..B..C" gives "A.B"; the given extension is added when a single
  // part is left.
  const NameCase cases[] = {
      {"LETTER", "uc2", "LETTER.uc2"},
      {"LETTER.TXT", "uc2", "LETTER.TXT"},
      {"A.B.C", "uc2", "A.B"},
      {"..LETTER", "tbj", "LETTER.tbj"},
      {"A.", "tbj", "A.tbj"},
      {"A..B", "uc2", "A.B"},
      {"A...", "uc2", "A.uc2"},
      {"..A..B..C", "tbj", "A.B"},
      {"", "tbj", ".tbj"},
      {"../LETTER", "uc2", "../LETTER.uc2"},
      {"./old.d/LETTER", "uc2", "./old.d/LETTER.uc2"},
      {"/tmp/x.y/A.TXT.BAK", "k01", "/tmp/x.y/A.TXT"},
      {"a-name-much-longer-than-nineteen", "tbj", "a-name-much-longer-than-nineteen.tbj"},
  };
  for (const NameCase &c : cases) EXPECT_EQ(complete_name(c.typed, c.ext), c.completed) << c.typed;
  chk_fname("A.TXT", "B", "tbj", "k01");
  EXPECT_EQ(in_fn, "A.TXT");
  // "B" has no extension and takes the fourth argument; "A.TXT" above kept its own.
  EXPECT_EQ(out_fn, "B.k01");
}
