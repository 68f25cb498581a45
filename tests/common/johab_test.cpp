// The shared johab arithmetic against glibc's iconv, the independent
// authority on the code: every modern syllable and compatibility jamo the
// screen texts and the converters' tables are made from.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

#include "johab.h"
#include "johab16.h"
#include "jstr.h"

// Returns the code with its lead byte in the high half, or 0 when iconv has no such converter,
// refuses the character or writes anything but two bytes. Only the low 16 bits of cp are passed
// on, which covers the syllables and jamo tested here.
static uint16_t iconv_johab(unsigned cp) {
  static iconv_t cd = iconv_open("JOHAB", "UTF-32LE");
  if (cd == (iconv_t)-1) return 0;
  char in[4] = {char(cp), char(cp >> 8), 0, 0}, out[4] = {};
  char *ip = in, *op = out;
  size_t il = sizeof in, ol = sizeof out;
  // The descriptor is kept between calls, so it is reset first; state left by a refused character
  // can't reach the next one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1 || ol != 2) return 0;
  return uint16_t(uint8_t(out[0]) << 8 | uint8_t(out[1]));
}

TEST(Johab, EverySyllableHasIconvsCodeAndSplitsBack) {
  if (iconv_johab(0xAC00) == 0) GTEST_SKIP() << "iconv has no JOHAB";
  for (unsigned cp = johab::SYLLABLE_FIRST; cp <= johab::SYLLABLE_LAST; cp++) {
    ASSERT_EQ(johab::of_syllable(cp), iconv_johab(cp)) << std::hex << "U+" << cp;
    johab::Syllable s = johab::split(cp);
    ASSERT_EQ(johab::syllable(s.initial, s.vowel, s.final), cp);
    uint16_t code = johab::of_syllable(cp);
    johab16::Choice ch = johab16::choose(uint8_t(code >> 8), uint8_t(code));
    ASSERT_TRUE(ch.initial && ch.vowel && (ch.final != 0) == (s.final != 0)) << std::hex << "U+" << cp;
  }
  // One below and one above the syllable range; both must give 0.
  EXPECT_EQ(johab::of_syllable(0xABFF), 0);
  EXPECT_EQ(johab::of_syllable(0xD7A4), 0);
}

TEST(Johab, CompatibilityJamoOfScreenTextsHaveIconvsCode) {
  if (iconv_johab(0x3131) == 0) GTEST_SKIP() << "iconv has no JOHAB";
  for (unsigned cp = 0x3131; cp <= 0x3163; cp++)
    EXPECT_EQ(jstr::johab_of(cp), iconv_johab(cp)) << std::hex << cp;
}
