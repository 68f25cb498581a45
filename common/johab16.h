// How a johab code becomes a 16-dot image: the piece each field value
// paints and the variant set each piece is taken from, chosen by the other
// jamo of the character. The editor's painter, the font tool and the
// previewer all choose through this one function.
#pragma once
#include <cstdint>

#include "font_layout.h"
#include "johab.h"

namespace johab16 {

// Piece number of each 5-bit field value (0: nothing painted), for the
// initial, vowel and final field.
inline constexpr uint8_t piece_table[3][32] = {
    {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
    {0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11, 0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21},
    {0,  0,  1,  2, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
     14, 15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
};

// By vowel piece 0..21 (none, ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ).
inline constexpr uint8_t final_set_of[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0,
                                             2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
inline constexpr uint8_t initial_set_plain[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3,
                                                  3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
inline constexpr uint8_t initial_set_final[22] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                                  7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};

inline constexpr int initial_sets = font::HF1_SETS, initial_pieces = font::HF1_PIECES;
inline constexpr int vowel_sets = font::HF2_SETS, vowel_pieces = font::HF2_PIECES;
inline constexpr int final_sets = font::HF3_SETS, final_pieces = font::HF3_PIECES;
static_assert(vowel_pieces == sizeof final_set_of && final_pieces == 28 && initial_pieces == 20);

struct Choice {
  int initial_set, initial;  // piece 0 means none
  int vowel_set, vowel;
  int final_set, final;
};

// Splits a johab code into its pieces and variant sets. A vowelless
// character with a final (no modern syllable) takes sets 0 and 5.
constexpr Choice choose(uint8_t b1, uint8_t b2) {
  Choice ch{};
  ch.initial = piece_table[0][johab::initial_of(b1)];
  ch.vowel = piece_table[1][johab::vowel_of(b1, b2)];
  ch.final = piece_table[2][johab::final_of(b2)];
  bool has_final = ch.final != 0;
  ch.final_set = final_set_of[ch.vowel];
  bool k_like = ch.initial == 1 || ch.initial == 16;  // ㄱ ㅋ
  ch.vowel_set = (k_like ? 0 : 1) + (has_final ? 2 : 0);
  ch.initial_set = has_final ? initial_set_final[ch.vowel] : initial_set_plain[ch.vowel];
  return ch;
}

// The 16-dot image of a johab code from the bytes of han16.fnt: the pieces
// it chooses, or'ed (piece 0 of a set paints nothing).
inline void compose(const uint8_t *han16, uint16_t code, uint8_t out[font::HAN16_BYTES]) {
  Choice ch = choose(uint8_t(code >> 8), uint8_t(code));
  const size_t at[3] = {font::HF1_AT + font::hf1_piece(ch.initial_set, ch.initial),
                        font::HF2_AT + font::hf2_piece(ch.vowel_set, ch.vowel),
                        font::HF3_AT + font::hf3_piece(ch.final_set, ch.final)};
  const int piece[3] = {ch.initial, ch.vowel, ch.final};
  for (size_t i = 0; i < font::HAN16_BYTES; i++) out[i] = 0;
  for (int k = 0; k < 3; k++)
    if (piece[k])
      for (size_t i = 0; i < font::HAN16_BYTES; i++) out[i] |= han16[at[k] + i];
}

}  // namespace johab16
