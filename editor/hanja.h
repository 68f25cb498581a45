// Hanja by conversion. F9 (or the 한자 key) after a syllable of modern jamo
// opens the candidate list of the hanja read so, with their meanings;
// after a hanja, the list of its readings, to turn it back into Hangul;
// with a selection of 2..MAX_WORD syllables, the hanja words read so.
// The list is a pop-up with a saved background: the arrows and PgUp/PgDn
// move the highlight, 1-9 choose a row of the page, Enter the highlighted
// one, Esc leaves everything as it was. The table is hanja.dic
// (common/hanja_table.h), read at the first use.
#pragma once
#include <cstdint>

// The F9 command: 1 when the cell before the cursor was replaced, -1 when
// nothing changed: Esc, the bell when nothing before the cursor has a
// reading, or a message in the error box that says why.
int hanja_convert();

// The table, for the list and the tests. hanja_load is 1 when the table is
// in hand (read now or before), -1 when it is missing or damaged.
int hanja_load();
int hanja_entries();
int hanja_find_reading(uint16_t syllable, int *first);  // the entries of one reading: count, first entry
uint16_t hanja_entry_reading(int entry);
uint16_t hanja_entry_hanja(int entry);
const uint16_t *hanja_entry_meaning(int entry);  // ended by 0
// The hanja words read as the k syllables of `reading`: *count words of k
// hanja each, one after the other, or null (and 0) when there are none.
const uint16_t *hanja_find_word(const uint16_t *reading, int k, int *count);
// The precomposed syllable of the cluster of n units at u, or 0 when it has
// an archaic jamo or a filler (no hanja is read so).
uint16_t hanja_reading_of(const uint16_t *u, int n);

// Pops up the candidate list for `count` rows: row k shows labels[k] (hanja
// or precomposed syllables) and then meanings[k], each ended by 0. The
// chosen row, or -1 for Esc.
int hanja_choose(const uint16_t *const *labels, const uint16_t *const *meanings, int count);
