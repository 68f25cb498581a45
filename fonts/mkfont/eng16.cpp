// eng16.fnt: 8x16 ASCII from GNU Unifont; the other bytes stay blank.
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
