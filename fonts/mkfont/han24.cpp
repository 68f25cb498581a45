// han24-2.fnt: one 24x24 glyph per conjoining jamo, from Noto Sans CJK KR.
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "font_layout.h"
#include "mkfont.h"

// Noto's default glyphs for the conjoining jamo are drawn for a syllable
// with a final, but its initials stand top centre, where a vertical vowel
// would cross them. Every jamo is fitted into the band of its class, so
// that one glyph each overlaid on one origin composes any cluster:
// initial top left, vertical vowels right of it, horizontal ones below it,
// finals in the bottom band.
//
// The bands are packed so that a line of text reads as one line: a
// syllable's parts stand close (initial rows 1..9, horizontal vowels
// 10..13 right under it, finals 15..20, stems and ㅜ's stub down to row 14
// where they meet the finals' top), and rows 21..23 and the next line's
// row 0 stay blank between lines. Finals that hung far below their
// syllable (rows 16..22, 7 blank rows under a short initial) were read as
// a line of their own, and the cursor's underline on row 23 ran into them.
// Row 0 is cleared when the line above repaints; row 22 is the gap above
// the underline.

struct Band {
  int x0, y0, x1, y1;
};
static const int final_top = 15, final_bottom = 20;
static const int vowel_bottom = final_top - 2;  // bars a row clear of the finals
// Stems reach down to the finals: a row short of them, a page read as two
// lines again more often (the finals taken for a line of their own).
static const int stem_bottom = final_top - 1;
static const int initial_bottom = 9;  // the horizontal vowels start right under it
static const Band initial_band = {1, 1, 13, initial_bottom};
static const int bold_per_pixel = 12;  // 64ths of a pixel of weight for each pixel of size lost
static const Band vowel_band = {1, 1, 22, vowel_bottom};
static const Band final_band = {2, final_top, 21, final_bottom};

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

// Renders a glyph again, narrower and flatter, until its ink fits `cols`
// by `rows` (emboldened down by `bold` 64ths for each pixel of height
// lost, 0 for none). Returns false when nothing fits.
static bool smaller(FT_Face face, const Placed &at, int cols, int rows, int bold, Bitmap &out, Band &box,
                    int bold_x = 0) {
  for (int sx = 24; sx >= 8; sx--)
    for (int sy = 24; sy >= 8; sy--) {
      out = Bitmap(24, 24);
      FT_Set_Pixel_Sizes(face, sx, sy);
      render_index(face, at.index, out, at.pen_x, at.baseline, bold_x, (24 - sy) * bold);
      FT_Set_Pixel_Sizes(face, 0, 24);
      if (!ink_box(out, box)) return false;
      if (box.x1 - box.x0 + 1 > cols) break;  // narrower first
      if (box.y1 - box.y0 + 1 <= rows) return true;
    }
  return false;
}
static bool flatter(FT_Face face, const Placed &at, int rows, int bold, Bitmap &out, Band &box) {
  return smaller(face, at, 24, rows, bold, out, box);
}

// A final is drawn again as large as fits the final band, centred in it
// and set on its last row. A modern final of one letter gets its vertical
// strokes two pixels wide, as the vowels' are: thin, ㄴ and ㄹ went unseen
// on a page and ㅆ was read as ㄴ. Pairs of letters (ㄺ, ㅄ, the archaic
// finals) stay thin, or their letters run together; none is emboldened
// down, which fills the counters of ㅇ and ㅎ.
static const unsigned final_pairs[] = {0x11AA, 0x11AC, 0x11AD, 0x11B0, 0x11B1, 0x11B2,
                                       0x11B3, 0x11B4, 0x11B5, 0x11B6, 0x11B9};
static const unsigned modern_final_last = 0x11C2;
static const int final_bold_x = 80;  // 64ths of a pixel

static bool one_letter(unsigned cp) {
  return cp <= modern_final_last &&
         std::find(std::begin(final_pairs), std::end(final_pairs), cp) == std::end(final_pairs);
}

static Bitmap flattened(FT_Face face, unsigned cp, const Placed &at, const Bitmap &b) {
  int bw = final_band.x1 - final_band.x0 + 1, bh = final_band.y1 - final_band.y0 + 1;
  Bitmap fit;
  Band box;
  if (!smaller(face, at, bw, bh, 0, fit, box, one_letter(cp) ? final_bold_x : 0)) return b;
  return shifted(fit, (final_band.x0 + final_band.x1 - box.x0 - box.x1) / 2, final_band.y1 - box.y1);
}

