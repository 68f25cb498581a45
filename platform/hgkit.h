// The graphics kit: a 640x480 16-colour screen with the kit's call names.
// Each drawing call goes through the routine chosen by its hgEnable... call,
// as on the VGA driver the editor was written for.
#pragma once
#include <cstdint>

enum { HG_WIDTH = 640, HG_HEIGHT = 480 };

// display and mode
void hgSetDisplay(int type);  // 0: 640x480x16; ends the program when no screen can be had
void hgSetMode(int mode);     // 1: graphics (window shown), 0: text console (window hidden)
void hgSetRGBpalette(int colour, int red, int green, int blue);  // 6-bit levels
void hgVMEMEnd();

// routine types and the VGA routines
typedef void (*hgPlotFn)(int x, int y, int colour);
typedef void (*hgBoxFn)(int x1, int y1, int x2, int y2, int colour);
typedef void (*hgHLineFn)(int x1, int x2, int y, int colour);
typedef void (*hgVLineFn)(int x, int y1, int y2, int colour);
typedef void (*hgScrFn)(int x1, int y1, int x2, int y2, int n, int colour);
typedef long (*hgImgSizeFn)(int x1, int y1, int x2, int y2);
typedef void (*hgImageFn)(int x1, int y1, int x2, int y2, void *buffer);

void hgVPlotXy(int x, int y, int colour);
void hgVBoxFill(int x1, int y1, int x2, int y2, int colour);
void hgVhline(int x1, int x2, int y, int colour);
void hgVvline(int x, int y1, int y2, int colour);
void hgVLineG(int x1, int y1, int x2, int y2, int colour);
void hgVScrUp(int x1, int y1, int x2, int y2, int n, int colour);
void hgVScrDown(int x1, int y1, int x2, int y2, int n, int colour);
long hgVImgSize(int x1, int y1, int x2, int y2);
void hgVGetImage(int x1, int y1, int x2, int y2, void *buffer);
void hgVPutImage(int x1, int y1, int x2, int y2, void *buffer);

// One-bit images (glyphs): rows from the top, (width + 7) / 8 bytes a row,
// the most significant bit leftmost, a set bit ink. hgVPutBits sets the ink
// pixels to `colour` and leaves the others. hgVPutCell first fills the
// rectangle (x, y)-(x + width, y + height), both ends included, with
// `background`, then puts the ink: the same pixels as hgVBoxFill followed by
// hgVPutBits, in one pass.
void hgVPutBits(int x, int y, int width, int height, const uint8_t *bits, int colour);
void hgVPutCell(int x, int y, int width, int height, const uint8_t *bits, int colour, int background);

// selection calls
void hgEnablePlot(hgPlotFn f);
void hgEnableBoxFill(hgBoxFn f);
void hgEnableHVline(hgHLineFn h, hgVLineFn v);
void hgEnableLine(hgBoxFn f);
void hgEnableScrUp(hgScrFn f);
void hgEnableScrDown(hgScrFn f);
void hgEnableImgSize(hgImgSizeFn f);
void hgEnableImage(hgImageFn get, hgImageFn put);

// drawing calls; every rectangle and line includes both end points
void hgPlotXy(int x, int y, int colour);
void hgBoxFill(int x1, int y1, int x2, int y2, int colour);
void hgBox(int x1, int y1, int x2, int y2, int colour);
void hgLine(int x1, int y1, int x2, int y2, int colour);
void hgScrUp(int x1, int y1, int x2, int y2, int n, int colour);
void hgScrDown(int x1, int y1, int x2, int y2, int n, int colour);
long hgImgSize(int x1, int y1, int x2, int y2);
void hgGetImage(int x1, int y1, int x2, int y2, void *buffer);
void hgPutImage(int x1, int y1, int x2, int y2, void *buffer);

// For the backends and tests: the screen as palette indices, the palette as
// 6-bit levels, and a counter that changes whenever the screen does.
extern uint8_t hg_screen[HG_HEIGHT][HG_WIDTH];
extern uint8_t hg_palette[16][3];
extern unsigned long hg_serial;

// What the drawing calls changed since a backend last took it: rows top to
// bottom, and in row y the pixels left[y] to right[y] (none when left[y] >
// right[y]; no row at all when top > bottom). `palette` is set when a colour
// changed, which changes every pixel showing it.
struct HgChanges {
  int top, bottom, palette;
  int16_t left[HG_HEIGHT], right[HG_HEIGHT];
};
const HgChanges &hg_changes();
void hg_changes_taken();                  // the backend has shown them
int hg_mode();                            // the mode last set: 0 text, 1 graphics
void hg_reset();                          // blank screen, default palette, VGA routines selected
void hg_rgb(int colour, uint8_t rgb[3]);  // 8-bit levels of a palette entry
