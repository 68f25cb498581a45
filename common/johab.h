// Johab codes and modern syllables. A johab code is 1, then three 5-bit
// fields: initial, vowel, final. Field 1 is the initial filler and "no
// final", field 2 the vowel filler; the modern jamo take the values below.
// A modern syllable U+AC00..U+D7A3 is (initial * 21 + vowel) * 28 + final
// from U+AC00, with indexes in Unicode order and final 0 for none.
#pragma once
#include <cstdint>

namespace johab {

inline constexpr unsigned SYLLABLE_FIRST = 0xAC00, SYLLABLE_LAST = 0xD7A3;
inline constexpr int INITIALS = 19, VOWELS = 21, FINALS = 28;  // FINALS counts "none"
inline constexpr int SYLLABLES = INITIALS * VOWELS * FINALS;
static_assert(SYLLABLE_FIRST + SYLLABLES - 1 == SYLLABLE_LAST);

inline constexpr int INITIAL_FILL = 1, VOWEL_FILL = 2, FINAL_NONE = 1;

// Field values of the modern jamo, by index in Unicode order.
constexpr int initial_field(int i) { return i + 2; }
inline constexpr uint8_t vowel_field[VOWELS] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                                18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
constexpr int final_field(int t) { return t == 0 ? FINAL_NONE : t <= 16 ? t + 1 : t + 2; }

constexpr uint16_t code(int initial, int vowel, int final) {
  return uint16_t(0x8000 | initial << 10 | vowel << 5 | final);
}

// The fields of a code given as its two bytes.
constexpr int initial_of(uint8_t b1) { return (b1 >> 2) & 31; }
constexpr int vowel_of(uint8_t b1, uint8_t b2) { return ((b1 & 3) << 3) | (b2 >> 5); }
constexpr int final_of(uint8_t b2) { return b2 & 31; }

struct Syllable {
  int initial, vowel, final;  // indexes; final 0 for none
};

constexpr bool is_syllable(unsigned cp) { return cp >= SYLLABLE_FIRST && cp <= SYLLABLE_LAST; }
constexpr Syllable split(unsigned cp) {
  int s = int(cp - SYLLABLE_FIRST);
  return {s / (VOWELS * FINALS), s % (VOWELS * FINALS) / FINALS, s % FINALS};
}
constexpr unsigned syllable(int initial, int vowel, int final) {
  return SYLLABLE_FIRST + unsigned((initial * VOWELS + vowel) * FINALS + final);
}

// Johab code of the modern syllable of these indexes, and of a code point
// (0 when it is not a modern syllable).
constexpr uint16_t code_of(int initial, int vowel, int final) {
  return code(initial_field(initial), vowel_field[vowel], final_field(final));
}
constexpr uint16_t of_syllable(unsigned cp) {
  if (!is_syllable(cp)) return 0;
  Syllable s = split(cp);
  return code_of(s.initial, s.vowel, s.final);
}

// The modern syllable a johab code spells (U+AC00..U+D7A3), or 0 when its
// fields are not those of one.
constexpr unsigned syllable_of_code(uint16_t c) {
  int i = (c >> 10 & 31) - 2, v = -1, f = c & 31;
  for (int k = 0; k < VOWELS; k++)
    if (vowel_field[k] == (c >> 5 & 31)) v = k;
  int t = f == FINAL_NONE ? 0 : f >= 2 && f <= 17 ? f - 1 : f >= 19 && f <= 29 ? f - 2 : -1;
  if (!(c & 0x8000) || i < 0 || i >= INITIALS || v < 0 || t < 0) return 0;
  return syllable(i, v, t);
}

static_assert(of_syllable(0xAC00) == 0x8861 && of_syllable(0xD7A3) == 0xD3BD);
static_assert(syllable_of_code(0x8861) == 0xAC00 && syllable_of_code(0xD3BD) == 0xD7A3 &&
              syllable_of_code(0xA2AE) == 0xBB5D && syllable_of_code(0x8841) == 0);

}  // namespace johab
