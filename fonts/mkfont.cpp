// mkfont: makes rivo's five data files from freely licensed fonts that
// Debian packages (see fonts/README):
//   han24-2.fnt  one 24x24 glyph per conjoining jamo, from Noto Sans CJK KR
//   eng24.fnt    12x24 ASCII from Terminus Bold, plus marks of our own
//   han16.fnt    16x16 johab pieces, taken apart from GNU Unifont's syllables
//   eng16.fnt    8x16 ASCII from GNU Unifont
//   head.img     the title word 새김누리 from Noto Sans CJK KR Bold
// The output depends only on the source files, so runs are reproducible.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "johab16.h"

static std::string noto_path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
static std::string noto_bold_path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
static std::string terminus_path = "/usr/share/fonts/X11/misc/ter-u24b_unicode.pcf.gz";
static std::string unifont_path = "/usr/share/unifont/unifont.hex";
static std::string out_dir = ".";
static bool verbose = false;

static FT_Library library;

// ---------------------------------------------------------------- bitmaps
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
static void put_bitmap(std::vector<uint8_t> &out, const Bitmap &b) {
  int bytes = (b.w + 7) / 8;
  for (int y = 0; y < b.h; y++) {
    uint32_t bits = b.row[y] << (bytes * 8 - b.w);
    for (int i = bytes - 1; i >= 0; i--) out.push_back(uint8_t(bits >> (8 * i)));
  }
}

static int popcount(const Bitmap &b) {
  int n = 0;
  for (uint32_t r : b.row) n += __builtin_popcount(r);
  return n;
}

// ---------------------------------------------------------------- FreeType
static FT_Face open_face(const std::string &path, const char *family) {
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

// Renders one code point without anti-aliasing with the pen at (pen_x,
// baseline). A glyph drawn at a reduced size is emboldened by `bold` 64ths
// of a pixel across and down, to keep the weight of its full-size strokes.
// Returns false when the font lacks the glyph.
static bool render_index(FT_Face face, FT_UInt index, Bitmap &b, int pen_x, int baseline, int bold_x = 0,
                         int bold_y = 0) {
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO)) return false;
  FT_GlyphSlot g = face->glyph;
  if (g->format == FT_GLYPH_FORMAT_OUTLINE && (bold_x || bold_y)) {
    FT_Outline_EmboldenXY(&g->outline, bold_x, bold_y);
    FT_Outline_Translate(&g->outline, -bold_x / 2, -bold_y / 2);
  }
  if (FT_Render_Glyph(g, FT_RENDER_MODE_MONO)) return false;
  const FT_Bitmap &bm = g->bitmap;
  for (unsigned r = 0; r < bm.rows; r++)
    for (unsigned c = 0; c < bm.width; c++)
      if ((bm.buffer[r * bm.pitch + c / 8] >> (7 - c % 8)) & 1)
        b.set(pen_x + g->bitmap_left + int(c), baseline - g->bitmap_top + int(r));
  return true;
}

static bool render(FT_Face face, unsigned cp, Bitmap &b, int pen_x, int baseline, int bold_x = 0,
                   int bold_y = 0) {
  return render_index(face, FT_Get_Char_Index(face, cp), b, pen_x, baseline, bold_x, bold_y);
}

// ---------------------------------------------------------------- Unifont
static std::map<unsigned, Bitmap> unifont;

static void load_unifont() {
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
    bool wanted = cp < 0x80 || (cp >= 0xAC00 && cp <= 0xD7A3);
    size_t len = std::strlen(hex);
    if (!wanted || (len != 32 && len != 64)) continue;
    int w = len == 32 ? 8 : 16, digits = w / 4;
    Bitmap b(w, 16);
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

// ---------------------------------------------------------------- han24-2.fnt
// Noto's default glyphs for the conjoining jamo are drawn for a syllable
// with a final, but its initials stand top centre, where a vertical vowel
// would cross them. Every jamo is fitted into the band of its class, so
// that one glyph each overlaid on one origin composes any cluster:
// initial top left, vertical vowels right of it, horizontal ones below it,
// finals in the bottom band. Ink stays in rows 1..22: row 0 is cleared when
// the line above repaints, and row 23 is where the cursor's underline lands.
static const int han_pen_x = 1, han_baseline = 21;

struct Band {
  int x0, y0, x1, y1;
};
static const Band initial_band = {1, 1, 13, 9};
static const int bold_per_pixel = 12;  // 64ths of a pixel of weight for each pixel of size lost
static const Band vowel_band = {1, 1, 22, 14};
static const Band final_band = {2, 16, 21, 22};

static bool ink_box(const Bitmap &b, Band &box) {
  box = {b.w, b.h, -1, -1};
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++)
      if (b.get(x, y)) {
        box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
      }
  return box.x1 >= 0;
}

