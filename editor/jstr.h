// Screen texts are johab bytes. The sources keep them as readable UTF-8 and
// this converts them while compiling: "[옛한글]"_j is the johab string.
// Modern syllables and compatibility jamo convert algorithmically; any other
// non-ASCII character is a compile-time error.
#pragma once
#include <cstddef>

#include "johab.h"

namespace jstr {

// Compatibility consonants U+3131..U+314E: as an initial field (0 = only a final exists)
// and as a final index 1..27 (0 = only an initial exists).
constexpr int compat_initial[30] = {2, 3, 0, 4,  0, 0,  5,  6,  7,  0,  0,  0,  0,  0,  0,
                                    0, 8, 9, 10, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr int compat_final[30] = {1,  2,  3,  4, 5,  6,  7,  0,  8,  9, 10, 11, 12, 13, 14,
                                  15, 16, 17, 0, 18, 19, 20, 21, 22, 0, 23, 24, 25, 26, 27};

constexpr unsigned johab_of(unsigned cp) {
  using namespace johab;
  if (is_syllable(cp)) return of_syllable(cp);
  if (cp >= 0x3131 && cp <= 0x314E) {
    int i = compat_initial[cp - 0x3131];
    if (i) return code(i, VOWEL_FILL, FINAL_NONE);
    return code(INITIAL_FILL, VOWEL_FILL, final_field(compat_final[cp - 0x3131]));
  }
  if (cp >= 0x314F && cp <= 0x3163) return code(INITIAL_FILL, vowel_field[cp - 0x314F], FINAL_NONE);
  throw "no johab code for this character";
}

template <std::size_t N>
struct Text {
  char s[N] = {};
  constexpr Text(const char (&u)[N]) {
    std::size_t i = 0, o = 0;
    while (i < N && u[i]) {
      unsigned char c = (unsigned char)u[i];
      if (c < 0x80) {
        s[o++] = (char)c;
        i++;
        continue;
      }
      unsigned cp = 0;
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      cp = c & (0x3F >> extra);
      for (int k = 1; k <= extra; k++) cp = cp << 6 | ((unsigned char)u[i + k] & 0x3F);
      i += 1 + extra;
      unsigned j = johab_of(cp);
      s[o++] = (char)(j >> 8);
      s[o++] = (char)(j & 0xFF);
    }
  }
};

}  // namespace jstr

template <jstr::Text T>
constexpr const char *operator""_j() {
  return T.s;
}
