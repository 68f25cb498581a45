/*
 * Checks the drawing calls by what they leave in hg_screen, the 640 by 480 array of colour numbers
 * they share. Each test paints known shapes or patterns, then reads single pixels, counts a colour
 * or compares whole screens. The last two hold the one-bit image calls to a slow pixel-by-pixel
 * reference, and the change record to the spans that were painted.
 */
#include "fixture.h"

using Kit = Editor;

TEST_F(Kit, RectanglesAndLinesIncludeBothEnds) {
  hgBoxFill(10, 10, 12, 11, 3);
  EXPECT_EQ(count_colour(0, 0, 30, 30, 3), 6);
  hgBox(20, 20, 24, 22, 4);
  // Only the outline is drawn: a 5 by 3 box has 15 pixels, less the 3 inside.
  EXPECT_EQ(count_colour(20, 20, 24, 22, 4), 12);
  hgLine(0, 100, 9, 100, 5);
  hgLine(3, 200, 3, 205, 5);
  hgLine(100, 300, 110, 305, 5);
  EXPECT_EQ(count_colour(0, 100, 639, 100, 5), 10);
  EXPECT_EQ(count_colour(3, 200, 3, 210, 5), 6);
  EXPECT_EQ(hg_screen[300][100], 5);
  EXPECT_EQ(hg_screen[305][110], 5);
}

TEST_F(Kit, OffScreenDrawingIsClipped) {
  hgBoxFill(-100, -100, 700, 500, 2);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 2), 640 * 480);
  hgPlotXy(640, 0, 1);
  hgPlotXy(-1, 5, 1);
  hgLine(-50, -50, 700, 700, 1);
  hgScrUp(600, 400, 900, 900, 24, 3);
  hgScrDown(-10, -10, 5, 5, 2, 3);
  // This pixel shows that hgScrUp cuts its rectangle to the screen before it fills. A 24-row strip
  // counted up from y 900 would lie wholly below row 479.
  EXPECT_EQ(hg_screen[479][639], 3);
}

TEST_F(Kit, ScrollMovesAndFills) {
  // Each row's colour tells where it came from: after scrolling up 24, row 80 shows row 104's
  // colour, 104 % 16 = 8.
  for (int y = 80; y <= 465; y++) hgBoxFill(25, y, 615, y, y % 16);
  hgScrUp(25, 80, 615, 465, 24, 7);
  EXPECT_EQ(hg_screen[80][100], (80 + 24) % 16);
  EXPECT_EQ(hg_screen[441][100], (465) % 16);
  EXPECT_EQ(count_colour(25, 442, 615, 465, 7), 591 * 24);
  EXPECT_EQ(hg_screen[100][24], 0);  // outside the rectangle untouched
  hgScrDown(25, 80, 615, 465, 24, 9);
  EXPECT_EQ(count_colour(25, 80, 615, 103, 9), 591 * 24);
  EXPECT_EQ(hg_screen[104][100], (80 + 24) % 16);
}

TEST_F(Kit, ImagesRoundTripAnyRectangle) {
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) hg_screen[y][x] = (uint8_t)((x ^ y) & 15);
  auto before = screen();
  struct {
    int x1, y1, x2, y2;
  } rects[] = {{0, 0, 639, 479}, {5, 7, 5, 7}, {600, 400, 700, 500}, {-5, -5, 3, 3}};
  for (auto r : rects) {
    std::vector<uint8_t> buf((size_t)hgImgSize(r.x1, r.y1, r.x2, r.y2));
    hgGetImage(r.x1, r.y1, r.x2, r.y2, buf.data());
    // Wipes the saved area, so the screen can match again only if hgPutImage really restores it.
    hgBoxFill(r.x1, r.y1, r.x2, r.y2, 0);
    hgPutImage(r.x1, r.y1, r.x2, r.y2, buf.data());
    EXPECT_EQ(screen(), before);
  }
}