// Runs of rows that hold a horizontal stroke (6 pixels of ink or more).
static int bars(const Bitmap &b) {
  int n = 0;
  bool in = false;
  for (int y = 0; y < b.h; y++) {
    bool wide = __builtin_popcount(b.row[y]) >= 6;
    n += wide && !in;
    in = wide;
  }
  return n;
}

// A vowel that reaches below its band is drawn again flatter, its top
// where it stood, emboldened down to keep its horizontal strokes two rows
// where that keeps them apart. One that cannot be that flat without
// merging its bars (ᆃ, ᆖ) rises, as little as it must.
static Bitmap vowel_fitted(FT_Face face, const Placed &at, const Bitmap &b, const Band &ink) {
  if (ink.y1 <= vowel_bottom) return b;
  Bitmap flat;
  Band box;
  for (int top = ink.y0; top >= 1; top--)
    for (int bold : {bold_per_pixel, 0})
      if (flatter(face, at, vowel_bottom - top + 1, bold, flat, box) && bars(flat) == bars(b))
        return shifted(flat, 0, top - box.y0);
  return shifted(b, 0, vowel_bottom - ink.y1);
}

// Noto's archaic vowels put their horizontal strokes where its initial
// for that syllable ends, higher than ours. What a vowel draws under the
// initial (left of column initial_band.x1 + 1) moves down a row clear of
// it, its rows folded together where they do not fit above vowel_bottom.
static Bitmap under_initial(const Bitmap &b) {
  const int top = initial_band.y1 + 2, rows = vowel_bottom - top + 1;
  int y0 = 24, y1 = -1;
  for (int y = 0; y < 24; y++)
    for (int x = 0; x <= initial_band.x1; x++)
      if (b.get(x, y)) y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (y1 < 0 || y0 >= top) return b;
  int h = y1 - y0 + 1;
  Bitmap out(b.w, b.h);
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 24; x++) {
      if (!b.get(x, y)) continue;
      if (x > initial_band.x1 || y < y0 || y > y1)
        out.set(x, y);
      else
        out.set(x, top + (h <= rows ? y - y0 : (y - y0) * rows / h));
    }
  return out;
}

// A vertical vowel drawn for a syllable with a final stops high; alone it
// would leave an empty band that reads as a final ㄴ. Its stems (three rows
// of ink ending on its last row, right of the initial) go on down to
// stem_bottom, as the modern vowels' do.

static Bitmap with_long_stems(const Bitmap &b) {
  Band ink;
  if (!ink_box(b, ink) || ink.y1 >= stem_bottom) return b;
  Bitmap out = b;
  for (int x = final_band.x1 + 2; x < 24; x++)
    if (b.get(x, ink.y1) && b.get(x, ink.y1 - 1) && b.get(x, ink.y1 - 2))
      for (int y = ink.y1 + 1; y <= stem_bottom; y++) out.set(x, y);
  return out;
}

