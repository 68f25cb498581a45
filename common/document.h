// The editor's document as every program that writes one must keep it:
// at most MEMORY_UNITS 16-bit units, the last one the line end, and
// besides ASCII, the line end and the jamo the two tone marks.
#pragma once
#include <cstdint>

inline constexpr int MEMORY_UNITS = 16000;  // capacity of the document buffer
inline constexpr uint16_t TONE_MARK_1 = 0x302E, TONE_MARK_2 = 0x302F;
