// The 2350 Hangul syllables of KS C 5601 and their johab codes.
#pragma once
#include <cstdint>

enum { KSC5601_ROWS = 25, KSC5601_COLUMNS = 94, KSC5601_SYLLABLES = 2350 };

extern const std::uint16_t KSC5601[KSC5601_SYLLABLES];
// The KS C 5601 code of every johab code, 0x2020 where it has none.
extern const std::uint16_t KSC5601_OF_TBJ[0x10000];

// pair: row index (first byte - 0xB0) high, column index (second byte - 0xA1) low.
inline std::uint16_t ksc5601_to_tbj(std::uint16_t pair) {
  unsigned row = pair >> 8, column = pair & 0xFF;
  if (row >= KSC5601_ROWS || column >= KSC5601_COLUMNS) return 0x2020;
  return KSC5601[row * KSC5601_COLUMNS + column];
}

// The KS C 5601 code (first byte high), or 0x2020 for a code it lacks.
inline std::uint16_t tbj_to_ksc5601(std::uint16_t t) { return KSC5601_OF_TBJ[t]; }
