#include "print_fixture.h"
#include "print_preview.h"

// The sheet each printer kind draws on: A4 at its resolution, and the row
// its first image line lands on.
struct Sheet {
  int kind;
  unsigned dots, rows;
  int top;
};
static const Sheet a4[] = {{PRINTER_PCL, 827, 1169, 50}, {PRINTER_KSSM, 992, 2105, 0}};

struct Preview : Print {
  std::string preview() const { return dir + "preview.png"; }
  void SetUp() override {
    Print::SetUp();
    setenv("RIVO_PRN_PREVIEW", preview().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("RIVO_PRN_PAPER");
    Print::TearDown();
  }
  static bool ink(const Picture &page, int row, int col) {
    return page.at((unsigned)col, (unsigned)row)[0] == 0;
  }
  static bool red(const Picture &page, int row, int col) {
    const uint8_t *p = page.at((unsigned)col, (unsigned)row);
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
  }
  // Draws raw job bytes; the pages it wrote.
  int draw(const Bytes &bytes) {
    EXPECT_EQ(preview_begin(preview().c_str()), 1);
    preview_bytes((const uint8_t *)bytes.data(), bytes.size());
    EXPECT_EQ(preview_end(), 1);
    return preview_pages();
  }
};

// The printout looks like the screen: every document row of the screen,
// dot for dot, on the sheet the preview draws from the bytes of either form.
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
  for (const Sheet &sheet : a4) {
    SCOPED_TRACE(sheet.kind);
    printer_kind = (int16_t)sheet.kind;
    ASSERT_EQ(print_out(), 1);
    EXPECT_EQ(preview_strays(), 0);
    EXPECT_EQ(preview_pages(), 1);
    Picture page = read_png(preview().c_str());
    ASSERT_EQ(page.width, sheet.dots);
    ASSERT_EQ(page.height, sheet.rows);
    for (int row = 0; row < (int)sheet.rows; row++) {
      int line = (row - sheet.top) / IMAGE_ROWS, r = (row - sheet.top) % IMAGE_ROWS;
      bool text = row >= sheet.top && line < n;
      int differ_at = -1;
      for (int c = 0; c < (int)sheet.dots && differ_at < 0; c++)
        if (ink(page, row, c) != (text && c < width && screen_dot(line, r, c))) differ_at = c;
      ASSERT_EQ(differ_at, -1) << "row " << row;
    }
  }
}

// What falls off the paper is cut, and marked red: dots right of the edge,
// and PCL rows below the sheet's end.
TEST_F(Preview, InkOffThePaperIsMarked) {
  load(Units(100, 'W'));  // 1212 dots: wider than either sheet
  for (const Sheet &sheet : a4) {
    SCOPED_TRACE(sheet.kind);
    printer_kind = (int16_t)sheet.kind;
    ASSERT_EQ(print_out(), 1);
    Picture page = read_png(preview().c_str());
    ASSERT_EQ(page.width, sheet.dots);
    int marked = 0;
    for (int r = 0; r < IMAGE_ROWS; r++) {
      make_image(&Memory[0]);
      bool cut = false;
      for (int c = (int)sheet.dots; c < IMAGE_DOTS; c++) cut |= (p_image[r][c / 8] & (0x80 >> (c % 8))) != 0;
      marked += red(page, sheet.top + r, (int)sheet.dots - 1);
      EXPECT_EQ(red(page, sheet.top + r, (int)sheet.dots - 1), cut) << r;
      EXPECT_FALSE(red(page, sheet.top + r, (int)sheet.dots - 7)) << r;
    }
    EXPECT_GT(marked, 0);
    EXPECT_FALSE(red(page, (int)sheet.rows - 1, 0));
  }
  // Rows past the end of a laser printer's sheet are lost: its bottom edge is red.
  Bytes rows = "\x1B"
               "E\x1B*t100R\x1B*r0A";
  for (int k = 0; k < 1200; k++) rows += Bytes("\x1B*b1W\x80");
  EXPECT_EQ(draw(rows + "\x1B*rbC\x0C"), 1);
  Picture page = read_png(preview().c_str());
  EXPECT_TRUE(ink(page, 1168 - 6, 0));
  EXPECT_TRUE(red(page, 1168, 400));
  EXPECT_FALSE(red(page, 1162, 400));
}

// A KSSM bit image leaves the paper where it stands: the next one goes on
// to its right, on the same rows, until a line feed moves the paper on by
// the line spacing (1/6 inch after a reset, n/180 after ESC 3 n).
TEST_F(Preview, KssmLinesMoveOnlyByLineFeeds) {
  auto column = [](int columns) {
    return Bytes("\x1B*!") + (char)columns + '\0' + Bytes(3 * columns, '\xFF');
  };
  EXPECT_EQ(draw("\x1B@" + column(1) + column(1) + "\r\n" + column(1) +
                 "\x1B"
                 "3\x18\r\n" +
                 column(1) + "\x0C"),
            1);
  Picture page = read_png(preview().c_str());
  for (int row : {0, 23, 30, 53, 54, 77}) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(ink(page, row, 0));
    EXPECT_EQ(ink(page, row, 1), row < 24);
  }
  for (int row : {24, 29, 78}) EXPECT_FALSE(ink(page, row, 0)) << row;
}

TEST_F(Preview, LetterPaper) {
  load(text("A"));
  setenv("RIVO_PRN_PAPER", "Letter", 1);
  ASSERT_EQ(print_out(), 1);
  Picture page = read_png(preview().c_str());
  EXPECT_EQ(page.width, 850u);
  EXPECT_EQ(page.height, 1100u);
  setenv("RIVO_PRN_PAPER", "folio", 1);  // unknown: A4, with a warning
  ASSERT_EQ(print_out(), 1);
  EXPECT_EQ(read_png(preview().c_str()).width, 827u);
}

// A PCL job ejects its page after PCL_PAGE_LINES lines; KSSM lines run over
// the sheet's end onto the next one. The pages are named after the first.
TEST_F(Preview, PagesFollowTheSheet) {
  Units document;
  for (int k = 0; k < 90; k++) document.insert(document.end(), {(uint16_t)('A' + k % 26), CR});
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
    EXPECT_EQ(preview_pages(), 3);  // 42 + 42 + 6 lines and the end
    Picture two = read_png((dir + name.second).c_str());
    ASSERT_EQ(two.height, 1169u);
    make_image(&Memory[PCL_PAGE_LINES * 2]);
    for (int r = 0; r < IMAGE_ROWS; r++)
      for (int c = 0; c < 2 * NARROW_DOTS; c++)
        ASSERT_EQ(ink(two, 50 + r, c), (p_image[r][c / 8] & (0x80 >> (c % 8))) != 0) << r << "," << c;
  }
  // Line 87 starts 2088 rows down the KSSM sheet: 17 of its rows on the first, 7 on the next.
  printer_kind = PRINTER_KSSM;
  setenv("RIVO_PRN_PREVIEW", preview().c_str(), 1);
  ASSERT_EQ(print_out(), 1);
  EXPECT_EQ(preview_pages(), 2);
  Picture one = read_png(preview().c_str()), two = read_png((dir + "preview-2.png").c_str());
  make_image(&Memory[87 * 2]);
  for (int r = 0; r < IMAGE_ROWS; r++)
    for (int c = 0; c < 2 * NARROW_DOTS; c++) {
      bool want = p_image[r][c / 8] & (0x80 >> (c % 8));
      if (r < 17)
        ASSERT_EQ(ink(one, 2088 + r, c), want) << r << "," << c;
      else
        ASSERT_EQ(ink(two, r - 17, c), want) << r << "," << c;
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
