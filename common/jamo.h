// Conjoining jamo (U+1100..U+11FA): the code points of each class and the
// fillers of an empty place of a syllable cluster. An initial-only or
// vowel-only syllable carries the other field's filler; the editor's
// cluster record marks an absent final with NO_FINAL_MARK, which is never
// stored in a document.
#pragma once
#include <cstdint>

inline constexpr uint16_t INITIAL_FILLER = 0x115F;
inline constexpr uint16_t VOWEL_FILLER = 0x1160;
inline constexpr uint16_t NO_FINAL_MARK = 0x11FA;

inline constexpr uint16_t INITIAL_FIRST = 0x1100, INITIAL_LAST = INITIAL_FILLER;
inline constexpr uint16_t VOWEL_FIRST = VOWEL_FILLER, VOWEL_LAST = 0x11A2;
inline constexpr uint16_t FINAL_FIRST = 0x11A8, FINAL_LAST = NO_FINAL_MARK;

// The class of a unit: which place of a cluster a jamo fills, or none. It
// takes any code point, so that text read from outside is classed as it is.
enum JamoClass { JAMO_INITIAL = 0, JAMO_VOWEL = 1, JAMO_FINAL = 2, JAMO_NONE = 4 };
constexpr JamoClass jamo_class(uint32_t unit) {
  if (unit >= INITIAL_FIRST && unit <= INITIAL_LAST) return JAMO_INITIAL;
  if (unit >= VOWEL_FIRST && unit <= VOWEL_LAST) return JAMO_VOWEL;
  if (unit >= FINAL_FIRST && unit <= FINAL_LAST) return JAMO_FINAL;
  return JAMO_NONE;
}
