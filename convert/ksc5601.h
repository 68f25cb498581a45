// The 2350 Hangul syllables of KS C 5601 and their johab codes.
#pragma once
#include <cstdint>

enum { KSC5601_ROWS = 25, KSC5601_COLUMNS = 94, KSC5601_SYLLABLES = 2350 };

extern const std::uint16_t KSC5601[KSC5601_SYLLABLES];

// pair: row index (first byte - 0xB0) high, column index (second byte - 0xA1) low.
std::uint16_t ksc5601_to_tbj(std::uint16_t pair);
// The KS C 5601 code (first byte high), or 0x2020 for a code it lacks.
std::uint16_t tbj_to_ksc5601(std::uint16_t t);