static Bitmap shifted(const Bitmap &b, int dx, int dy) {
  Bitmap out(b.w, b.h);
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++)
      if (b.get(x, y)) out.set(x + dx, y + dy);
  return out;
}

// Renders a jamo where Noto puts it, then, if it overflows its band,
// renders it again narrower or flatter and moves it just inside.
static Bitmap fitted(FT_Face face, unsigned cp, const Band &band) {
  Bitmap b(24, 24);
  Band ink;
  if (!render(face, cp, b, han_pen_x, han_baseline) || !ink_box(b, ink)) {
    std::fprintf(stderr, "mkfont: warning: no glyph for U+%04X\n", cp);
    return Bitmap(24, 24);
  }
  int bw = band.x1 - band.x0 + 1, bh = band.y1 - band.y0 + 1;
  int w = ink.x1 - ink.x0 + 1, h = ink.y1 - ink.y0 + 1;
  if (w > bw || h > bh) {
    int sx = w > bw ? 24 * bw / w : 24, sy = h > bh ? 24 * bh / h : 24;
    FT_Set_Pixel_Sizes(face, sx, sy);
    b = Bitmap(24, 24);
    render(face, cp, b, han_pen_x, han_baseline, (24 - sx) * bold_per_pixel, (24 - sy) * bold_per_pixel);
    FT_Set_Pixel_Sizes(face, 0, 24);
    ink_box(b, ink);
  }
  int dx = ink.x0 < band.x0 ? band.x0 - ink.x0 : ink.x1 > band.x1 ? band.x1 - ink.x1 : 0;
  int dy = ink.y0 < band.y0 ? band.y0 - ink.y0 : ink.y1 > band.y1 ? band.y1 - ink.y1 : 0;
  return shifted(b, dx, dy);
}

// Noto also holds a positional form of every jamo for each kind of
// syllable, chosen by its shaping rules. The forms for a syllable with a
// mixed vowel (ㅘ) and a final are the ones that fit together whatever the
// vowel: the initial small at the top left, the final in the bottom band.
// Archaic neighbours (ᄓ, ᇫ) keep the shaper from using a complete syllable.
struct Context {
  unsigned units[3];
  int slot;  // which of the three is the jamo itself
};

static Context context_of(unsigned cp) {
  if (cp < 0x1160) return {{cp, 0x116A, 0x11EB}, 0};
  if (cp < 0x11A8) return {{0x1113, cp, 0x11EB}, 1};
  return {{0x1113, 0x116A, cp}, 2};
}

// Where the shaper puts a jamo's positional form: its glyph and pen.
struct Placed {
  FT_UInt index;
  int pen_x, baseline;
};

static bool shaped(hb_font_t *font, unsigned cp, Placed &at) {
  Context cx = context_of(cp);
  hb_ft_font_changed(font);
  hb_buffer_t *buf = hb_buffer_create();
  hb_buffer_add_codepoints(buf, cx.units, 3, 0, 3);
  hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, HB_SCRIPT_HANGUL);
  hb_buffer_set_language(buf, hb_language_from_string("ko", -1));
  hb_shape(font, buf, nullptr, 0);
  unsigned n;
  hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buf, &n);
  hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buf, &n);
  bool ok = n == 3;
  if (ok) {
    int pen = 0;
    for (int i = 0; i < cx.slot; i++) pen += pos[i].x_advance;
    pen += pos[cx.slot].x_offset;
    at = {info[cx.slot].codepoint, han_pen_x + (pen + 32) / 64,
          han_baseline - (pos[cx.slot].y_offset + 32) / 64};
  }
  hb_buffer_destroy(buf);
  return ok;
}

