// han24-2.fnt: one 24x24 glyph per conjoining jamo, from Noto Sans CJK KR.
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>

#include "font_layout.h"
#include "mkfont.h"

// Noto's default glyphs for the conjoining jamo are drawn for a syllable
// with a final, but its initials stand top centre, where a vertical vowel
// would cross them. Every jamo is fitted into the band of its class, so
// that one glyph each overlaid on one origin composes any cluster:
// initial top left, vertical vowels right of it, horizontal ones below it,
// finals in the bottom band. Ink stays in rows 1..22: row 0 is cleared when
// the line above repaints, and row 23 is where the cursor's underline lands.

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
  if (cp < VOWEL_FIRST) return {{cp, 0x116A, 0x11EB}, 0};
  if (cp < FINAL_FIRST) return {{0x1113, cp, 0x11EB}, 1};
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
  bool blank = cp == INITIAL_FILLER || cp == VOWEL_FILLER || cp == NO_FINAL_MARK ||
               (cp > VOWEL_LAST && cp < FINAL_FIRST);
  if (blank) return Bitmap(24, 24);
  const Band &band = cp < VOWEL_FIRST ? initial_band : cp < FINAL_FIRST ? vowel_band : final_band;
  Bitmap b(24, 24);
  Band ink;
  Placed at;
  if (drawn_glyph(cp, b)) return b;
  if (!shaped(font, cp, at) || !render_index(face, at.index, b, at.pen_x, at.baseline) || !ink_box(b, ink))
    return fitted(face, cp, band);
  if (cp >= FINAL_FIRST) return flattened(face, at, b, ink);
  // Keep within rows 1..22 by moving, never by cutting; initials go up to
  // row 1, clear of the stroke a horizontal vowel raises towards them.
  int dy = ink.y0 < 1 || cp < VOWEL_FIRST ? 1 - ink.y0 : ink.y1 > 22 ? 22 - ink.y1 : 0;
  b = shifted(b, 0, dy);
  return cp < VOWEL_FIRST ? widened(b) : with_long_stems(b);
}

std::vector<uint8_t> make_han24(FT_Face face) {
  hb_font_t *font = hb_ft_font_create_referenced(face);
  std::vector<uint8_t> out;
  for (unsigned cp = INITIAL_FIRST; cp <= FINAL_LAST; cp++) put_bitmap(out, jamo24(face, font, cp));
  hb_font_destroy(font);
  return out;
}
