// The 16-dot composition rules shared by the font tool and the previewer:
// which piece and which variant set each field of a johab code takes.
#pragma once
#include <cstdint>

namespace johab16 {

// Piece number of each 5-bit field value (0: nothing painted).
inline constexpr uint8_t initial_piece[32] = {0,  0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                              10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
inline constexpr uint8_t vowel_piece[32] = {0,  0, 0, 1,  2,  3,  4,  5,  0,  0, 6, 7,  8,  9,  10,
                                            11, 0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21};
inline constexpr uint8_t final_piece[32] = {0,  0,  1,  2, 3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                            14, 15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

// By vowel piece 0..21 (ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ).
inline constexpr uint8_t final_set_of[22] = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0,
                                             2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
inline constexpr uint8_t initial_set_plain[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3,
                                                  3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
inline constexpr uint8_t initial_set_final[22] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7,
                                                  7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};

inline constexpr int initial_sets = 8, initial_pieces = 20;
inline constexpr int vowel_sets = 4, vowel_pieces = 22;
inline constexpr int final_sets = 4, final_pieces = 28;

struct Choice {
  int initial_set, initial;  // piece 0 means none
  int vowel_set, vowel;
  int final_set, final;
};

// Splits a johab code into its pieces and variant sets. A vowelless
// character with a final (no modern syllable) takes sets 0 and 5.
inline Choice choose(uint8_t b1, uint8_t b2) {
  Choice ch{};
  ch.initial = initial_piece[(b1 >> 2) & 31];
  ch.vowel = vowel_piece[((b1 & 3) << 3) | (b2 >> 5)];
  ch.final = final_piece[b2 & 31];
  bool has_final = ch.final != 0;
  ch.final_set = final_set_of[ch.vowel];
  bool k_like = ch.initial == 1 || ch.initial == 16;  // ㄱ ㅋ
  ch.vowel_set = (k_like ? 0 : 1) + (has_final ? 2 : 0);
  ch.initial_set = has_final ? initial_set_final[ch.vowel] : initial_set_plain[ch.vowel];
  return ch;
}

}  // namespace johab16
