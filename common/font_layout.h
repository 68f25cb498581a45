// The font files' layout: which glyph stores each file holds, in order, and
// how big they are. The files have no header; a store is its glyphs end to
// end, a glyph its rows top first, each row whole bytes, the leftmost pixel
// in the top bit.
//   han24-2.fnt  sic, spc, sfc: one 24x24 glyph per conjoining jamo
//   eng24.fnt    eng: 12x24 glyphs for the units 0..255 and two tone marks
//   han16.fnt    HF1, HF2, HF3: 16x16 johab pieces in variant sets
//   eng16.fnt    EF: 8x16 glyphs for the bytes 0..255
//   head.img     the title: four 24x24 glyphs
//   hanja24.fnt  hanja24: one 24x24 glyph per hanja, in hanja_glyph order
//   hanja16.fnt  hanja16: one 16x16 glyph per hanja, in the same order
#pragma once
#include <cstddef>

#include <cstdint>

#include "cell.h"
#include "document.h"
#include "jamo.h"

namespace font {

inline constexpr size_t CLUSTER_BYTES = 24 * 3, NARROW_BYTES = 24 * 2;
inline constexpr size_t HAN16_BYTES = 16 * 2, ASC16_BYTES = 16 * 1;

// han24-2.fnt: glyph k of a store is the jamo FIRST + k of its class.
inline constexpr size_t SIC_GLYPHS = VOWEL_FIRST - INITIAL_FIRST;
inline constexpr size_t SPC_GLYPHS = FINAL_FIRST - VOWEL_FIRST;  // U+11A3..U+11A7 are blank
inline constexpr size_t SFC_GLYPHS = FINAL_LAST + 1 - FINAL_FIRST;
inline constexpr size_t SIC_SIZE = SIC_GLYPHS * CLUSTER_BYTES, SPC_SIZE = SPC_GLYPHS * CLUSTER_BYTES,
                        SFC_SIZE = SFC_GLYPHS * CLUSTER_BYTES;
inline constexpr size_t SIC_AT = 0, SPC_AT = SIC_AT + SIC_SIZE, SFC_AT = SPC_AT + SPC_SIZE;
inline constexpr size_t HAN24_SIZE = SFC_AT + SFC_SIZE;
static_assert(SIC_GLYPHS == 96 && SPC_GLYPHS == 72 && SFC_GLYPHS == 83);
static_assert(SPC_AT == 6912 && SFC_AT == 12096 && HAN24_SIZE == 18072);

// Offset in han24-2.fnt of the glyph of a jamo U+1100..U+11FA.
constexpr size_t jamo_at(unsigned cp) {
  return cp < VOWEL_FIRST   ? SIC_AT + CLUSTER_BYTES * (cp - INITIAL_FIRST)
         : cp < FINAL_FIRST ? SPC_AT + CLUSTER_BYTES * (cp - VOWEL_FIRST)
                            : SFC_AT + CLUSTER_BYTES * (cp - FINAL_FIRST);
}

// eng24.fnt: glyph n for the unit n, then the tone marks U+302E, U+302F.
inline constexpr size_t ENG_GLYPHS = 258, ENG_TONE_MARK = 256;
inline constexpr size_t ENG_SIZE = ENG_GLYPHS * NARROW_BYTES, ENG24_SIZE = ENG_SIZE;
static_assert(ENG24_SIZE == 12384);

// The glyph of eng24.fnt for a unit, or -1 when it has none.
constexpr int eng_glyph(unsigned unit) {
  if (unit < 256) return int(unit);
  if (unit == TONE_MARK_1) return int(ENG_TONE_MARK);
  if (unit == TONE_MARK_2) return int(ENG_TONE_MARK) + 1;
  return -1;
}

// han16.fnt: sets of pieces; piece 0 of every set is never painted.
inline constexpr int HF1_SETS = 8, HF1_PIECES = 20;  // initials
inline constexpr int HF2_SETS = 4, HF2_PIECES = 22;  // vowels
inline constexpr int HF3_SETS = 4, HF3_PIECES = 28;  // finals
inline constexpr size_t HF1_SET_BYTES = HF1_PIECES * HAN16_BYTES, HF2_SET_BYTES = HF2_PIECES * HAN16_BYTES,
                        HF3_SET_BYTES = HF3_PIECES * HAN16_BYTES;
inline constexpr size_t HF1_SIZE = HF1_SETS * HF1_SET_BYTES, HF2_SIZE = HF2_SETS * HF2_SET_BYTES,
                        HF3_SIZE = HF3_SETS * HF3_SET_BYTES;
inline constexpr size_t HF1_AT = 0, HF2_AT = HF1_AT + HF1_SIZE, HF3_AT = HF2_AT + HF2_SIZE;
inline constexpr size_t HAN16_SIZE = HF3_AT + HF3_SIZE;
static_assert(HF1_SET_BYTES == 640 && HF2_SET_BYTES == 704 && HF3_SET_BYTES == 896);
static_assert(HF2_AT == 5120 && HF3_AT == 7936 && HAN16_SIZE == 11520);

// Offset of a piece within its store (add HFn_AT for the file).
constexpr size_t hf1_piece(int set, int piece) { return HF1_SET_BYTES * set + HAN16_BYTES * piece; }
constexpr size_t hf2_piece(int set, int piece) { return HF2_SET_BYTES * set + HAN16_BYTES * piece; }
constexpr size_t hf3_piece(int set, int piece) { return HF3_SET_BYTES * set + HAN16_BYTES * piece; }

// eng16.fnt and head.img.
inline constexpr size_t EF_GLYPHS = 256, EF_SIZE = EF_GLYPHS * ASC16_BYTES, ENG16_SIZE = EF_SIZE;
inline constexpr size_t HEAD_GLYPHS = 4, HEAD_SIZE = HEAD_GLYPHS * CLUSTER_BYTES;
static_assert(ENG16_SIZE == 4096 && HEAD_SIZE == 288);

// hanja24.fnt and hanja16.fnt: glyph hanja_glyph(u) for the hanja u.
inline constexpr size_t HANJA24_SIZE = HANJA_GLYPHS * CLUSTER_BYTES,
                        HANJA16_SIZE = HANJA_GLYPHS * HAN16_BYTES;
static_assert(HANJA24_SIZE == 1548288 && HANJA16_SIZE == 688128);

// A jamo out of cluster order fills a narrow cell: the square glyph of its
// cluster (`size` dots a side), squeezed to half width into `narrow`.
inline void squeeze_to_narrow(const uint8_t *square, int size, uint8_t *narrow) {
  int in_row = (size + 7) / 8, out_row = (size / 2 + 7) / 8;
  for (int i = 0; i < size * out_row; i++) narrow[i] = 0;
  for (int row = 0; row < size; row++)
    for (int col = 0; col < size; col++)
      if (square[row * in_row + col / 8] & (0x80 >> (col % 8)))
        narrow[row * out_row + col / 16] |= uint8_t(0x80 >> (col / 2 % 8));
}

}  // namespace font
