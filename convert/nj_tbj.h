// Johab codes (tbj) and syllables spelt as three conjoining jamo (NJ).
#pragma once
#include <array>
#include <cstdint>

#include "jamo.h"

// One syllable as jamo units; jong 0xFFFF means no final, 0x0000 a field
// value that carries no jamo.
struct NJ {
  std::uint16_t cho, jung, jong;
};

// The jamo unit of each field value.
inline constexpr std::uint16_t iso_cho[21] = {
    0x0000, 0x115F, 0x1100, 0x1101, 0x1102, 0x1103, 0x1104, 0x1105, 0x1106, 0x1107, 0x1108,
    0x1109, 0x110A, 0x110B, 0x110C, 0x110D, 0x110E, 0x110F, 0x1110, 0x1111, 0x1112,
};
inline constexpr std::uint16_t iso_jung[30] = {
    0x0000, 0x0000, 0x1160, 0x1161, 0x1162, 0x1163, 0x1164, 0x1165, 0x0000, 0x0000,
    0x1166, 0x1167, 0x1168, 0x1169, 0x116A, 0x116B, 0x0000, 0x0000, 0x116C, 0x116D,
    0x116E, 0x116F, 0x1170, 0x1171, 0x0000, 0x0000, 0x1172, 0x1173, 0x1174, 0x1175,
};
inline constexpr std::uint16_t iso_jong[30] = {
    0x0000, 0x0000, 0x11A8, 0x11A9, 0x11AA, 0x11AB, 0x11AC, 0x11AD, 0x11AE, 0x11AF,
    0x11B0, 0x11B1, 0x11B2, 0x11B3, 0x11B4, 0x11B5, 0x11B6, 0x11B7, 0x0000, 0x11B8,
    0x11B9, 0x11BA, 0x11BB, 0x11BC, 0x11BD, 0x11BE, 0x11BF, 0x11C0, 0x11C1, 0x11C2,
};

inline unsigned tbj_cho(std::uint16_t t) { return (t >> 10) & 31; }
inline unsigned tbj_jung(std::uint16_t t) { return (t >> 5) & 31; }
inline unsigned tbj_jong(std::uint16_t t) { return t & 31; }

// Every jamo lies in U+1100..U+11FF; each field search is a lookup there,
// giving the first index whose entry equals the unit, as a scan would.
enum { JAMO_BASE = 0x1100, JAMO_COUNT = 0x100 };
using FieldIndex = std::array<std::uint8_t, JAMO_COUNT>;

template <int N>
constexpr FieldIndex field_index(const std::uint16_t (&table)[N]) {
  FieldIndex index{};
  for (int i = N - 1; i >= 0; i--)
    if (table[i] >= JAMO_BASE && table[i] < JAMO_BASE + JAMO_COUNT)
      index[table[i] - JAMO_BASE] = std::uint8_t(i);
  return index;
}

inline constexpr FieldIndex cho_index = field_index(iso_cho);
inline constexpr FieldIndex jung_index = field_index(iso_jung);
inline constexpr FieldIndex jong_index = field_index(iso_jong);

inline int field_lookup(const FieldIndex &index, std::uint16_t unit) {
  if (unit < JAMO_BASE || unit >= JAMO_BASE + JAMO_COUNT) return 0;
  return index[unit - JAMO_BASE];
}

inline int ind_cho(std::uint16_t unit) { return field_lookup(cho_index, unit); }
inline int ind_jung(std::uint16_t unit) { return field_lookup(jung_index, unit); }
inline int ind_jong(std::uint16_t unit) { return field_lookup(jong_index, unit); }

inline NJ tbj_to_nj(std::uint16_t t) {
  unsigned cho = tbj_cho(t), jung = tbj_jung(t), jong = tbj_jong(t);
  // A lone final is spelt with the final in the vowel's place.
  if (cho == 1 && jung == 2 && jong >= 2 && jong <= 29) return {INITIAL_FILLER, iso_jong[jong], 0xFFFF};
  NJ n;
  n.cho = cho < 21 ? iso_cho[cho] : 0x0000;
  n.jung = jung < 30 ? iso_jung[jung] : 0x0000;
  n.jong = jong == 1 ? 0xFFFF : jong < 30 ? iso_jong[jong] : 0x0000;
  return n;
}

inline std::uint16_t nj_to_tbj(NJ n) {
  unsigned jong = n.jong == 0xFFFF ? 1 : unsigned(ind_jong(n.jong));
  return std::uint16_t(0x8000 | (ind_cho(n.cho) & 31) << 10 | (ind_jung(n.jung) & 31) << 5 | jong);
}
