// What the parts of mkfont share: the bitmap of a glyph under construction,
// the source fonts opened through FreeType and read from Unifont's hex file,
// and one maker per data file, each returning the file's bytes.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern bool verbose;  // -v: print checks on what is made

// A glyph under construction: rows of pixels, the leftmost in bit w-1.
struct Bitmap {
  int w = 0, h = 0;
  std::vector<uint32_t> row;
  Bitmap() = default;
  Bitmap(int width, int height) : w(width), h(height), row(height, 0) {}
  bool get(int x, int y) const { return x >= 0 && x < w && y >= 0 && y < h && (row[y] >> (w - 1 - x)) & 1; }
  void set(int x, int y) {
    if (x >= 0 && x < w && y >= 0 && y < h) row[y] |= 1u << (w - 1 - x);
  }
};

// Appends a bitmap in the files' layout: whole bytes a row, MSB leftmost.
void put_bitmap(std::vector<uint8_t> &out, const Bitmap &b);
int popcount(const Bitmap &b);

// Opens the face of that family in a font file (any face when null); ends
// the run when there is none.
FT_Face open_face(FT_Library library, const std::string &path, const char *family);

// Renders one glyph without anti-aliasing with the pen at (pen_x,
// baseline). A glyph drawn at a reduced size is emboldened by `bold` 64ths
// of a pixel across and down, to keep the weight of its full-size strokes.
// Returns false when the font lacks the glyph.
bool render_index(FT_Face face, FT_UInt index, Bitmap &b, int pen_x, int baseline, int bold_x = 0,
                  int bold_y = 0);
bool render(FT_Face face, unsigned cp, Bitmap &b, int pen_x, int baseline, int bold_x = 0, int bold_y = 0);

// Unifont's ASCII, Hangul syllable and hanja glyphs, by code point.
extern std::map<unsigned, Bitmap> unifont;
void load_unifont(const std::string &path);

// Where a 24x24 glyph rendered from Noto stands: the pen's column and the
// baseline's row.
inline constexpr int han_pen_x = 1, han_baseline = 21;

std::vector<uint8_t> make_han24(FT_Face noto);
std::vector<uint8_t> make_eng24(FT_Face terminus, FT_Face noto);
std::vector<uint8_t> make_han16();
std::vector<uint8_t> make_eng16();
std::vector<uint8_t> make_head(FT_Face noto_bold);
std::vector<uint8_t> make_hanja24(FT_Face noto);
std::vector<uint8_t> make_hanja16();
