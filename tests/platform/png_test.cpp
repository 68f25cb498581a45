/*
 * Checks that screenshots hold the right picture by writing PNG files and reading them back with
 * read_png. A small buffer with its own palette tests the conversion from colour indexes to RGB,
 * and the whole screen tests size and default colours. The last test covers the failures, which
 * return -1.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "hgkit.h"
#include "screenshot.h"
#include "png_read.h"

TEST(Png, AnIndexBufferComesBackThroughItsPalette) {
  // Palette levels run from 0 to 63 and come out as 0 to 255: 21 becomes 21 * 255 / 63 = 85. Entry
  // 0 stays black.
  uint8_t palette[16][3] = {};
  palette[1][0] = 63;                                                               // red at full level
  palette[2][1] = 21;                                                               // dark green
  palette[15][0] = palette[15][1] = palette[15][2] = 63;                            // white
  const uint8_t pixels[3][4] = {{0, 1, 2, 15}, {15, 2, 1, 0}, {1, 1, 0x11, 0xF2}};  // high bits ignored
  std::string path = testing::TempDir() + "rivo-png-small.png";
  ASSERT_EQ(screenshot_write_indexed(path.c_str(), &pixels[0][0], 4, 3, palette), 1);

  Picture p = read_png(path.c_str());
  // A picture that could not be read has size 0 and no pixels, and at() does not check its index,
  // so the sizes must hold before pixels are looked at.
  ASSERT_EQ(p.width, 4u);
  ASSERT_EQ(p.height, 3u);
  const struct {
    unsigned x, y;
    uint8_t r, g, b;
  } cases[] = {{0, 0, 0, 0, 0},       {1, 0, 255, 0, 0}, {2, 0, 0, 85, 0},  {3, 0, 255, 255, 255},
               {0, 1, 255, 255, 255}, {3, 1, 0, 0, 0},   {2, 2, 255, 0, 0}, {3, 2, 0, 85, 0}};
  for (const auto &c : cases) {
    const uint8_t *px = p.at(c.x, c.y);
    EXPECT_EQ(px[0], c.r) << c.x << "," << c.y;
    EXPECT_EQ(px[1], c.g) << c.x << "," << c.y;
    EXPECT_EQ(px[2], c.b) << c.x << "," << c.y;
  }
  unlink(path.c_str());
}

TEST(Png, TheScreenIsWrittenWholeWithTheDefaultColours) {
  hg_reset();
  // The last pixel of the last row shows that the picture is written to its very end.
  hgVPlotXy(639, 479, 14);  // yellow in the corner
  std::string path = testing::TempDir() + "rivo-png-screen.png";
  ASSERT_EQ(screenshot_write(path.c_str()), 1);
  Picture p = read_png(path.c_str());
  ASSERT_EQ(p.width, 640u);
  ASSERT_EQ(p.height, 480u);
  EXPECT_EQ(p.at(639, 479)[0], 255);
  EXPECT_EQ(p.at(639, 479)[1], 255);
  EXPECT_EQ(p.at(639, 479)[2], 85);
  EXPECT_EQ(p.at(0, 0)[0], 0);
  unlink(path.c_str());
}

TEST(Png, AFileThatCannotBeMadeIsReported) {
  EXPECT_EQ(screenshot_write("/nonexistent-dir/x.png"), -1);
  EXPECT_STREQ(screenshot_error(), "No such file or directory");
  uint8_t palette[16][3] = {};
  uint8_t pixel = 0;
  // A width of 0 is refused.
  EXPECT_EQ(screenshot_write_indexed("/tmp/unused.png", &pixel, 0, 1, palette), -1);
}
