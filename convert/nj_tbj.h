// Johab codes (tbj) and syllables spelt as three conjoining jamo (NJ).
#pragma once
#include <cstdint>

// One syllable as jamo units; jong 0xFFFF means no final, 0x0000 a field
// value that carries no jamo.
struct NJ {
    std::uint16_t cho, jung, jong;
};

extern const std::uint16_t iso_cho[21];
extern const std::uint16_t iso_jung[30];
extern const std::uint16_t iso_jong[30];

inline unsigned tbj_cho(std::uint16_t t) { return (t >> 10) & 31; }
inline unsigned tbj_jung(std::uint16_t t) { return (t >> 5) & 31; }
inline unsigned tbj_jong(std::uint16_t t) { return t & 31; }

NJ tbj_to_nj(std::uint16_t t);
std::uint16_t nj_to_tbj(NJ n);
int ind_cho(std::uint16_t unit);
int ind_jung(std::uint16_t unit);
int ind_jong(std::uint16_t unit);
