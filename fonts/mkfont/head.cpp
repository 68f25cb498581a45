// head.img: the title word 새김누리 from Noto Sans CJK KR Bold, one 24x24
// glyph a syllable.
#include "mkfont.h"

std::vector<uint8_t> make_head(FT_Face bold) {
  std::vector<uint8_t> out;
  for (unsigned cp : {0xC0C8u, 0xAE40u, 0xB204u, 0xB9ACu}) {  // 새 김 누 리
    Bitmap b(24, 24);
    render(bold, cp, b, han_pen_x, han_baseline);
    put_bitmap(out, b);
  }
  return out;
}
