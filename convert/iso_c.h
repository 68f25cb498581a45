// UCS-2 complete syllables U+3400..U+4DFF and their johab codes, and the
// small unit routines the UCS-2 converters share.
#pragma once
#include <cstdint>

#include "cell.h"

// The table's last cell, U+4DFF, is empty.
enum { ISO_C_BASE = OLD_SYLLABLE_FIRST, ISO_C_SIZE = OLD_SYLLABLE_LAST - OLD_SYLLABLE_FIRST + 2 };
static_assert(ISO_C_SIZE == 6656);

extern const std::uint16_t ISO_C[ISO_C_SIZE];
// The first index of every johab code in ISO_C, ISO_C_SIZE where it has none.
extern const std::uint16_t ISO_C_INDEX_OF_TBJ[0x10000];

// u in U+3400..U+4DFF; 0x0000 for anything else.
inline std::uint16_t iso_complete_han_to_tbj(std::uint16_t u) {
  if (u < ISO_C_BASE || u >= ISO_C_BASE + ISO_C_SIZE) return 0x0000;
  return ISO_C[u - ISO_C_BASE];
}

// The index of t's entry in ISO_C, or ISO_C_SIZE when it has none.
inline int find_index(std::uint16_t t) { return ISO_C_INDEX_OF_TBJ[t]; }

// The complete-syllable unit of t, or 0x0000 when ISO_C lacks it.
inline std::uint16_t tbj_to_iso_complete_han(std::uint16_t t) {
  int i = find_index(t);
  return i < ISO_C_SIZE ? std::uint16_t(ISO_C_BASE + i) : 0x0000;
}

inline std::uint16_t swap_byte(std::uint16_t value) { return std::uint16_t(value << 8 | value >> 8); }
inline std::uint16_t ascii_to_iso10646(std::uint8_t byte) { return byte; }
inline std::uint8_t iso10646_to_ascii(std::uint16_t unit) { return std::uint8_t(unit & 0xFF); }

void no_conv_msg();