TEST_F(Kit, PaletteStartsAsVgaAndTakesSixBitLevels) {
  EXPECT_EQ(hg_palette[7][0], 42);
  EXPECT_EQ(hg_palette[9][2], 63);
  rgb_set();
  EXPECT_EQ(hg_palette[7][0], 57);
  EXPECT_EQ(hg_palette[11][2], 63);
  EXPECT_EQ(hg_palette[9][1], 31);
  uint8_t rgb[3];
  // hg_rgb gives eight-bit levels, so full red reads 255 and not the palette's own top level, 63.
  hg_rgb(15, rgb);
  EXPECT_EQ(rgb[0], 255);
}

// The one-bit image calls paint exactly what a box fill and a plot per set
// bit paint, wherever the image lies: inside, at each edge, partly off.
TEST_F(Kit, OneBitImagesMatchPlottingBitByBit) {
  uint8_t bits[3 * 24];
  for (size_t i = 0; i < sizeof bits; i++) bits[i] = (uint8_t)(i * 151 + 7);
  const struct {
    int x, y, width, height;
  } places[] = {
      {25, 80, 24, 24}, {601, 440, 12, 24}, {603, 200, 24, 24}, {628, 10, 12, 24},  {630, 455, 24, 24},
      {-5, -3, 24, 24}, {0, 0, 8, 16},      {632, 464, 8, 16},  {100, 470, 16, 16}, {7, 9, 1, 1},
  };
  for (auto p : places) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width));
    // Rows start on a byte boundary: a 12-pixel row takes 2 bytes, the last 4 bits unused.
    int row_bytes = (p.width + 7) / 8;
    auto reference = [&](int background) {
      for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) hg_screen[y][x] = (uint8_t)((x * 3 + y) & 15);
      // The box includes both ends, so the background reaches one column and one row past the
      // image: 25 by 25 for a 24 by 24 glyph. hgVPutCell must clear the same area.
      if (background >= 0) hgVBoxFill(p.x, p.y, p.x + p.width, p.y + p.height, background);
      for (int r = 0; r < p.height; r++)
        for (int c = 0; c < p.width; c++)
          if (bits[r * row_bytes + c / 8] & (0x80 >> c % 8)) hgVPlotXy(p.x + c, p.y + r, 14);
      return screen();
    };
    auto fast = [&](int background) {
      for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) hg_screen[y][x] = (uint8_t)((x * 3 + y) & 15);
      if (background >= 0)
        hgVPutCell(p.x, p.y, p.width, p.height, bits, 14, background);
      else
        hgVPutBits(p.x, p.y, p.width, p.height, bits, 14);
      return screen();
    };
    EXPECT_EQ(fast(-1), reference(-1));
    EXPECT_EQ(fast(7), reference(7));
  }
}

// A backend is told which pixels changed, row by row, and only those.
TEST_F(Kit, ChangesAreTrackedRowByRow) {
  hg_changes_taken();
  EXPECT_GT(hg_changes().top, hg_changes().bottom);
  hgVBoxFill(10, 20, 30, 21, 3);
  hgVPlotXy(5, 21, 2);
  uint8_t bits[2] = {0x80, 0x01};
  hgVPutBits(600, 400, 8, 2, bits, 1);
  // A reference, so the later palette change and reset show through it.
  const HgChanges &c = hg_changes();
  EXPECT_EQ(c.top, 20);
  EXPECT_EQ(c.bottom, 401);
  EXPECT_EQ(c.left[20], 10);
  EXPECT_EQ(c.right[20], 30);
  // A row keeps one span, not a list: the pixel at 5 and the fill from 10 to 30 merge into 5 to
  // 30.
  EXPECT_EQ(c.left[21], 5);
  EXPECT_EQ(c.right[21], 30);
  EXPECT_GT(c.left[22], c.right[22]);
  EXPECT_EQ(c.left[400], 600);
  EXPECT_EQ(c.palette, 0);
  hgSetRGBpalette(3, 1, 2, 3);
  EXPECT_EQ(c.palette, 1);
  hg_changes_taken();
  EXPECT_GT(c.top, c.bottom);
  EXPECT_EQ(c.palette, 0);
}
