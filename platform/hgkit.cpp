#include "hgkit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"

uint8_t hg_screen[HG_HEIGHT][HG_WIDTH];
uint8_t hg_palette[16][3];
unsigned long hg_serial;

// The 16 colours a VGA card starts with, as 6-bit DAC levels.
static const uint8_t default_palette[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// The routine each drawing call goes through, the mode, and what changed
// since the backend last showed the screen.
static struct {
  int mode;
  hgPlotFn plot;
  hgBoxFn box_fill;
  hgHLineFn hline;
  hgVLineFn vline;
  hgBoxFn line;
  hgScrFn scr_up, scr_down;
  hgImgSizeFn img_size;
  hgImageFn get_image, put_image;
  HgChanges changes;
  struct {
    int16_t x1, x2;
    int y1, y2;
  } pending;  // changed pixels not yet in `changes` (none when y1 > y2)
} kit = {
    0,
    hgVPlotXy,
    hgVBoxFill,
    hgVhline,
    hgVvline,
    hgVLineG,
    hgVScrUp,
    hgVScrDown,
    hgVImgSize,
    hgVGetImage,
    hgVPutImage,
    {HG_HEIGHT, -1, 1, {}, {}},
    {0, 0, 1, 0},
};

// Writes the pending rectangle into the rows it covers.
static void flush_note() {
  HgChanges &c = kit.changes;
  auto &n = kit.pending;
  if (n.y1 > n.y2) return;
  c.top = std::min(c.top, n.y1);
  c.bottom = std::max(c.bottom, n.y2);
  for (int y = n.y1; y <= n.y2; y++) {
    c.left[y] = std::min(c.left[y], n.x1);
    c.right[y] = std::max(c.right[y], n.x2);
  }
  n = {0, 0, 1, 0};
}

// Notes pixels (x1, y1)-(x2, y2), already on the screen, as changed. A line
// of text is many cells on the same rows: those only widen one pending
// rectangle, which reaches the rows when others come.
static void note(int x1, int y1, int x2, int y2) {
  auto &n = kit.pending;
  if (n.y1 != y1 || n.y2 != y2) {
    flush_note();
    n = {(int16_t)x1, (int16_t)x2, y1, y2};
  } else {
    n.x1 = std::min(n.x1, (int16_t)x1);
    n.x2 = std::max(n.x2, (int16_t)x2);
  }
  hg_serial++;
}

const HgChanges &hg_changes() {
  flush_note();
  return kit.changes;
}

void hg_changes_taken() {
  kit.pending = {0, 0, 1, 0};
  HgChanges &c = kit.changes;
  for (int y = 0; y < HG_HEIGHT; y++) {
    c.left[y] = HG_WIDTH;
    c.right[y] = -1;
  }
  c.top = HG_HEIGHT;
  c.bottom = -1;
  c.palette = 0;
}

void hg_reset() {
  memset(hg_screen, 0, sizeof hg_screen);
  memcpy(hg_palette, default_palette, sizeof hg_palette);
  hg_changes_taken();
  note(0, 0, HG_WIDTH - 1, HG_HEIGHT - 1);
  kit.changes.palette = 1;
  hgEnablePlot(hgVPlotXy);
  hgEnableBoxFill(hgVBoxFill);
  hgEnableHVline(hgVhline, hgVvline);
  hgEnableLine(hgVLineG);
  hgEnableScrUp(hgVScrUp);
  hgEnableScrDown(hgVScrDown);
  hgEnableImgSize(hgVImgSize);
  hgEnableImage(hgVGetImage, hgVPutImage);
}

int hg_mode() { return kit.mode; }

void hg_rgb(int colour, uint8_t rgb[3]) {
  for (int i = 0; i < 3; i++) {
    int v = hg_palette[colour & 15][i] & 63;
    rgb[i] = (uint8_t)((v << 2) | (v >> 4));
  }
}

void hgSetDisplay(int type) {
  if (type != 0 || !backend_open()) {
    // The backend has said on stderr why, and what to do instead.
    printf("Error: incorrect video setting occured.\n");
    fflush(stdout);
    exit(1);
  }
  hg_reset();
}

void hgSetMode(int mode) {
  kit.mode = mode ? 1 : 0;
  if (kit.mode) {
    memset(hg_screen, 0, sizeof hg_screen);
    note(0, 0, HG_WIDTH - 1, HG_HEIGHT - 1);
  }
  backend_show(kit.mode);
}

void hgSetRGBpalette(int colour, int red, int green, int blue) {
  if (colour < 0 || colour > 15) return;
  hg_palette[colour][0] = (uint8_t)(red & 63);
  hg_palette[colour][1] = (uint8_t)(green & 63);
  hg_palette[colour][2] = (uint8_t)(blue & 63);
  kit.changes.palette = 1;
  hg_serial++;
}

void hgVMEMEnd() {}

// ---- VGA routines: everything is clipped to the screen ----

static inline bool on_screen(int x, int y) { return x >= 0 && x < HG_WIDTH && y >= 0 && y < HG_HEIGHT; }

// Orders and clips a rectangle; false when nothing of it is on the screen.
static bool clip(int &x1, int &y1, int &x2, int &y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x2 < 0 || y2 < 0 || x1 >= HG_WIDTH || y1 >= HG_HEIGHT) return false;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, HG_WIDTH - 1);
  y2 = std::min(y2, HG_HEIGHT - 1);
  return true;
}

