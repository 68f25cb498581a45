// UCS-2 complete syllables U+3400..U+4DFF and their johab codes, and the
// small unit routines the UCS-2 converters share.
#pragma once
#include <cstdint>

enum { ISO_C_BASE = 0x3400, ISO_C_SIZE = 6656 };

extern const std::uint16_t ISO_C[ISO_C_SIZE];

// u in U+3400..U+4DFF; 0x0000 for anything else.
std::uint16_t iso_complete_han_to_tbj(std::uint16_t u);
// The index of t's entry in ISO_C, or ISO_C_SIZE when it has none.
int find_index(std::uint16_t t);
// The complete-syllable unit of t, or 0x0000 when ISO_C lacks it.
std::uint16_t tbj_to_iso_complete_han(std::uint16_t t);

std::uint16_t swap_byte(std::uint16_t value);
std::uint16_t ascii_to_iso10646(std::uint8_t byte);
std::uint8_t iso10646_to_ascii(std::uint16_t unit);
void no_conv_msg();
