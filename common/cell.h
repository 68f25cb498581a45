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

// The 1993 edition of ISO/IEC 10646 put its Hangul syllables at
// U+3400..U+4DFE (convert/iso_c.h has the syllable of each; U+4DFF is an
// empty cell). A document keeps such a unit as it stands; the editor draws
// it as its syllable.
inline constexpr uint16_t OLD_SYLLABLE_FIRST = 0x3400, OLD_SYLLABLE_LAST = 0x4DFE;
constexpr bool is_old_syllable(uint16_t u) { return u >= OLD_SYLLABLE_FIRST && u <= OLD_SYLLABLE_LAST; }

// A unit that is a whole cell two columns wide. Every kind of wide cell is
// named here, so the cursor, the painters and the printer treat them alike.
constexpr bool is_wide_unit(uint16_t u) { return is_hanja(u) || is_old_syllable(u); }

// Whether a unit of class `cls` goes on a cluster of which `held` units are
// read: an initial starts one, a vowel follows the initial, a final closes
// it. A reader that takes units one at a time keeps `held` itself.
constexpr bool cluster_takes(int held, int cls) {
  return (held == 0 && cls == JAMO_INITIAL) || (held == 1 && cls == JAMO_VOWEL) ||
         (held == 2 && cls == JAMO_FINAL);
}

// Units of the cluster starting at u: 2 or 3, or 0 when u starts none.
constexpr int cluster_length(const uint16_t *u) {
  if (!cluster_takes(0, jamo_class(u[0])) || !cluster_takes(1, jamo_class(u[1]))) return 0;
  return cluster_takes(2, jamo_class(u[2])) ? 3 : 2;
}

// Units and columns of the cell starting at u.
constexpr int cell_units(const uint16_t *u) {
  int n = cluster_length(u);
  return n ? n : 1;
}
constexpr int cell_columns(const uint16_t *u) { return cluster_length(u) || is_wide_unit(u[0]) ? 2 : 1; }

// Units of the cell that ends just before u, where `before` units precede u.
constexpr int cell_units_before(const uint16_t *u, int before) {
  if (before >= 3 && cluster_length(u - 3) == 3) return 3;
  if (before >= 2 && cluster_length(u - 2) == 2) return 2;
  return 1;
}

// How far u lies inside a cluster that starts before it: 1 (its vowel), 2
// (its final), or 0 when u starts a cell. Reads at most two units before u,
// and one only when u is a vowel or a final.
constexpr int units_into_cluster(const uint16_t *u) {
  for (int k = 1; k <= 2; k++) {
    int held = k;  // u would be the cluster's unit `k`; the units before it must lead up to it
    while (held >= 0 && cluster_takes(held, jamo_class(u[held - k]))) held--;
    if (held < 0) return k;
  }
  return 0;
}
