#include "print_fixture.h"
#include "print_preview.h"

enum { PAGE_ROWS = 1169 };  // an A4 sheet at 100 dpi

struct Preview : Print {
  std::string preview() const { return dir + "preview.png"; }
  void SetUp() override {
    Print::SetUp();
    setenv("RIVO_PRN_PREVIEW", preview().c_str(), 1);
  }
  static bool ink(const Picture &page, int row, int col) {
    return page.at((unsigned)col, (unsigned)row)[0] == 0;
  }
};

// The printout looks like the screen: every document row of the screen,
// dot for dot, in the pages the preview draws from the bytes of either form.
TEST_F(Preview, PrintoutLooksLikeTheScreen) {
  const Units lines[] = {
      {'A', 'b', ' ', '~', 0xE9},
      {0x1100, 0x1161, 0x1102, 0x1165, 0x11AB, 0x1140, 0x119E, 0x11EB},
      {0x302E, 0x1100, 0x1161, 0x302F, 'x'},
      {},
      {0x1161, 'A', 0x11A8, 0x1100, 'B'},                // vowel, final and initial out of cluster order
      {0x1100, 0x1161, 0x11A8, 0x11A8, 0x1100, 0x1100},  // a second final, an initial before an initial
      {0x4E00, 0x115F, 0x1160, 0x1100, 0x1161, 0x11FA},  // no glyph, fillers, the no-final marker stored
      Units(48, 'W'),                                    // the screen's full width with the line end
  };
  Units document;
  for (const Units &l : lines) {
    document.insert(document.end(), l.begin(), l.end());
    document.push_back(CR);
  }
  load(document);
  const int n = (int)std::size(lines), width = 49 * NARROW_DOTS;
  for (int kind : {PRINTER_PCL, PRINTER_KSSM}) {
    SCOPED_TRACE(kind);
    printer_kind = (int16_t)kind;
    ASSERT_EQ(print_out(), 1);
    EXPECT_EQ(preview_strays(), 0);
    EXPECT_EQ(preview_pages(), 1);
    Picture page = read_png(preview().c_str());
    ASSERT_EQ(page.width, (unsigned)IMAGE_DOTS);
    ASSERT_EQ(page.height, (unsigned)PAGE_ROWS);
    for (int line = 0; line < n; line++)
      for (int r = 0; r < IMAGE_ROWS; r++) {
        int differ_at = -1;
        for (int c = 0; c < IMAGE_DOTS && differ_at < 0; c++)
          if (ink(page, line * IMAGE_ROWS + r, c) != (c < width && screen_dot(line, r, c))) differ_at = c;
        ASSERT_EQ(differ_at, -1) << "line " << line << " row " << r;
      }
    for (int row = n * IMAGE_ROWS; row < PAGE_ROWS; row++)
      for (int c = 0; c < IMAGE_DOTS; c += 7) ASSERT_FALSE(ink(page, row, c)) << row;
  }
}

// The rows run on over the sheet's end; the pages are named after the first.
TEST_F(Preview, PagesFollowTheSheet) {
  Units document;
  for (int k = 0; k < 60; k++) document.insert(document.end(), {(uint16_t)('A' + k % 26), CR});
  load(document);
  const struct {
    std::string first, second;
  } names[] = {
      {"preview.png", "preview-2.png"},
      {"plain", "plain-2"},
      {"a.dir/page", "a.dir/page-2"},
      {".png", ".png-2"},
  };
  std::filesystem::create_directory(dir + "a.dir");
  for (const auto &name : names) {
    SCOPED_TRACE(name.first);
    setenv("RIVO_PRN_PREVIEW", (dir + name.first).c_str(), 1);
    ASSERT_EQ(print_out(), 1);
    EXPECT_EQ(preview_pages(), 2);
    Picture one = read_png((dir + name.first).c_str()), two = read_png((dir + name.second).c_str());
    ASSERT_EQ(one.height, (unsigned)PAGE_ROWS);
    ASSERT_EQ(two.height, (unsigned)PAGE_ROWS);
    // Line 48 starts 1152 rows down: 17 of its rows on the first sheet, 7 on the next.
    make_image(&Memory[48 * 2]);
    for (int r = 0; r < IMAGE_ROWS; r++)
      for (int c = 0; c < 2 * NARROW_DOTS; c++) {
        bool want = p_image[r][c / 8] & (0x80 >> (c % 8));
        if (r < 17)
          ASSERT_EQ(ink(one, 1152 + r, c), want) << r << "," << c;
        else
          ASSERT_EQ(ink(two, r - 17, c), want) << r << "," << c;
      }
    for (int c = 0; c < 2 * NARROW_DOTS; c++) ASSERT_FALSE(ink(two, 7 + 11 * IMAGE_ROWS, c));
  }
}

TEST_F(Preview, TakesThePrintersPlace) {
  unsetenv("RIVO_PRN");
  EXPECT_EQ(bios_printer_status(0), 0x90);
  load(text("A"));
  EXPECT_EQ(print_out(), 1);
  EXPECT_EQ(preview_pages(), 1);
}

TEST_F(Preview, APageThatCannotBeWrittenFailsTheJob) {
  setenv("RIVO_PRN_PREVIEW", (dir + "missing/preview.png").c_str(), 1);
  load(text("A"));
  bios_push_key(KEY_ENTER, 0, 0);
  unsigned long bells = bios_bell_count();
  ASSERT_EQ(set_printer(), 1);
  EXPECT_EQ(print_prn(), -1);
  EXPECT_EQ(bios_bell_count(), bells + 1);
}

// The preview reads the commands a job sends and skips everything else.
TEST_F(Preview, WhatTheDecoderTakes) {
  const struct {
    const char *name;
    Bytes bytes;
    long strays;
    int pages;
  } cases[] = {
      {"nothing", "", 0, 0},
      {"a PCL row", "\x1B*t100R\x1B*r0A\x1B*b1W\x80\x1B*rbC\x0C", 0, 1},
      {"an empty row is a row", Bytes("\x1B*b0W\x0C", 6), 0, 1},
      {"form feeds on a blank sheet", "\x0C\x0C", 0, 0},
      {"a reset after ink ends the page",
       "\x1B*b1W\x01\x1B"
       "E\x1B*b1W\x01",
       0, 2},
      {"a KSSM bit image", Bytes("\x1B@\x1B*!\x01\x00\xFF\xFF\xFF\x0C", 11), 0, 1},
      {"an empty bit image", Bytes("\x1B*!\x00\x00\x0C", 6), 0, 0},
      {"text", "xyz", 3, 0},
      {"a command not sent", "\x1BZ", 2, 0},
      {"a resolution no printer has", "\x1B*t123R", 1, 0},
      {"a PCL command not sent", "\x1B*p5X", 5, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(preview_begin(preview().c_str()), 1);
    preview_bytes((const uint8_t *)c.bytes.data(), c.bytes.size());
    EXPECT_EQ(preview_end(), 1);
    EXPECT_EQ(preview_strays(), c.strays);
    EXPECT_EQ(preview_pages(), c.pages);
  }
}