// A final taller than the final band is drawn again flatter and set on
// row 22, centred where it stood. It is not emboldened: at this size that
// fills the counters of ㅇ and ㅎ.
static Bitmap flattened(FT_Face face, const Placed &at, const Bitmap &b, const Band &ink) {
  int h = ink.y1 - ink.y0 + 1, bh = final_band.y1 - final_band.y0 + 1;
  if (h <= bh) return shifted(b, 0, final_band.y1 - ink.y1);
  int sy = 24 * bh / h;
  Bitmap flat(24, 24);
  Band box;
  FT_Set_Pixel_Sizes(face, 24, sy);
  render_index(face, at.index, flat, at.pen_x, at.baseline);
  FT_Set_Pixel_Sizes(face, 0, 24);
  if (!ink_box(flat, box)) return b;
  return shifted(flat, (ink.x0 + ink.x1 - box.x0 - box.x1) / 2, final_band.y1 - box.y1);
}

// A vertical vowel drawn for a syllable with a final stops high; alone it
// would leave an empty band that reads as a final ㄴ. Its stems (three rows
// of ink ending on its last row, right of the initial) go on down to
// stem_bottom, one row clear of the final band.
static const int stem_bottom = final_band.y0 - 2;

static Bitmap with_long_stems(const Bitmap &b) {
  Band ink;
  if (!ink_box(b, ink) || ink.y1 >= stem_bottom) return b;
  Bitmap out = b;
  for (int x = initial_band.x1 + 1; x < 24; x++)
    if (b.get(x, ink.y1) && b.get(x, ink.y1 - 1) && b.get(x, ink.y1 - 2))
      for (int y = ink.y1 + 1; y <= stem_bottom; y++) out.set(x, y);
  return out;
}

// Noto's initial for a syllable with ㅘ and a final is narrow: it stood
// too far from a vertical vowel and off the middle of a horizontal one (ㄱ
// was read as ㅈ, ㅁ as ㄸ). One that ends short of the band's last column
// gets its middle column doubled.
static Bitmap widened(const Bitmap &b) {
  Band ink;
  if (!ink_box(b, ink) || ink.x1 >= initial_band.x1) return b;
  int mid = (ink.x0 + ink.x1) / 2;
  Bitmap out(b.w, b.h);
  for (int y = 0; y < b.h; y++)
    for (int x = 0; x < b.w; x++)
      if (b.get(x, y)) {
        if (x <= mid) out.set(x, y);
        if (x >= mid) out.set(x + 1, y);
      }
  return out;
}

// Jamo we draw ourselves, where Noto's small forms were misread or
// collided: ㄱ's short stem made it ㅈ, ㅂ's hair-thin left stem made it ㅌ,
// ㅔ's hair-thin stems made it ㅓ or ㅣ, ㅎ reached down into ㅜ, and the
// horizontal vowels' two-row stubs vanished (ㅗ read as ㅡ). The initials
// are as wide as the widened ones, and ㅔ ㅖ keep a column clear of them.
// The stubs are three rows, ㅗ and ㅛ sit lower and ㅜ and ㅠ higher than ㅡ,
// all clear of the initials above (rows 1..8) and the finals below (rows
// 16..22). ㅗ's stub stands under the middle of the initial, not of the bar:
// under the initial's right edge it was read as ㅡ or ㅜ.
struct Drawn {
  unsigned cp;
  int x, y;  // where the picture's top-left lands
  const char *rows[14];
};