// Noto's initial for a syllable with ㅘ and a final is 8 rows; it is drawn
// again as tall as the initial band allows, as wide as before, or narrower
// when it is wider than the band (ᄤ ran into the vowels' branches).
static void taller(FT_Face face, const Placed &at, int rows, Bitmap &b, Band &ink) {
  const int cols = initial_band.x1 - initial_band.x0 + 1;
  for (int sy = 24; sy <= 36; sy++) {
    Bitmap t(24, 48);  // room above and below: nothing is cut off
    Band box;
    for (int sx = 24; sx >= 12; sx--) {  // a wide one (ᄤ) narrower, clear of the vowels
      t = Bitmap(24, 48);
      FT_Set_Pixel_Sizes(face, sx, sy);
      render_index(face, at.index, t, at.pen_x, at.baseline + 12);
      FT_Set_Pixel_Sizes(face, 0, 24);
      if (!ink_box(t, box) || box.x1 - box.x0 + 1 <= cols) break;
    }
    if (box.x1 < 0 || box.y1 - box.y0 + 1 > rows) return;
    int dx = box.x0 < initial_band.x0   ? initial_band.x0 - box.x0
             : box.x1 > initial_band.x1 ? initial_band.x1 - box.x1
                                        : 0;
    b = Bitmap(24, 24);
    for (int y = box.y0; y <= box.y1; y++)
      for (int x = 0; x < 24; x++)
        if (t.get(x, y)) b.set(x + dx, y - box.y0 + 1);
    ink_box(b, ink);
  }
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

// Jamo we draw ourselves, where Noto's small forms were misread. Initials:
// ㄱ's short stem made it ㅈ, ㅂ's hair-thin left stem made it ㅌ, ㅎ
// reached down into ㅜ; they are as wide and as tall as the other
// initials. ㄲ's two ㄱ squeezed into a bar with two legs were read as ㅍ
// over a horizontal vowel (꼭 as 폭): they stand apart, their legs bent.
// Finals, in the six rows of the final band: ㅇ flattened to a box was
// read as ㅁ (창 as 참), ㅆ as ㄹ or ㅁ (샀 as 살, 었 as 엄); ㅇ is drawn round
// and ㅆ as two ㅅ apart. ㅁ as tall as ㅂ was read as ㅂ (금 as 급): it is a
// row flatter, so that ㅂ's posts stand above it.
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
      "##########", "........##", "........##", "........##", "........##", "........##", "........##",
      "........##"}},
    {0x1101,
     1,
     1,
     {"#####...#####",  // ㄲ
      "#####...#####", "...##......##", "...##......##", "...##......##", "...##......##", "..##......##.",
      "..##......##.", ".##......##.."}},
    {0x1107,
     4,
     1,
     {"##......##",  // ㅂ
      "##......##", "##......##", "##########", "##......##", "##......##", "##......##", "##......##",
      "##########"}},
    {0x1112,
     3,
     1,
     {"....###....",  // ㅎ
      "###########", "...........", "..#######..", ".##.....##.", ".##.....##.", ".##.....##.", ".##.....##.",
      "..#######.."}},
    {0x11BC,
     5,
     final_top,
     {"....######....",  // ㅇ
      "..###....###..", ".##........##.", ".##........##.", "..###....###..", "....######...."}},
    {0x11B7,
     5,
     final_top + 1,
     {"###############",  // final ㅁ
      "##...........##", "##...........##", "##...........##", "###############"}},
    {0x11BB,
     5,
     final_top,
     {"...##....##...",  // ㅆ
      "..####..####..", ".##..##.##.##.", ".##..##.##.##.", "##....####..##", "#......##....#"}},
};

// The modern vowels and the araea vowels are drawn as strokes, two pixels
// thick: Noto's small forms came out with one-pixel bars beside two-pixel
// stems, broken bars in ㅘ and ㅢ, and bars at different heights in ㅡ,
// ㅗ and ㅜ (르 and 고 wobbled). Stems stand close right of the initial
// (which ends on column 13), ㅓ's branches a column from it, ㅜ's stub under
// the initial's middle: the closer a syllable's parts, the better a page
// reads. Every horizontal vowel ends on vowel_bottom, so that syllables
// without a final share one bottom; stems and ㅜ's stub go a row further,
// to the finals. A bar under a vertical vowel stops short of its stem.
// ㅛ's stubs stand under the initial, a third of it from either side: the
// left one right under ㅇ's middle merged with it, and 요 was read as 오. ᆞ
// is a round dot under the initial, large enough to be seen as one (ᄆᆡ
// was read as 미), and ᆢ two of them of one size.
struct Rect {
  int x0, y0, x1, y1;  // x1 0: none
};
struct Strokes {
  unsigned cp;
  Rect r[6];
};

// Vertical strokes: one stem, or two of ㅐ-like vowels; branches beside
// them at the initial's middle (rows 6-7) or above and below it (4-5, 9-10;
// ㅕ's 4-5 and 8-9, its lower branch a row up: lower, ㅕ was read as ㅓ).
static constexpr Rect stem = {17, 1, 18, stem_bottom}, stem_a = {16, 1, 17, stem_bottom},
                      stem_al = {16, 1, 17, stem_bottom}, stem_b = {20, 1, 21, stem_bottom};
static constexpr Rect right(int y) { return {19, y, 21, y + 1}; }
static constexpr Rect left(int y) { return {14, y, 16, y + 1}; }
static constexpr Rect between(int y) { return {18, y, 19, y + 1}; }
static constexpr Rect left_a(int y) { return {14, y, 15, y + 1}; }
// Horizontal strokes: a bar the cell wide, or as wide as the initial when a
// stem stands beside it; ㅗ's stubs above the bar, ㅜ's below.
static constexpr Rect bar_low(int x1) { return {2, vowel_bottom - 1, x1, vowel_bottom}; }
static constexpr Rect bar_high(int x1) { return {2, vowel_bottom - 3, x1, vowel_bottom - 2}; }
static constexpr Rect stub_up(int x) { return {x, vowel_bottom - 3, x + 1, vowel_bottom - 2}; }
static constexpr Rect stub_down(int x) { return {x, vowel_bottom - 1, x + 1, stem_bottom}; }
// ᆞ's dot, and one of ᆢ's two at row y.
static constexpr Rect dot_tall = {7, vowel_bottom - 3, 8, vowel_bottom},
                      dot_wide = {6, vowel_bottom - 2, 9, vowel_bottom - 1};
