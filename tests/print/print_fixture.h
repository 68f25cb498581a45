// Print jobs in-process: the editor of the editing tests (test-pattern
// glyphs), the printer port aimed at a file, a print command or the preview
// in a directory of the test's own, and the glyph placement the print image
// must show, worked out dot by dot.
#pragma once
#include <string>
#include <vector>

#include "../editor_edit/edit_fixture.h"
#include "../platform/png_read.h"
#include "../support/key_queue.h"
#include "function.h"
#include "jstr.h"
#include "printer.h"
#include "printer_port.h"
#include "test_support.h"

using Bytes = std::string;
using Image = std::vector<uint8_t>;  // IMAGE_ROWS x IMAGE_ROW_BYTES, as p_image

struct Print : Edit {
  TempDir temp;
  std::string dir = temp.path.string() + "/";
  void SetUp() override {
    Edit::SetUp();
    unsetenv("RIVO_PRN_PREVIEW");
    to_file();
  }
  void TearDown() override {
    prn_status_override = -1;
    unsetenv("RIVO_PRN");
    unsetenv("RIVO_PRN_PREVIEW");
    Edit::TearDown();
  }

  std::string out() const { return dir + "job.prn"; }
  void to_file() {
    write_file(out());
    setenv("RIVO_PRN", out().c_str(), 1);
  }
  // The bytes of one print command on the document as it stands.
  Bytes job() {
    to_file();
    print_out();
    return slurp(out());
  }

  // "" when equal, else where they part: failures stay readable.
  static std::string differ(const Bytes &got, const Bytes &want) {
    if (got == want) return "";
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) i++;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) +
           ", first difference at " + std::to_string(i);
  }

  // The keys of a dialog, queued before it runs.
  static void keys(std::initializer_list<int> codes) {
    for (int k : codes) queue_key(k);
  }
  static void keys(const std::string &text) {
    for (unsigned char c : text) bios_push_key(c, 0, 0);
  }

  // ---- the image as it must be ----

  static Image blank() { return Image(IMAGE_ROWS * IMAGE_ROW_BYTES, 0); }
  // ORs a glyph `width` dots wide (3 or 2 bytes a row) in at dot column x.
  static void place(Image &im, int x, const uint8_t *glyph, int width) {
    int row_bytes = width == CLUSTER_DOTS ? 3 : 2;
    for (int r = 0; r < IMAGE_ROWS; r++)
      for (int c = 0; c < width; c++)
        if (glyph[r * row_bytes + c / 8] & (0x80 >> (c % 8)))
          im[r * IMAGE_ROW_BYTES + (x + c) / 8] |= (uint8_t)(0x80 >> ((x + c) % 8));
  }
  static void place_cluster(Image &im, int x, uint16_t i, uint16_t v, uint16_t f) {
    uint8_t g[font::CLUSTER_BYTES];
    memset(g, 0, sizeof g);
    for (size_t b = 0; b < font::CLUSTER_BYTES; b++)
      g[b] = sic[(i - INITIAL_FIRST) * font::CLUSTER_BYTES + b] |
             spc[(v - VOWEL_FIRST) * font::CLUSTER_BYTES + b] |
             sfc[(f - FINAL_FIRST) * font::CLUSTER_BYTES + b];
    place(im, x, g, CLUSTER_DOTS);
  }
  static void place_eng(Image &im, int x, int glyph) {
    place(im, x, &eng[glyph * font::NARROW_BYTES], NARROW_DOTS);
  }
  static Image p_image_now() { return Image(&p_image[0][0], &p_image[0][0] + sizeof p_image); }

  // The screen's text row `row` as dots: 1 where the document's colour is.
  static bool screen_dot(int row, int r, int c) {
    return hg_screen[TEXT_TOP + ROW_HEIGHT * row + r][TEXT_LEFT + c] == char_color;
  }
};