static const Drawn drawn[] = {
    {0x1100,
     4,
     1,
     {"##########",  // ㄱ
      "........##", "........##", "........##", "........##", "........##", "........##", "........##"}},
    {0x1107,
     4,
     1,
     {"##......##",  // ㅂ
      "##......##", "##......##", "##########", "##......##", "##......##", "##......##", "##########"}},
    {0x1112,
     3,
     1,
     {"....###....",  // ㅎ
      "###########", "...........", "..#######..", ".##.....##.", ".##.....##.", ".##.....##.",
      "..#######.."}},
    {0x1166,
     14,
     1,
     {"...##...##",  // ㅔ
      "...##...##", "...##...##", "...##...##", "...##...##", ".####...##", ".####...##", "...##...##",
      "...##...##", "...##...##", "...##...##", "...##...##", "...##...##", "...##...##"}},
    {0x1168,
     14,
     1,
     {"...##...##",  // ㅖ
      "...##...##", "...##...##", ".####...##", ".####...##", "...##...##", "...##...##", "...##...##",
      ".####...##", ".####...##", "...##...##", "...##...##", "...##...##", "...##...##"}},
    {0x1169,
     2,
     10,
     {"......##............",  // ㅗ
      "......##............", "......##............", "####################", "####################"}},
    {0x116D,
     2,
     10,
     {".....##......##.....",  // ㅛ
      ".....##......##.....", ".....##......##.....", "####################", "####################"}},
    {0x116E,
     2,
     10,
     {"####################",  // ㅜ
      "####################", ".........##.........", ".........##.........", ".........##........."}},
    {0x1172,
     2,
     10,
     {"####################",  // ㅠ
      "####################", ".....##......##.....", ".....##......##.....", ".....##......##....."}},
};

static bool drawn_glyph(unsigned cp, Bitmap &b) {
  for (const Drawn &d : drawn) {
    if (d.cp != cp) continue;
    b = Bitmap(24, 24);
    for (int y = 0; y < 14 && d.rows[y]; y++)
      for (int x = 0; d.rows[y][x]; x++)
        if (d.rows[y][x] == '#') b.set(d.x + x, d.y + y);
    return true;
  }
  return false;
}

static Bitmap jamo24(FT_Face face, hb_font_t *font, unsigned cp) {
  bool blank = cp == 0x115F || cp == 0x1160 || cp == 0x11FA || (cp >= 0x11A3 && cp <= 0x11A7);
  if (blank) return Bitmap(24, 24);
  const Band &band = cp < 0x1160 ? initial_band : cp < 0x11A8 ? vowel_band : final_band;
  Bitmap b(24, 24);
  Band ink;
  Placed at;
  if (drawn_glyph(cp, b)) return b;
  if (!shaped(font, cp, at) || !render_index(face, at.index, b, at.pen_x, at.baseline) || !ink_box(b, ink))
    return fitted(face, cp, band);
  if (cp >= 0x11A8) return flattened(face, at, b, ink);
  // Keep within rows 1..22 by moving, never by cutting; initials go up to
  // row 1, clear of the stroke a horizontal vowel raises towards them.
  int dy = ink.y0 < 1 || cp < 0x1160 ? 1 - ink.y0 : ink.y1 > 22 ? 22 - ink.y1 : 0;
  b = shifted(b, 0, dy);
  return cp < 0x1160 ? widened(b) : with_long_stems(b);
}

static std::vector<uint8_t> make_han24(FT_Face face) {
  hb_font_t *font = hb_ft_font_create_referenced(face);
  std::vector<uint8_t> out;
  for (unsigned cp = 0x1100; cp <= 0x11FA; cp++) put_bitmap(out, jamo24(face, font, cp));
  hb_font_destroy(font);
  return out;
}

// ---------------------------------------------------------------- eng24.fnt
// Pictures of our own, '#' for ink, placed from the top row.
static const char *const line_end_mark[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "........##..",
    "........##..",
    "...#....##..",
    "..##....##..",
    ".#########..",
    "##########..",
    ".##.........",
    "..#.........",
};

static Bitmap picture(const char *const *rows, int n) {
  Bitmap b(12, 24);
  for (int y = 0; y < n; y++)
    for (int x = 0; rows[y][x]; x++)
      if (rows[y][x] == '#') b.set(x, y);
  return b;
}

// The cursor paints the underscore 4 pixels below its cell, so its stroke at
// row 19 lands on the cell's last row, just under every glyph's ink; it runs
// the full width so that two of them make one line under a syllable.
static const int underscore_row = 19;

