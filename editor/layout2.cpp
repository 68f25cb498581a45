// The two-set old-Hangul layout's tables and their lookups.
#include "layout2.h"

#include "hanlib.h"

#include "layout2.inc"

// With two columns `second` is ignored and the match gives column 1; with three, both inputs must
// match.
template <size_t N, size_t M>
static int find_row(const uint16_t (&rows)[N][M], int first, int second) {
  for (const auto &r : rows)
    if (r[0] == first && (M == 2 || r[1] == second)) return r[M - 1];
  return -1;
}

int get_han_code2(int key, int *cls) {
  // Keys 33 to 126 index the table as 0 to 93; `cls` stays unwritten on -1.
  if (key <= 32 || key > 126 || tone_mark_of(key)) return -1;
  uint16_t j = layout2_keys[key - 33];
  if (!j) return -1;
  *cls = find_cjj(j);
  return j;
}

int find_pair2(int first, int second) { return find_row(layout2_pairs, first, second); }
int final_of2(int initial) { return find_row(layout2_finals, initial, 0); }