void hgVPlotXy(int x, int y, int colour) {
  if (!on_screen(x, y)) return;
  hg_screen[y][x] = (uint8_t)(colour & 15);
  note(x, y, x, y);
}

// n pixels of one colour from p: short runs (glyph cells, the tails of
// lines) are written as two overlapping words instead of a call.
static inline void fill_run(uint8_t *p, size_t n, uint8_t colour) {
  if (n >= 8 && n <= 32) {
    uint64_t word = 0x0101010101010101ull * colour;
    memcpy(p, &word, 8);
    memcpy(p + std::min<size_t>(8, n - 8), &word, 8);
    memcpy(p + std::min<size_t>(16, n - 8), &word, 8);
    memcpy(p + n - 8, &word, 8);
  } else {
    memset(p, colour, n);
  }
}

void hgVBoxFill(int x1, int y1, int x2, int y2, int colour) {
  if (!clip(x1, y1, x2, y2)) return;
  for (int y = y1; y <= y2; y++) fill_run(&hg_screen[y][x1], (size_t)(x2 - x1 + 1), (uint8_t)(colour & 15));
  note(x1, y1, x2, y2);
}

void hgVhline(int x1, int x2, int y, int colour) { hgVBoxFill(x1, y, x2, y, colour); }
void hgVvline(int x, int y1, int y2, int colour) { hgVBoxFill(x, y1, x, y2, colour); }

// Bresenham; both end points are drawn.
void hgVLineG(int x1, int y1, int x2, int y2, int colour) {
  int x0 = x1, y0 = y1;
  int dx = abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (on_screen(x1, y1)) hg_screen[y1][x1] = (uint8_t)(colour & 15);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  if (clip(x0, y0, x1, y1)) note(x0, y0, x1, y1);
}

void hgVScrUp(int x1, int y1, int x2, int y2, int n, int colour) {
  if (!clip(x1, y1, x2, y2) || n <= 0) return;
  size_t w = (size_t)(x2 - x1 + 1);
  for (int y = y1; y + n <= y2; y++) memmove(&hg_screen[y][x1], &hg_screen[y + n][x1], w);
  note(x1, y1, x2, y2);
  hgVBoxFill(x1, std::max(y1, y2 - n + 1), x2, y2, colour);
}

void hgVScrDown(int x1, int y1, int x2, int y2, int n, int colour) {
  if (!clip(x1, y1, x2, y2) || n <= 0) return;
  size_t w = (size_t)(x2 - x1 + 1);
  for (int y = y2; y - n >= y1; y--) memmove(&hg_screen[y][x1], &hg_screen[y - n][x1], w);
  note(x1, y1, x2, y2);
  hgVBoxFill(x1, y1, x2, std::min(y2, y1 + n - 1), colour);
}

// Saved image: width and height as two 16-bit words, then one byte a pixel.
// The rectangle is kept as asked (not clipped), so it restores to the same place;
// pixels off the screen are stored as 0 and not put back.
long hgVImgSize(int x1, int y1, int x2, int y2) {
  long w = labs((long)x2 - x1) + 1, h = labs((long)y2 - y1) + 1;
  return 4 + w * h;
}

