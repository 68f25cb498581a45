#include "hgkit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"

uint8_t hg_screen[HG_HEIGHT][HG_WIDTH];
uint8_t hg_palette[16][3];
unsigned long hg_serial;

static int mode_now;

// The 16 colours a VGA card starts with, as 6-bit DAC levels.
static const uint8_t default_palette[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

static hgPlotFn plot_fn = hgVPlotXy;
static hgBoxFn box_fill_fn = hgVBoxFill;
static hgHLineFn hline_fn = hgVhline;
static hgVLineFn vline_fn = hgVvline;
static hgBoxFn line_fn = hgVLineG;
static hgScrFn scr_up_fn = hgVScrUp;
static hgScrFn scr_down_fn = hgVScrDown;
static hgImgSizeFn img_size_fn = hgVImgSize;
static hgImageFn get_image_fn = hgVGetImage;
static hgImageFn put_image_fn = hgVPutImage;

void hg_reset() {
  memset(hg_screen, 0, sizeof hg_screen);
  memcpy(hg_palette, default_palette, sizeof hg_palette);
  hgEnablePlot(hgVPlotXy);
  hgEnableBoxFill(hgVBoxFill);
  hgEnableHVline(hgVhline, hgVvline);
  hgEnableLine(hgVLineG);
  hgEnableScrUp(hgVScrUp);
  hgEnableScrDown(hgVScrDown);
  hgEnableImgSize(hgVImgSize);
  hgEnableImage(hgVGetImage, hgVPutImage);
  hg_serial++;
}

int hg_mode() { return mode_now; }

void hg_rgb(int colour, uint8_t rgb[3]) {
  for (int i = 0; i < 3; i++) {
    int v = hg_palette[colour & 15][i] & 63;
    rgb[i] = (uint8_t)((v << 2) | (v >> 4));
  }
}

void hgSetDisplay(int type) {
  if (type != 0 || !backend_open()) {
    printf("Error: incorrect video setting occured.\n");
    printf("rivo: no window could be opened; run `rivo --headless` to work without a display.\n");
    fflush(stdout);
    exit(1);
  }
  hg_reset();
}

void hgSetMode(int mode) {
  mode_now = mode ? 1 : 0;
  if (mode_now) {
    memset(hg_screen, 0, sizeof hg_screen);
    hg_serial++;
  }
  backend_show(mode_now);
}

void hgSetRGBpalette(int colour, int red, int green, int blue) {
  if (colour < 0 || colour > 15) return;
  hg_palette[colour][0] = (uint8_t)(red & 63);
  hg_palette[colour][1] = (uint8_t)(green & 63);
  hg_palette[colour][2] = (uint8_t)(blue & 63);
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
  hg_serial++;
}

void hgVBoxFill(int x1, int y1, int x2, int y2, int colour) {
  if (!clip(x1, y1, x2, y2)) return;
  for (int y = y1; y <= y2; y++) memset(&hg_screen[y][x1], colour & 15, (size_t)(x2 - x1 + 1));
  hg_serial++;
}

void hgVhline(int x1, int x2, int y, int colour) { hgVBoxFill(x1, y, x2, y, colour); }
void hgVvline(int x, int y1, int y2, int colour) { hgVBoxFill(x, y1, x, y2, colour); }

// Bresenham; both end points are drawn.
void hgVLineG(int x1, int y1, int x2, int y2, int colour) {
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
  hg_serial++;
}

void hgVScrUp(int x1, int y1, int x2, int y2, int n, int colour) {
  if (!clip(x1, y1, x2, y2) || n <= 0) return;
  size_t w = (size_t)(x2 - x1 + 1);
  for (int y = y1; y + n <= y2; y++) memmove(&hg_screen[y][x1], &hg_screen[y + n][x1], w);
  hgVBoxFill(x1, std::max(y1, y2 - n + 1), x2, y2, colour);
}

void hgVScrDown(int x1, int y1, int x2, int y2, int n, int colour) {
  if (!clip(x1, y1, x2, y2) || n <= 0) return;
  size_t w = (size_t)(x2 - x1 + 1);
  for (int y = y2; y - n >= y1; y--) memmove(&hg_screen[y][x1], &hg_screen[y - n][x1], w);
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
  hg_serial++;
}

// ---- selection and drawing calls ----

void hgEnablePlot(hgPlotFn f) { plot_fn = f; }
void hgEnableBoxFill(hgBoxFn f) { box_fill_fn = f; }
void hgEnableHVline(hgHLineFn h, hgVLineFn v) {
  hline_fn = h;
  vline_fn = v;
}
void hgEnableLine(hgBoxFn f) { line_fn = f; }
void hgEnableScrUp(hgScrFn f) { scr_up_fn = f; }
void hgEnableScrDown(hgScrFn f) { scr_down_fn = f; }
void hgEnableImgSize(hgImgSizeFn f) { img_size_fn = f; }
void hgEnableImage(hgImageFn get, hgImageFn put) {
  get_image_fn = get;
  put_image_fn = put;
}

void hgPlotXy(int x, int y, int colour) { plot_fn(x, y, colour); }
void hgBoxFill(int x1, int y1, int x2, int y2, int colour) { box_fill_fn(x1, y1, x2, y2, colour); }
void hgBox(int x1, int y1, int x2, int y2, int colour) {
  hline_fn(x1, x2, y1, colour);
  hline_fn(x1, x2, y2, colour);
  vline_fn(x1, y1, y2, colour);
  vline_fn(x2, y1, y2, colour);
}
void hgLine(int x1, int y1, int x2, int y2, int colour) { line_fn(x1, y1, x2, y2, colour); }
void hgScrUp(int x1, int y1, int x2, int y2, int n, int colour) { scr_up_fn(x1, y1, x2, y2, n, colour); }
void hgScrDown(int x1, int y1, int x2, int y2, int n, int colour) { scr_down_fn(x1, y1, x2, y2, n, colour); }
long hgImgSize(int x1, int y1, int x2, int y2) { return img_size_fn(x1, y1, x2, y2); }
void hgGetImage(int x1, int y1, int x2, int y2, void *buffer) { get_image_fn(x1, y1, x2, y2, buffer); }
void hgPutImage(int x1, int y1, int x2, int y2, void *buffer) { put_image_fn(x1, y1, x2, y2, buffer); }
