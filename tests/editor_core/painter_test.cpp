#include "fixture.h"

// Glyphs are solid blocks here, so a painted cell is a block of ink.
struct Painter : Editor {
  void SetUp() override {
    Editor::SetUp();
    memset(sic, 0, sizeof sic);
    memset(spc, 0, sizeof spc);
    memset(sfc, 0, sizeof sfc);
    for (int i = 0; i < 72; i++) sic[i] = 0xFF;  // U+1100 solid
    for (int row = 0; row < 24; row++) {
      for (int g = 0; g < 258; g++) {
        eng[g * 48 + row * 2] = g == ' ' ? 0 : 0xFF;
        eng[g * 48 + row * 2 + 1] = g == ' ' ? 0 : 0xF0;
      }
    }
    hgBoxFill(0, 0, 639, 479, 5);  // what the painters must clear
  }
  static bool ink(int x1, int x2, int y = 80) {
    return count_colour(x1, y, x2, y + 23, 0) == (x2 - x1 + 1) * 24;
  }
  static bool background(int x1, int x2, int y = 80) {
    return count_colour(x1, y, x2, y + 24, 7) == (x2 - x1 + 1) * 25;
  }
};

TEST_F(Painter, EmptyLineShowsTheLineEndMarkAndClears) {
  load({CR});
  Print_s24_len(25, 80, Memory, 64, 0);
  EXPECT_TRUE(ink(25, 36));
  EXPECT_TRUE(background(37, 613));
  EXPECT_EQ(hg_screen[80][614], 5);  // the tail stops short of x 615
  EXPECT_EQ(Rescreen, -1);
}

TEST_F(Painter, LineFromTheSecondHalfOfACluster) {
  load({0x1100, 0x1161, 0x11A8, 'b', CR});
  Print_s24_len(25, 80, &Memory[1], 64, 0);
  EXPECT_TRUE(background(25, 36));  // a blank half cell
  EXPECT_TRUE(ink(37, 48));         // then b, the final skipped
  EXPECT_TRUE(ink(49, 60));         // and the line-end mark
  EXPECT_TRUE(background(61, 613));

  // The half cell's space is always the document colour, whatever the line's.
  for (int row = 0; row < 24; row++) eng[' ' * 48 + row * 2] = 0x80;
  Print_s24_len(25, 80, &Memory[1], 64, 3);
  EXPECT_EQ(hg_screen[90][25], 0);
  EXPECT_EQ(hg_screen[90][37], 3);
}

TEST_F(Painter, RightEdge) {
  load({0x1100, 0x1161, CR});
  Print_s24_len(601, 80, Memory, 64, 0);  // a cluster does not fit at 601
  EXPECT_TRUE(background(601, 613));
  load({'a', CR});
  hgBoxFill(0, 0, 639, 479, 5);
  Print_s24_len(601, 80, Memory, 64, 0);  // a narrow cell does; the mark after it does not
  EXPECT_TRUE(ink(601, 612));
  EXPECT_EQ(hg_screen[90][613], 7);  // cleared with the cell, no mark
  EXPECT_EQ(hg_screen[90][614], 5);
}

TEST_F(Painter, StopsAtOnceForAWaitingKey) {
  load({'A', CR});
  bios_push_key('x', 0x2D, 0);
  Print_s24_len(25, 80, Memory, 64, 0);
  EXPECT_EQ(Rescreen, 1);
  EXPECT_EQ(count_colour(0, 0, 639, 479, 5), 640 * 480);
  EXPECT_EQ(bios_keys_waiting(), 1);

  Rescreen = -1;
  load({CR});
  Print_s24_len(25, 80, Memory, 64, 0);
  EXPECT_TRUE(ink(25, 36));         // the mark is painted
  EXPECT_EQ(hg_screen[90][40], 5);  // the tail is not
  EXPECT_EQ(Rescreen, 1);

  Rescreen = -1;
  Print_s24_len_no_break(25, 80, Memory, 64, 0);
  EXPECT_TRUE(background(37, 613));
  EXPECT_EQ(Rescreen, -1);
}

// Text that breaks the cluster form: each stray unit is one narrow cell and
// painting stops at the line end.
TEST_F(Painter, MalformedTextStaysOnItsLine) {
  load({0x1161, 0x11A8, 0x1100, 0x2603, 0x000A, CR, 'z', CR});
  Print_s24_len_no_break(25, 80, Memory, 64, 0);
  // five narrow cells (the line feed is a solid glyph here), then the line-end mark
  EXPECT_TRUE(ink(73, 84));
  EXPECT_TRUE(ink(85, 96));
  EXPECT_TRUE(background(97, 613));
}

TEST_F(Painter, FindLength) {
  load({'A', 'B', CR, 'C', CR});
  EXPECT_EQ(findlength(Memory), 3);
}

TEST_F(Painter, SixteenDotStrings) {
  memset(EF, 0xFF, sizeof EF);
  memset(HF1, 0xFF, sizeof HF1);
  EXPECT_EQ(Print_s16(100, 200, "AB", 64, 1), 2);
  EXPECT_EQ(count_colour(100, 200, 115, 215, 1), 16 * 16);
  EXPECT_EQ(hg_screen[200][116], 5);
  EXPECT_EQ(Print_s16(100, 300, "\x88\x61\x88\x61\x88\x61", 64, 2), 6);
  EXPECT_EQ(count_colour(100, 300, 147, 315, 2), 48 * 16);
  EXPECT_EQ(hg_screen[300][148], 5);
  // a lead byte at the end pairs with the terminating zero and stops there
  EXPECT_EQ(Print_s16(100, 400, "A\x88", 64, 3), 2);
  EXPECT_EQ(count_colour(108, 400, 123, 415, 3), 16 * 16);
  EXPECT_EQ(hg_screen[400][124], 5);
}

TEST_F(Painter, ClusterRecordWithNarrowUnit) {
  uint16_t rec[3] = {'Q', 0, 0};
  Print_c24(25, 80, rec, 64, 0);
  EXPECT_TRUE(ink(25, 36));
  EXPECT_EQ(hg_screen[80][37], 5);
  uint16_t han[3] = {0x1100, VOWEL_FILLER, NO_FINAL_MARK};
  Print_c24(200, 80, han, 64, 0);
  EXPECT_TRUE(ink(200, 223));
}
