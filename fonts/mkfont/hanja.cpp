// hanja24.fnt and hanja16.fnt: one glyph per hanja (font::HANJA_GLYPHS, in
// hanja_glyph order), 24x24 from Noto Sans CJK KR, whose KR face holds the
// Korean forms, and 16x16 from GNU Unifont for the candidate list.
#include <algorithm>
#include <cstdio>

#include "cell.h"
#include "font_layout.h"
#include "mkfont.h"

// The ideographs stand in the rows and columns the syllables use (1..20,
// 1..22), so that hanja and Hangul share one line and the cursor's row
// stays free. Noto's ideographic em box, drawn at 20 pixels on a fixed
// baseline and pen, fills rows 1..20 and is centred on columns 1..22; the
// few glyphs that reach past it are moved back in whole rather than cut.
static const int hanja_pixels = 20, hanja_baseline = 19, hanja_pen = 2;
static const int top = 1, bottom = 20, left = 1, right = 22;

static unsigned code_point(int glyph) {
  int unified = HANJA_LAST - HANJA_FIRST + 1;
  return glyph < unified ? HANJA_FIRST + glyph : HANJA_COMPAT_FIRST + (glyph - unified);
}

static Bitmap fitted(const Bitmap &b) {
  int y0 = b.h, y1 = -1, x0 = b.w, x1 = -1;
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++)
      if (b.get(x, y)) y0 = std::min(y0, y), y1 = std::max(y1, y), x0 = std::min(x0, x), x1 = std::max(x1, x);
  if (y1 < 0) return b;
  int dy = y0 < top ? top - y0 : y1 > bottom ? bottom - y1 : 0;
  int dx = x0 < left ? left - x0 : x1 > right ? right - x1 : 0;
  Bitmap out(b.w, b.h);
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++)
      if (b.get(x, y)) out.set(x + dx, y + dy);
  return out;
}

std::vector<uint8_t> make_hanja24(FT_Face noto) {
  FT_Set_Pixel_Sizes(noto, 0, hanja_pixels);
  std::vector<uint8_t> out;
  int missing = 0, moved = 0;
  for (int g = 0; g < HANJA_GLYPHS; g++) {
    Bitmap b(24, 24);
    if (!render(noto, code_point(g), b, hanja_pen, hanja_baseline)) missing++;
    Bitmap f = fitted(b);
    moved += f.row != b.row;
    put_bitmap(out, f);
  }
  FT_Set_Pixel_Sizes(noto, 0, 24);
  if (verbose)
    std::printf("hanja24: %d glyphs, %d not in Noto (blank), %d moved in\n", HANJA_GLYPHS, missing, moved);
  return out;
}

std::vector<uint8_t> make_hanja16() {
  std::vector<uint8_t> out;
  int missing = 0;
  for (int g = 0; g < HANJA_GLYPHS; g++) {
    auto it = unifont.find(code_point(g));
    Bitmap b(16, 16);
    if (it != unifont.end() && it->second.w == 16)
      b = it->second;
    else
      missing++;
    put_bitmap(out, b);
  }
  if (verbose) std::printf("hanja16: %d glyphs, %d not in Unifont (blank)\n", HANJA_GLYPHS, missing);
  return out;
}
