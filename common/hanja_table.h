// The hanja table, hanja.dic, as mkhanja writes it and the editor reads it:
// big-endian 16-bit units throughout, no padding; every count is two units,
// the high one first.
//   units 0..7  the counts: entries N, text units T, word groups G, group
//               units U
//   then N entries of ENTRY_UNITS units: the reading (a precomposed
//               syllable U+AC00..U+D7A3), the hanja, and where its meaning
//               starts in the text (two units, high first)
//   then T text units: the meanings, each ended by a 0 unit
//   then G group offsets (two units each) into the U group units that
//               follow: a group is the words of one reading, k (2..MAX_WORD),
//               the reading's k syllables, m (1 or more), then m words of k
//               hanja
// Entries are sorted by reading, groups by k and then reading; the entries
// and words of one reading keep the order of the source, which lists the
// commonest first.
#pragma once
#include <cstddef>
#include <cstdint>

namespace hanja_table {

inline constexpr size_t HEADER_UNITS = 8, ENTRY_UNITS = 4;
inline constexpr int MAX_WORD = 4;  // syllables of the longest word kept
inline constexpr size_t READING = 0, HANJA = 1, MEANING_HIGH = 2, MEANING_LOW = 3;
// No table this big is made; a larger file is refused as damaged.
inline constexpr size_t MAX_ENTRIES = 100000, MAX_TEXT_UNITS = 2000000;
inline constexpr size_t MAX_GROUPS = 1000000, MAX_GROUP_UNITS = 8000000;

}  // namespace hanja_table
