// eng16.fnt, 8x16 ASCII from GNU Unifont, and head.img, the title word
// 새김누리 from Noto Sans CJK KR Bold.
#include "mkfont.h"

std::vector<uint8_t> make_eng16() {
  std::vector<uint8_t> out;
  for (unsigned n = 0; n < 256; n++) {
    Bitmap b(8, 16);
    if (n > 0x20 && n < 0x7F) b = unifont.at(n);
    put_bitmap(out, b);
  }
  return out;
}

// ---------------------------------------------------------------- head.img
std::vector<uint8_t> make_head(FT_Face bold) {
  std::vector<uint8_t> out;
  for (unsigned cp : {0xC0C8u, 0xAE40u, 0xB204u, 0xB9ACu}) {  // 새 김 누 리
    Bitmap b(24, 24);
    render(bold, cp, b, han_pen_x, han_baseline);
    put_bitmap(out, b);
  }
  return out;
}
