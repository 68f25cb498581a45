// eng24.fnt: 12x24 ASCII from Terminus Bold, the line-end mark and the
// cursor's underscore of our own, and the two tone marks from Noto.
#include "mkfont.h"

#include "document.h"

// Pictures of our own, '#' for ink, placed from the top row.
static const char *const line_end_mark[] = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "........##..",
    "........##..",
    "...#....##..",
    "..##....##..",
    ".#########..",
    "##########..",
    ".##.........",
    "..#.........",
};

static Bitmap picture(const char *const *rows, int n) {
  Bitmap b(12, 24);
  for (int y = 0; y < n; y++)
    for (int x = 0; rows[y][x]; x++)
      if (rows[y][x] == '#') b.set(x, y);
  return b;
}

// The cursor paints the underscore 4 pixels below its cell, so its stroke at
// row 19 lands on the cell's last row, a clear row below every glyph's ink
// (under a final it would read as part of the letter); it runs the full
// width so that two of them make one line under a syllable.
static const int underscore_row = 19;

// Terminus stands on row 18, so that its descenders end on row 21 and leave
// a row clear above the cursor's underline, as every Hangul glyph does.
static const int latin_baseline = 18;

std::vector<uint8_t> make_eng24(FT_Face terminus, FT_Face noto) {
  std::vector<uint8_t> out;
  for (unsigned n = 0; n < 256; n++) {
    Bitmap b(12, 24);
    if (n == 13) {
      b = picture(line_end_mark, sizeof line_end_mark / sizeof *line_end_mark);
    } else if (n == 0x5F) {
      for (int x = 0; x < 12; x++) b.set(x, underscore_row);
    } else if (n > 0x20 && n < 0x7F) {
      render(terminus, n, b, 0, latin_baseline);
      if (b.row[0]) b = Bitmap(12, 24), render(terminus, n, b, 0, latin_baseline + 1);  // `
    }
    b.row[0] = b.row[23] = 0;
    put_bitmap(out, b);
  }
  // The tone marks stand at the left edge, the side where they are written
  // beside a syllable, at mid height.
  for (unsigned cp : {unsigned(TONE_MARK_1), unsigned(TONE_MARK_2)}) {
    Bitmap b(12, 24);
    render(noto, cp, b, 0, han_baseline);
    put_bitmap(out, b);
  }
  return out;
}
