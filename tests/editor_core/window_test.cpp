#include <string>

#include "fixture.h"
#include "jstr.h"

using Windows = Editor;

static void scribble(int seed) {
  for (int y = 0; y < 480; y += 3)
    for (int x = (y + seed) % 7; x < 640; x += 5) hg_screen[y][x] = (uint8_t)((x * y + seed) & 15);
}

TEST_F(Windows, NestedWindowsRestoreInReverse) {
  scribble(1);
  auto base = screen();
  ASSERT_EQ(Open_window(100, 100, 200, 100), 1);
  draw_bar(100, 100, 300, 200, 9);
  Shadow(105, 105, 295, 195);
  auto dialog = screen();
  ASSERT_EQ(Open_window(150, 150, 300, 60), 1);
  draw_bar(150, 150, 450, 210, 12);
  EXPECT_EQ(wincount, 1);
  Close_window();
  EXPECT_EQ(screen(), dialog);
  Close_window();
  EXPECT_EQ(screen(), base);
  EXPECT_EQ(wincount, -1);
  Close_window();  // nothing open: nothing happens
  EXPECT_EQ(screen(), base);

  // An error box over the dialog gives the dialog back intact.
  ASSERT_EQ(Open_window(100, 100, 200, 100), 1);
  draw_bar(100, 100, 300, 200, 9);
  Shadow(105, 105, 295, 195);
  EXPECT_EQ(screen(), dialog);
  memset(EF, 0xFF, sizeof EF);
  bios_push_key(13, 0x1C, 0);
  error(std::string(31, 'x').c_str());
  EXPECT_EQ(screen(), dialog);
  EXPECT_EQ(wincount, 0);
  Close_window();
  EXPECT_EQ(screen(), base);
}

TEST_F(Windows, BevelsAndTheirErasure) {
  hgBoxFill(0, 0, 639, 479, 9);
  Shadow(100, 100, 200, 150);
  EXPECT_EQ(hg_screen[98][98], 15);
  EXPECT_EQ(hg_screen[99][150], 15);
  EXPECT_EQ(hg_screen[152][202], 8);
  EXPECT_EQ(hg_screen[151][150], 8);
  Shadow(400, 300, 300, 200);         // corners reversed: sunken, inside
  EXPECT_EQ(hg_screen[202][350], 8);  // top inside edge dark
  EXPECT_EQ(hg_screen[298][350], 15);
  EXPECT_EQ(hg_screen[201][301], 8);
  UnShadow(100, 100, 200, 150, 9);
  UnShadow(400, 300, 300, 200, 9);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 9), 640 * 480);
}

TEST_F(Windows, ErrorBoxGeometryAndRestore) {
  scribble(2);
  auto base = screen();
  memset(EF, 0xFF, sizeof EF);
  std::string msg(31, 'x');
  bios_push_key(13, 0x1C, 0);
  unsigned long bells = bios_bell_count();
  // Look at the box while it is up: the key read happens after it is drawn.
  error(msg.c_str());
  EXPECT_EQ(bios_bell_count(), bells + 1);
  EXPECT_EQ(screen(), base);
  EXPECT_EQ(wincount, -1);
}

TEST_F(Windows, ErrorBoxIsDrawnAsSized) {
  memset(EF, 0xFF, sizeof EF);
  std::string msg(31, 'x');
  // Open a window whose save fails so the box stays on screen after closing.
  window_memory_limit = 0;
  bios_push_key(13, 0x1C, 0);
  error(msg.c_str());
  EXPECT_EQ(hg_screen[300][150], 9);
  EXPECT_EQ(hg_screen[330][150 + 268 - 20 + 20], 9);  // right edge x 418 = 150 + 268
  EXPECT_EQ(hg_screen[330][419], 0);
  EXPECT_EQ(hg_screen[325][160], 12);  // message 10 pixels in
  EXPECT_EQ(hg_screen[325][159], 9);
  EXPECT_EQ(wincount, -1);
}

TEST_F(Windows, FailedOpenKeepsTheStackBalanced) {
  scribble(3);
  ASSERT_EQ(Open_window(10, 10, 50, 50), 1);
  auto with_one = screen();
  window_memory_limit = 0;
  bios_push_key(27, 0x01, 0);  // dismisses the memory message
  EXPECT_EQ(Open_window(100, 100, 50, 50), -1);
  EXPECT_EQ(wincount, 1);
  window_memory_limit = -1;
  draw_bar(100, 100, 150, 150, 4);
  Close_window();  // the failed one: restores nothing
  EXPECT_EQ(hg_screen[120][120], 4);
  EXPECT_EQ(wincount, 0);
  Close_window();
  EXPECT_EQ(wincount, -1);
}

TEST_F(Windows, EleventhWindowIsRefused) {
  for (int i = 0; i < MAX_WINDOWS; i++) ASSERT_EQ(Open_window(i, i, 10, 10), 1);
  bios_push_key(27, 0x01, 0);
  EXPECT_EQ(Open_window(0, 0, 10, 10), -1);
  EXPECT_EQ(wincount, MAX_WINDOWS - 1);
  Close_window();  // closes the refused one
  EXPECT_EQ(wincount, MAX_WINDOWS - 1);
  for (int i = 0; i < MAX_WINDOWS; i++) Close_window();
  EXPECT_EQ(wincount, -1);
}

TEST_F(Windows, MainFrameAndTitle) {
  init_screen();                      // the title glyphs come from head.img, found wherever rivo runs
  EXPECT_EQ(hg_screen[20][100], 11);  // title strip
  EXPECT_EQ(hg_screen[8][300], 15);   // its raised bevel
  EXPECT_EQ(hg_screen[39][300], 8);
  EXPECT_GT(count_colour(222, 13, 245, 36, 0), 50);  // the first title glyph
  EXPECT_EQ(hg_screen[200][300], 7);                 // document area
}

TEST(ScreenText, JohabLiterals) {
  EXPECT_STREQ("가"_j, "\x88\x61");
  EXPECT_STREQ("[영문]"_j, "[\xB5\x77\xA2\x85]");
  EXPECT_STREQ("힝"_j, "\xD3\xB7");
  EXPECT_STREQ("ㄱ"_j, "\x88\x41");
}