static std::vector<uint8_t> make_eng24(FT_Face terminus, FT_Face noto) {
  std::vector<uint8_t> out;
  for (unsigned n = 0; n < 256; n++) {
    Bitmap b(12, 24);
    if (n == 13) {
      b = picture(line_end_mark, sizeof line_end_mark / sizeof *line_end_mark);
    } else if (n == 0x5F) {
      for (int x = 0; x < 12; x++) b.set(x, underscore_row);
    } else if (n > 0x20 && n < 0x7F) {
      render(terminus, n, b, 0, 19);
    }
    b.row[0] = b.row[23] = 0;
    put_bitmap(out, b);
  }
  // The tone marks stand at the left edge, the side where they are written
  // beside a syllable, at mid height.
  for (unsigned cp : {0x302Eu, 0x302Fu}) {
    Bitmap b(12, 24);
    render(noto, cp, b, 0, han_baseline);
    put_bitmap(out, b);
  }
  return out;
}

// ---------------------------------------------------------------- han16.fnt
// Unifont draws each syllable from positional jamo forms. We take every
// syllable apart into its initial, vowel and final ink, then each piece of a
// set is the pixel-wise majority of that jamo's ink over all the syllables
// which use that set: the closest single shape to all of them.
static const int n_initials = 19, n_vowels = 21, n_finals = 28;  // final 0: none

static const Bitmap &syllable16(int c, int v, int f) {
  return unifont.at(0xAC00 + (c * n_vowels + v) * n_finals + f);
}

static Bitmap majority(const std::vector<const Bitmap *> &inks) {
  Bitmap b(16, 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      size_t n = 0;
      for (const Bitmap *ink : inks) n += ink->get(x, y);
      if (2 * n > inks.size()) b.set(x, y);
    }
  return b;
}

struct Parts {
  Bitmap initial, vowel, final;
};
static std::vector<Parts> parts;  // by syllable index

static Parts &parts_of(int c, int v, int f) { return parts[(c * n_vowels + v) * n_finals + f]; }

static void take_syllables_apart() {
  parts.assign(n_initials * n_vowels * n_finals, Parts{});
  // Ink that every initial shares with a vowel and final is theirs, not the
  // initial's; ink that every final shares is the initial's and vowel's.
  for (int v = 0; v < n_vowels; v++)
    for (int f = 0; f < n_finals; f++) {
      Bitmap common(16, 16);
      for (int y = 0; y < 16; y++) common.row[y] = 0xFFFF;
      for (int c = 0; c < n_initials; c++)
        for (int y = 0; y < 16; y++) common.row[y] &= syllable16(c, v, f).row[y];
      for (int c = 0; c < n_initials; c++) {
        Parts &p = parts_of(c, v, f);
        p.initial = Bitmap(16, 16);
        for (int y = 0; y < 16; y++) p.initial.row[y] = syllable16(c, v, f).row[y] & ~common.row[y];
      }
    }
  for (int c = 0; c < n_initials; c++)
    for (int v = 0; v < n_vowels; v++) {
      Bitmap upper(16, 16);
      for (int y = 0; y < 16; y++) upper.row[y] = 0xFFFF;
      for (int f = 1; f < n_finals; f++)
        for (int y = 0; y < 16; y++) upper.row[y] &= syllable16(c, v, f).row[y];
      for (int f = 0; f < n_finals; f++) {
        Parts &p = parts_of(c, v, f);
        p.final = Bitmap(16, 16);
        p.vowel = Bitmap(16, 16);
        for (int y = 0; y < 16; y++) {
          uint32_t s = syllable16(c, v, f).row[y];
          if (f) p.final.row[y] = s & ~upper.row[y];
          p.vowel.row[y] = s & ~p.initial.row[y] & ~p.final.row[y];
        }
      }
    }
}

