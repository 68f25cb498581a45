#include "fixture.h"

using Kit = Editor;

TEST_F(Kit, RectanglesAndLinesIncludeBothEnds) {
  hgBoxFill(10, 10, 12, 11, 3);
  EXPECT_EQ(count_colour(0, 0, 30, 30, 3), 6);
  hgBox(20, 20, 24, 22, 4);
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
  EXPECT_EQ(hg_screen[479][639], 3);
}

TEST_F(Kit, ScrollMovesAndFills) {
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
  hg_rgb(15, rgb);
  EXPECT_EQ(rgb[0], 255);
}
