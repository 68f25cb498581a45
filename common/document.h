// The editor's document as every program that writes one must keep it:
// at most MEMORY_UNITS 16-bit units, the last one the line end, and
// besides ASCII, the line end and the jamo the two tone marks and the
// wide units (common/cell.h).
#pragma once
#include <cstdint>

#include "cell.h"
#include "jamo.h"

// Capacity of the document buffer: 4 Mi units, a file of 8 MiB. The buffer
// starts with room for MEMORY_START_UNITS and grows as the document does.
inline constexpr int MEMORY_UNITS = 1 << 22;
inline constexpr int MEMORY_START_UNITS = 16000;
inline constexpr uint16_t TONE_MARK_1 = 0x302E, TONE_MARK_2 = 0x302F;
constexpr bool is_tone_mark(uint32_t u) { return u == TONE_MARK_1 || u == TONE_MARK_2; }
inline constexpr uint16_t LINE_END = 0x000D;

// A unit a document holds.
constexpr bool document_unit(uint16_t u) {
  return (u >= 0x20 && u <= 0x7E) || u == LINE_END || (u >= INITIAL_FIRST && u <= VOWEL_LAST) ||
         (u >= FINAL_FIRST && u < NO_FINAL_MARK) || is_tone_mark(u) || is_wide_unit(u);
}