// The johab field value of the v-th vowel and f-th final in Unicode order.
static const uint8_t vowel_field[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                        18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
static const uint8_t final_field[28] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                        15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

static johab16::Choice choice_of(int c, int v, int f) {
  unsigned code = 0x8000 | (c + 2) << 10 | vowel_field[v] << 5 | final_field[f];
  return johab16::choose(uint8_t(code >> 8), uint8_t(code));
}

static Bitmap hf1[8][20], hf2[4][22], hf3[4][28];

static void make_pieces() {
  std::vector<const Bitmap *> i_inks[8][20], v_inks[4][22], f_inks[4][28];
  for (int c = 0; c < n_initials; c++)
    for (int v = 0; v < n_vowels; v++)
      for (int f = 0; f < n_finals; f++) {
        johab16::Choice ch = choice_of(c, v, f);
        Parts &p = parts_of(c, v, f);
        i_inks[ch.initial_set][ch.initial].push_back(&p.initial);
        v_inks[ch.vowel_set][ch.vowel].push_back(&p.vowel);
        if (f) f_inks[ch.final_set][ch.final].push_back(&p.final);
      }
  for (int s = 0; s < 8; s++)
    for (int k = 0; k < 20; k++)
      hf1[s][k] = k && !i_inks[s][k].empty() ? majority(i_inks[s][k]) : Bitmap(16, 16);
  for (int s = 0; s < 4; s++)
    for (int k = 0; k < 22; k++)
      hf2[s][k] = k && !v_inks[s][k].empty() ? majority(v_inks[s][k]) : Bitmap(16, 16);
  for (int s = 0; s < 4; s++)
    for (int k = 0; k < 28; k++)
      hf3[s][k] = k && !f_inks[s][k].empty() ? majority(f_inks[s][k]) : Bitmap(16, 16);
}

// Where a syllable's pieces overlap, the split above gives the shared ink
// to one piece only, and a majority can then drop it (ㅗ's short stroke).
// Each pixel of each piece is therefore settled again by what it does to
// the syllables that use the piece, given their other two pieces: ink
// where that leaves fewer pixels wrong. Every sweep lowers the count.
static Bitmap &piece(int kind, const johab16::Choice &ch) {
  return kind == 0   ? hf1[ch.initial_set][ch.initial]
         : kind == 1 ? hf2[ch.vowel_set][ch.vowel]
                     : hf3[ch.final_set][ch.final];
}

static void refine_pieces(int sweeps) {
  struct Use {
    const Bitmap *target;
    const Bitmap *a, *b;  // the other two pieces (b null without a final)
  };
  for (int sweep = 0; sweep < sweeps; sweep++)
    for (int kind = 0; kind < 3; kind++) {
      std::map<Bitmap *, std::vector<Use>> uses;
      for (int c = 0; c < n_initials; c++)
        for (int v = 0; v < n_vowels; v++)
          for (int f = 0; f < n_finals; f++) {
            johab16::Choice ch = choice_of(c, v, f);
            if (kind == 2 && !f) continue;
            const Bitmap *fin = f ? &piece(2, ch) : nullptr;
            Use u{&syllable16(c, v, f), kind == 0 ? &piece(1, ch) : &piece(0, ch),
                  kind == 2 ? &piece(1, ch) : fin};
            uses[&piece(kind, ch)].push_back(u);
          }
      for (auto &[p, list] : uses)
        for (int y = 0; y < 16; y++)
          for (int x = 0; x < 16; x++) {
            int want = 0, against = 0;
            for (const Use &u : list) {
              if (u.a->get(x, y) || (u.b && u.b->get(x, y))) continue;
              (u.target->get(x, y) ? want : against)++;
            }
            uint32_t bit = 1u << (15 - x);
            p->row[y] = want > against ? p->row[y] | bit : p->row[y] & ~bit;
          }
    }
}

// How far the composed syllables stray from Unifont's own: a check on the
// pieces, printed with -v.
static void report_han16() {
  long wrong = 0, worst = 0, exact = 0;
  for (int c = 0; c < n_initials; c++)
    for (int v = 0; v < n_vowels; v++)
      for (int f = 0; f < n_finals; f++) {
        johab16::Choice ch = choice_of(c, v, f);
        Bitmap img(16, 16);
        for (int y = 0; y < 16; y++) {
          img.row[y] = hf1[ch.initial_set][ch.initial].row[y] | hf2[ch.vowel_set][ch.vowel].row[y];
          if (ch.final) img.row[y] |= hf3[ch.final_set][ch.final].row[y];
          img.row[y] ^= syllable16(c, v, f).row[y];
        }
        long d = popcount(img);
        wrong += d;
        exact += d == 0;
        if (d > worst) worst = d;
      }
  std::printf("han16: %ld of 11172 syllables as Unifont draws them; %ld pixels differ in all (worst %ld)\n",
              exact, wrong, worst);
}

static std::vector<uint8_t> make_han16() {
  take_syllables_apart();
  make_pieces();
  if (verbose) report_han16();
  refine_pieces(4);
  if (verbose) report_han16();
  std::vector<uint8_t> out;
  for (auto &set : hf1)
    for (auto &piece : set) put_bitmap(out, piece);
  for (auto &set : hf2)
    for (auto &piece : set) put_bitmap(out, piece);
  for (auto &set : hf3)
    for (auto &piece : set) put_bitmap(out, piece);
  return out;
}

// ---------------------------------------------------------------- eng16.fnt
static std::vector<uint8_t> make_eng16() {
  std::vector<uint8_t> out;
  for (unsigned n = 0; n < 256; n++) {
    Bitmap b(8, 16);
    if (n > 0x20 && n < 0x7F) b = unifont.at(n);
    put_bitmap(out, b);
  }
  return out;
}

// ---------------------------------------------------------------- head.img
static std::vector<uint8_t> make_head(FT_Face bold) {
  std::vector<uint8_t> out;
  for (unsigned cp : {0xC0C8u, 0xAE40u, 0xB204u, 0xB9ACu}) {  // 새 김 누 리
    Bitmap b(24, 24);
    render(bold, cp, b, han_pen_x, han_baseline);
    put_bitmap(out, b);
  }
  return out;
}

// ---------------------------------------------------------------- main
static void write_file(const char *name, const std::vector<uint8_t> &data, size_t expected) {
  if (data.size() != expected) {
    std::fprintf(stderr, "mkfont: %s came out %zu bytes, not %zu\n", name, data.size(), expected);
    std::exit(1);
  }
  std::string path = out_dir + "/" + name;
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "mkfont: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  if (verbose) std::printf("wrote %s (%zu bytes)\n", path.c_str(), data.size());
}

static void usage() {
  std::fprintf(
      stderr,
      "usage: mkfont [-v] [-o DIR] [--noto FILE] [--noto-bold FILE] [--terminus FILE] [--unifont FILE]\n"
      "writes han24-2.fnt eng24.fnt han16.fnt eng16.fnt head.img into DIR (default .)\n");
  std::exit(2);
}

int main(int argc, char **argv) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    std::string *target = a == "-o"            ? &out_dir
                          : a == "--noto"      ? &noto_path
                          : a == "--noto-bold" ? &noto_bold_path
                          : a == "--terminus"  ? &terminus_path
                          : a == "--unifont"   ? &unifont_path
                                               : nullptr;
    if (a == "-v")
      verbose = true;
    else if (target && i + 1 < argc)
      *target = argv[++i];
    else
      usage();
  }
  if (FT_Init_FreeType(&library)) {
    std::fprintf(stderr, "mkfont: cannot start FreeType\n");
    return 1;
  }
  FT_Face noto = open_face(noto_path, "Noto Sans CJK KR");
  FT_Face noto_bold = open_face(noto_bold_path, "Noto Sans CJK KR");
  FT_Face terminus = open_face(terminus_path, nullptr);
  FT_Set_Pixel_Sizes(noto, 0, 24);
  FT_Set_Pixel_Sizes(noto_bold, 0, 24);
  if (FT_Set_Pixel_Sizes(terminus, 0, 24)) {
    std::fprintf(stderr, "mkfont: %s has no 24-pixel strike\n", terminus_path.c_str());
    return 1;
  }
  load_unifont();

  write_file("han24-2.fnt", make_han24(noto), 18072);
  write_file("eng24.fnt", make_eng24(terminus, noto), 12384);
  write_file("han16.fnt", make_han16(), 11520);
  write_file("eng16.fnt", make_eng16(), 4096);
  write_file("head.img", make_head(noto_bold), 288);

  FT_Done_Face(noto);
  FT_Done_Face(noto_bold);
  FT_Done_Face(terminus);
  FT_Done_FreeType(library);
  return 0;
}
