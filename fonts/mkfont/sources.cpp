// The pieces every maker uses: bitmaps, FreeType rendering, Unifont.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cell.h"
#include "mkfont.h"

// Appends a bitmap in the files' layout: whole bytes a row, MSB leftmost.
void put_bitmap(std::vector<uint8_t> &out, const Bitmap &b) {
  int bytes = (b.w + 7) / 8;
  for (int y = 0; y < b.h; y++) {
    // Padding goes on the right: a 12-pixel row takes 2 bytes and shifts left by 4, so its
    // leftmost pixel lands in bit 15.
    uint32_t bits = b.row[y] << (bytes * 8 - b.w);
    for (int i = bytes - 1; i >= 0; i--) out.push_back(uint8_t(bits >> (8 * i)));
  }
}

int popcount(const Bitmap &b) {
  int n = 0;
  for (uint32_t r : b.row) n += __builtin_popcount(r);
  return n;
}

// ---------------------------------------------------------------- FreeType
FT_Face open_face(FT_Library library, const std::string &path, const char *family) {
  // A font file may hold several faces; the index climbs until FreeType refuses one, so a missing
  // file and a missing family both end at the message below.
  for (int i = 0;; i++) {
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), i, &face)) break;
    if (!family || std::strcmp(face->family_name, family) == 0) return face;
    FT_Done_Face(face);
  }
  std::fprintf(stderr, "mkfont: cannot open %s%s%s\n", path.c_str(), family ? " face " : "",
               family ? family : "");
  std::exit(1);
}

bool render_index(FT_Face face, FT_UInt index, Bitmap &b, int pen_x, int baseline, int bold_x, int bold_y) {
  // Index 0 is what FT_Get_Char_Index gives for a character the font does not map.
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO)) return false;
  FT_GlyphSlot g = face->glyph;
  if (g->format == FT_GLYPH_FORMAT_OUTLINE && (bold_x || bold_y)) {
    FT_Outline_EmboldenXY(&g->outline, bold_x, bold_y);
    // Emboldening grows the outline right and up from its origin; moving it back by half keeps the
    // glyph centred where it was.
    FT_Outline_Translate(&g->outline, -bold_x / 2, -bold_y / 2);
  }
  if (FT_Render_Glyph(g, FT_RENDER_MODE_MONO)) return false;
  const FT_Bitmap &bm = g->bitmap;
  // bitmap_top counts up from the baseline while rows count down: with baseline 21 and top 18, the
  // first row lands on y = 3. Pixels outside b are dropped by set.
  for (unsigned r = 0; r < bm.rows; r++)
    for (unsigned c = 0; c < bm.width; c++)
      if ((bm.buffer[r * bm.pitch + c / 8] >> (7 - c % 8)) & 1)
        b.set(pen_x + g->bitmap_left + int(c), baseline - g->bitmap_top + int(r));
  return true;
}

bool render(FT_Face face, unsigned cp, Bitmap &b, int pen_x, int baseline, int bold_x, int bold_y) {
  return render_index(face, FT_Get_Char_Index(face, cp), b, pen_x, baseline, bold_x, bold_y);
}

// ---------------------------------------------------------------- Unifont
std::map<unsigned, Bitmap> unifont;

void load_unifont(const std::string &unifont_path) {
  FILE *f = std::fopen(unifont_path.c_str(), "r");
  if (!f) {
    std::fprintf(stderr, "mkfont: cannot open %s\n", unifont_path.c_str());
    std::exit(1);
  }
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    unsigned cp;
    char hex[130];
    if (std::sscanf(line, "%x:%129s", &cp, hex) != 2) continue;
    // The 0xFFFF bound comes before the cast, which would otherwise turn 0x14E00 into 0x4E00.
    bool wanted = cp < 0x80 || (cp >= 0xAC00 && cp <= 0xD7A3) || (cp <= 0xFFFF && is_hanja(uint16_t(cp)));
    size_t len = std::strlen(hex);
    if (!wanted || (len != 32 && len != 64)) continue;
    // Sixteen rows of 2 hex digits make 32, of 4 make 64.
    int w = len == 32 ? 8 : 16, digits = w / 4;
    Bitmap b(w, 16);
    // Each row's digits are copied out because strtoul would read on into the following rows.
    for (int y = 0; y < 16; y++)
      b.row[y] = std::strtoul(std::string(hex + y * digits, digits).c_str(), nullptr, 16);
    unifont[cp] = b;
  }
  std::fclose(f);
  if (unifont.size() < 11172 + 95) {
    std::fprintf(stderr, "mkfont: %s lacks the ASCII or Hangul syllable glyphs\n", unifont_path.c_str());
    std::exit(1);
  }
}