static constexpr Rect dot(int y) { return {6, y, 8, y + 1}; }

static const Strokes stroked[] = {
    {0x1161, {stem, right(6)}},                                          // ㅏ
    {0x1162, {stem_a, between(6), stem_b}},                              // ㅐ
    {0x1163, {stem, right(4), right(9)}},                                // ㅑ
    {0x1164, {stem_a, between(4), between(9), stem_b}},                  // ㅒ
    {0x1165, {stem, left(6)}},                                           // ㅓ
    {0x1166, {stem_al, left_a(6), stem_b}},                              // ㅔ
    {0x1167, {stem, left(4), left(8)}},                                  // ㅕ
    {0x1168, {stem_al, left_a(4), left_a(8), stem_b}},                   // ㅖ
    {0x1169, {stub_up(8), bar_low(21)}},                                 // ㅗ
    {0x116A, {stub_up(7), bar_low(14), stem, right(6)}},                 // ㅘ
    {0x116B, {stub_up(6), bar_low(13), stem_a, between(6), stem_b}},     // ㅙ
    {0x116C, {stub_up(7), bar_low(15), stem}},                           // ㅚ
    {0x116D, {stub_up(6), stub_up(12), bar_low(21)}},                    // ㅛ
    {0x116E, {bar_high(21), stub_down(10)}},                             // ㅜ
    {0x116F, {bar_high(13), stub_down(8), stem, left(6)}},               // ㅝ
    {0x1170, {bar_high(13), stub_down(7), stem_al, left_a(6), stem_b}},  // ㅞ
    {0x1171, {bar_high(15), stub_down(8), stem}},                        // ㅟ
    {0x1172, {bar_high(21), stub_down(6), stub_down(13)}},               // ㅠ
    {0x1173, {bar_low(21)}},                                             // ㅡ
    {0x1174, {bar_low(15), stem}},                                       // ㅢ
    {0x1175, {stem}},                                                    // ㅣ
    {0x119E, {dot_tall, dot_wide}},                                      // ᆞ
    {0x11A1, {dot_tall, dot_wide, stem}},                                // ᆡ
    {0x11A2, {dot(vowel_bottom - 3), dot(vowel_bottom)}},                // ᆢ
};

static bool stroked_glyph(unsigned cp, Bitmap &b) {
  for (const Strokes &st : stroked) {
    if (st.cp != cp) continue;
    b = Bitmap(24, 24);
    for (const Rect &r : st.r)
      for (int y = r.y0; y <= r.y1 && r.x1 > 0; y++)
        for (int x = r.x0; x <= r.x1; x++) b.set(x, y);
    return true;
  }
  return false;
}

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
  if (drawn_glyph(cp, b) || stroked_glyph(cp, b)) return b;
  if (!shaped(font, cp, at) || !render_index(face, at.index, b, at.pen_x, at.baseline) || !ink_box(b, ink))
    return fitted(face, cp, band);
  if (cp >= FINAL_FIRST) return flattened(face, cp, at, b);
  // Keep within the bands by moving and redrawing, never by cutting;
  // initials go up to row 1.
  if (cp < VOWEL_FIRST) {
    taller(face, at, initial_band.y1 - initial_band.y0 + 1, b, ink);
    return widened(shifted(b, 0, 1 - ink.y0));
  }
  b = shifted(b, 0, ink.y0 < 1 ? 1 - ink.y0 : 0);
  Placed moved = {at.index, at.pen_x, at.baseline + (ink.y0 < 1 ? 1 - ink.y0 : 0)};
  ink_box(b, ink);
  return under_initial(with_long_stems(vowel_fitted(face, moved, b, ink)));
}

std::vector<uint8_t> make_han24(FT_Face face) {
  hb_font_t *font = hb_ft_font_create_referenced(face);
  std::vector<uint8_t> out;
  for (unsigned cp = INITIAL_FIRST; cp <= FINAL_LAST; cp++) put_bitmap(out, jamo24(face, font, cp));
  hb_font_destroy(font);
  return out;
}