void hgVGetImage(int x1, int y1, int x2, int y2, void *buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  uint8_t *p = (uint8_t *)buffer;
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  p[0] = (uint8_t)w;
  p[1] = (uint8_t)(w >> 8);
  p[2] = (uint8_t)h;
  p[3] = (uint8_t)(h >> 8);
  p += 4;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) *p++ = on_screen(x, y) ? hg_screen[y][x] : 0;
}

void hgVPutImage(int x1, int y1, int x2, int y2, void *buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const uint8_t *p = (const uint8_t *)buffer;
  int w = p[0] | (p[1] << 8), h = p[2] | (p[3] << 8);
  if (w != x2 - x1 + 1 || h != y2 - y1 + 1) return;  // not an image of this rectangle
  p += 4;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++, p++)
      if (on_screen(x, y)) hg_screen[y][x] = *p;
  if (clip(x1, y1, x2, y2)) note(x1, y1, x2, y2);
}

// ---- one-bit images ----

// For a byte of image bits, a word whose bytes are 0xFF where a bit is set,
// in screen order (the most significant bit is the leftmost pixel).
static constexpr auto bit_bytes = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; b++)
    for (int i = 0; i < 8; i++)
      if (b & (0x80 >> i))
        t[b] |= 0xFFull << (std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
  return t;
}();

// The word's bytes for the first n pixels of a group of 8 (n 0 to 8).
static inline uint64_t first_pixels(int n) { return n >= 8 ? ~0ull : bit_bytes[(0xFF00 >> n) & 0xFF]; }

// The bits of row `row` for the 8 pixels of group g, cut at `width`.
static inline uint8_t group_bits(const uint8_t *bits, int row_bytes, int width, int row, int g) {
  if (g >= row_bytes) return 0;
  uint8_t b = bits[row * row_bytes + g];
  int rest = width - 8 * g;
  return rest >= 8 ? b : (uint8_t)(b & (0xFF00 >> rest));
}

// Writes `word` into the 8 pixels at p where `mask`'s bytes are set.
static inline void blend(uint8_t *p, uint64_t word, uint64_t mask) {
  uint64_t old;
  memcpy(&old, p, 8);
  old = (old & ~mask) | (word & mask);
  memcpy(p, &old, 8);
}

// The general form of both: any position, clipped to the screen, a pixel at
// a time. `background` < 0: ink only.
static void put_bits_clipped(int x, int y, int width, int height, const uint8_t *bits, int colour,
                             int background) {
  int row_bytes = (width + 7) / 8, x2 = background < 0 ? x + width - 1 : x + width;
  int y2 = background < 0 ? y + height - 1 : y + height;
  int written = 0;
  for (int row = 0; y + row <= y2; row++)
    for (int col = 0; x + col <= x2; col++) {
      int ink = row < height && col < width && (bits[row * row_bytes + col / 8] & (0x80 >> (col % 8)));
      if (on_screen(x + col, y + row) && (ink || background >= 0)) {
        hg_screen[y + row][x + col] = (uint8_t)((ink ? colour : background) & 15);
        written = 1;
      }
    }
  if (written && clip(x, y, x2, y2)) note(x, y, x2, y2);
}

void hgVPutBits(int x, int y, int width, int height, const uint8_t *bits, int colour) {
  if (width <= 0 || height <= 0) return;
  int groups = (width + 7) / 8;
  if (x < 0 || y < 0 || x + 8 * groups > HG_WIDTH || y + height > HG_HEIGHT) {
    put_bits_clipped(x, y, width, height, bits, colour, -1);
    return;
  }
  const uint64_t ink = 0x0101010101010101ull * (uint8_t)(colour & 15);
  int first = -1, last = -1;  // the rows with ink: a blank image changes nothing
  for (int row = 0; row < height; row++)
    for (int g = 0; g < groups; g++)
      if (uint8_t b = group_bits(bits, groups, width, row, g)) {
        blend(&hg_screen[y + row][x + 8 * g], ink, bit_bytes[b]);
        if (first < 0) first = row;
        last = row;
      }
  if (first >= 0) note(x, y + first, x + width - 1, y + last);
}

