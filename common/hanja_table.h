// The hanja table, hanja.dic, as mkhanja writes it and the editor reads it:
// big-endian 16-bit units throughout, no padding.
//   units 0..1  the number of entries N (high unit first)
//   units 2..3  the number of text units T
//   then N entries of ENTRY_UNITS units: the reading (a precomposed
//               syllable U+AC00..U+D7A3), the hanja, and where its meaning
//               starts in the text (two units, high first)
//   then T text units: the meanings, each ended by a 0 unit
// Entries are sorted by reading; the entries of one reading keep the order
// of the source, which lists the commonest hanja first.
#pragma once
#include <cstddef>
#include <cstdint>

namespace hanja_table {

inline constexpr size_t HEADER_UNITS = 4, ENTRY_UNITS = 4;
inline constexpr size_t READING = 0, HANJA = 1, MEANING_HIGH = 2, MEANING_LOW = 3;
// No table this big is made; a larger file is refused as damaged.
inline constexpr size_t MAX_ENTRIES = 100000, MAX_TEXT_UNITS = 2000000;

}  // namespace hanja_table
