// The conjoining jamo that fill an empty place of a syllable cluster. An
// initial-only or vowel-only syllable carries the other field's filler; the
// editor's cluster record marks an absent final with NO_FINAL_MARK, which is
// never stored in a document.
#pragma once
#include <cstdint>

inline constexpr uint16_t INITIAL_FILLER = 0x115F;
inline constexpr uint16_t VOWEL_FILLER = 0x1160;
inline constexpr uint16_t NO_FINAL_MARK = 0x11FA;
