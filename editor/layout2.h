// The two-set old-Hangul layout, beside the three-set one of hanlib: the
// national two-set layout (consonants on the left hand, vowels on the right)
// with the archaic jamo on shifted keys. Its tables are made from public
// layout data by tools/mklayout2.py (layout2.inc). A consonant key gives an
// initial; assembly turns it into a final where one follows a vowel.
#pragma once
#include <cstdint>

enum { LAYOUT_TWO = 2, LAYOUT_THREE = 3 };  // the layouts by their number of sets

// The jamo of a key on the two-set layout and its class (0 initial, 1
// vowel), or -1 for a key without one: digits, punctuation and the two
// tone-mark keys, whose shifted letters repeat the unshifted vowel.
int get_han_code2(int key, int *cls);
int find_pair2(int first, int second);  // composite of two jamo of one class, or -1
int final_of2(int initial);             // the final of the same letter, or -1
