// Find and replace: Ctrl+F asks for a text and selects its next match,
// Ctrl+G finds the same text again, Ctrl+R replaces matches one by one or
// all at once. The text is typed on a one-line prompt that assembles old
// Hangul syllables as the editor does and takes English after the toggle
// chord. Matching is by whole cells: a syllable matches only a whole
// cluster, never part of a longer one; the tone marks after a cluster
// belong to it, and the prompt can be told to ignore them.
//
// Results: 1 done, -1 nothing done.
#pragma once
#include <cstdint>

int find_command(int key);  // 1 when key was one of find's keys
// The next match of units[0 .. n) at or after `from`, wrapping to the
// document's start; its start, and its end in *end, or -1 for none.
int find_match(const uint16_t *units, int n, int from, int ignore_tones, int *end);
void find_reset_state();
