// Cells: how a document's units group into what the screen shows, one rule
// for the editor, the printer and the tools. A syllable cluster is an
// initial, a vowel and an optional final (2 or 3 units); a wide unit is one
// unit drawn 24 pixels wide; every other unit, a jamo out of cluster order
// included, is one narrow cell of 12 pixels. A cluster and a wide unit take
// two 12-pixel columns, a narrow cell one. For text that breaks the cluster
// form the rule still never reads past a line end, since a line end is
// never a jamo.
#pragma once
#include <cstdint>

#include "jamo.h"

// Hanja: the unified ideographs and the compatibility ideographs, where the
// hanja of several readings live. U+3400..U+4DBF is not among them: in the
// editor's UCS-2 that area holds the 1993 complete syllables.
inline constexpr uint16_t HANJA_FIRST = 0x4E00, HANJA_LAST = 0x9FFF;
inline constexpr uint16_t HANJA_COMPAT_FIRST = 0xF900, HANJA_COMPAT_LAST = 0xFAFF;
inline constexpr int HANJA_GLYPHS =
    (HANJA_LAST - HANJA_FIRST + 1) + (HANJA_COMPAT_LAST - HANJA_COMPAT_FIRST + 1);

constexpr bool is_hanja(uint16_t u) {
  return (u >= HANJA_FIRST && u <= HANJA_LAST) || (u >= HANJA_COMPAT_FIRST && u <= HANJA_COMPAT_LAST);
}
// Glyph number of a hanja in the hanja fonts: the unified block, then the
// compatibility block.
constexpr int hanja_glyph(uint16_t u) {
  return u <= HANJA_LAST ? u - HANJA_FIRST : (HANJA_LAST - HANJA_FIRST + 1) + (u - HANJA_COMPAT_FIRST);
}
static_assert(HANJA_GLYPHS == 21504 && hanja_glyph(HANJA_COMPAT_LAST) == HANJA_GLYPHS - 1);

// A unit that is a whole cell two columns wide. Every kind of wide cell is
// named here, so the cursor, the painters and the printer treat them alike.
constexpr bool is_wide_unit(uint16_t u) { return is_hanja(u); }

// Units of the cluster starting at u: 2 or 3, or 0 when u starts none.
constexpr int cluster_length(const uint16_t *u) {
  if (jamo_class(u[0]) != JAMO_INITIAL || jamo_class(u[1]) != JAMO_VOWEL) return 0;
  return jamo_class(u[2]) == JAMO_FINAL ? 3 : 2;
}

// Units and columns of the cell starting at u.
constexpr int cell_units(const uint16_t *u) {
  int n = cluster_length(u);
  return n ? n : 1;
}
constexpr int cell_columns(const uint16_t *u) { return cluster_length(u) || is_wide_unit(u[0]) ? 2 : 1; }