// The rows of a cell on the screen, for a glyph W pixels wide: whole groups
// of 8 written as words, the rest and the pixel after the glyph blended in.
template <int W>
static void put_cell_rows(uint8_t *p, const uint8_t *bits, int height, uint64_t ink, uint64_t paper) {
  constexpr int row_bytes = (W + 7) / 8, whole = W / 8, rest = W + 1 - 8 * whole;
  const uint64_t rest_pixels = first_pixels(rest);
  constexpr uint8_t rest_bits = (uint8_t)(0xFF00 >> (W - 8 * whole));
  for (int row = 0; row < height; row++, p += HG_WIDTH, bits += row_bytes) {
#pragma GCC unroll 4
    for (int g = 0; g < whole; g++) {
      uint64_t m = bit_bytes[bits[g]], word = (ink & m) | (paper & ~m);
      memcpy(p + 8 * g, &word, 8);
    }
    if constexpr (rest == 1) {
      p[8 * whole] = (uint8_t)paper;
    } else {
      uint64_t m = bit_bytes[bits[whole] & rest_bits];
      blend(p + 8 * whole, (ink & m) | (paper & ~m), rest_pixels);
    }
  }
}

void hgVPutCell(int x, int y, int width, int height, const uint8_t *bits, int colour, int background) {
  if (width <= 0 || height <= 0) return;
  int groups = (width + 1 + 7) / 8;  // the cell reaches x + width
  if (x < 0 || y < 0 || x + 8 * groups > HG_WIDTH || y + height >= HG_HEIGHT) {
    put_bits_clipped(x, y, width, height, bits, colour, background & 15);
    return;
  }
  const uint8_t paper_byte = (uint8_t)(background & 15);
  const uint64_t ink = 0x0101010101010101ull * (uint8_t)(colour & 15);
  const uint64_t paper = 0x0101010101010101ull * paper_byte;
  uint8_t *p = &hg_screen[y][x];
  switch (width) {  // the glyph widths of the fonts, and any other
    case 24: put_cell_rows<24>(p, bits, height, ink, paper); break;
    case 12: put_cell_rows<12>(p, bits, height, ink, paper); break;
    case 16: put_cell_rows<16>(p, bits, height, ink, paper); break;
    case 8: put_cell_rows<8>(p, bits, height, ink, paper); break;
    default: put_bits_clipped(x, y, width, height, bits, colour, paper_byte); return;
  }
  fill_run(&hg_screen[y + height][x], (size_t)width + 1, paper_byte);
  note(x, y, x + width, y + height);
}

// ---- selection and drawing calls ----

void hgEnablePlot(hgPlotFn f) { kit.plot = f; }
void hgEnableBoxFill(hgBoxFn f) { kit.box_fill = f; }
void hgEnableHVline(hgHLineFn h, hgVLineFn v) {
  kit.hline = h;
  kit.vline = v;
}
void hgEnableLine(hgBoxFn f) { kit.line = f; }
void hgEnableScrUp(hgScrFn f) { kit.scr_up = f; }
void hgEnableScrDown(hgScrFn f) { kit.scr_down = f; }
void hgEnableImgSize(hgImgSizeFn f) { kit.img_size = f; }
void hgEnableImage(hgImageFn get, hgImageFn put) {
  kit.get_image = get;
  kit.put_image = put;
}

void hgPlotXy(int x, int y, int colour) { kit.plot(x, y, colour); }
void hgBoxFill(int x1, int y1, int x2, int y2, int colour) { kit.box_fill(x1, y1, x2, y2, colour); }
void hgBox(int x1, int y1, int x2, int y2, int colour) {
  kit.hline(x1, x2, y1, colour);
  kit.hline(x1, x2, y2, colour);
  kit.vline(x1, y1, y2, colour);
  kit.vline(x2, y1, y2, colour);
}
void hgLine(int x1, int y1, int x2, int y2, int colour) { kit.line(x1, y1, x2, y2, colour); }
void hgScrUp(int x1, int y1, int x2, int y2, int n, int colour) { kit.scr_up(x1, y1, x2, y2, n, colour); }
void hgScrDown(int x1, int y1, int x2, int y2, int n, int colour) { kit.scr_down(x1, y1, x2, y2, n, colour); }
long hgImgSize(int x1, int y1, int x2, int y2) { return kit.img_size(x1, y1, x2, y2); }
void hgGetImage(int x1, int y1, int x2, int y2, void *buffer) { kit.get_image(x1, y1, x2, y2, buffer); }
void hgPutImage(int x1, int y1, int x2, int y2, void *buffer) { kit.put_image(x1, y1, x2, y2, buffer); }
