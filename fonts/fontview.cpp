// fontview: paints UTF-8 text with rivo's font files into a PNG at 1x, the
// way the editor composes it, to look at the glyphs and to OCR them.
//   24-dot: OR of the initial, vowel and final glyph, 24x24 a syllable,
//           12x24 an ASCII character or tone mark.
//   16-dot: johab pieces chosen by the variant-set rules, 16x16 a syllable,
//           8x16 an ASCII character; jamo outside johab paint nothing.
// Complete syllables (U+AC00..U+D7A3) are taken as their jamo, and the
// units fall into the editor's cells: a jamo out of cluster order is a
// narrow cell, its glyph squeezed to half width.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cell.h"
#include "font_layout.h"
#include "johab16.h"

static std::vector<uint8_t> han24, eng24, han16, eng16;

static bool load(const std::string &dir, const char *name, std::vector<uint8_t> &data, size_t size) {
  std::string path = dir + "/" + name;
  FILE *f = std::fopen(path.c_str(), "rb");
  data.assign(size, 0);
  size_t got = f ? std::fread(data.data(), 1, size, f) : 0;
  if (f) std::fclose(f);
  if (got != size)
    std::fprintf(stderr, "fontview: %s is missing or shorter than %zu bytes\n", path.c_str(), size);
  return got == size;
}

// ---------------------------------------------------------------- text
// The units of the text, ending with a line end; a character outside
// UCS-2 is a '?'.
static std::vector<uint16_t> decode_utf8(const std::string &s) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back('?');
      i++;
      continue;
    }
    unsigned cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; k++) cp = cp << 6 | (s[i + k] & 0x3F);
    i += len;
    if (johab::is_syllable(cp)) {
      johab::Syllable syl = johab::split(cp);
      out.push_back(INITIAL_FIRST + syl.initial);
      out.push_back(VOWEL_FIRST + 1 + syl.vowel);
      if (syl.final) out.push_back(FINAL_FIRST - 1 + syl.final);
    } else {
      out.push_back(uint16_t(cp > 0xFFFF ? '?' : cp));
    }
  }
  out.push_back('\n');
  return out;
}

struct Cell {
  bool cluster;
  unsigned a, b, c;  // initial, vowel, final (0x11FA none); or a narrow unit in a
};

// The cells of the line at u[i], i past its line end after it.
static std::vector<Cell> cells_of(const std::vector<uint16_t> &u, size_t &i) {
  std::vector<Cell> line;
  for (; u[i] != '\n'; i += cell_units(&u[i])) {
    int n = cluster_length(&u[i]);
    line.push_back(n ? Cell{true, u[i], u[i + 1], n == 3 ? u[i + 2] : NO_FINAL_MARK}
                     : Cell{false, u[i], 0, 0});
  }
  i++;
  return line;
}

// A stray jamo in its place of a cluster, the others fillers.
static Cell stray_cluster(unsigned u) {
  int k = jamo_class(u);
  return Cell{true, k == JAMO_INITIAL ? u : INITIAL_FILLER, k == JAMO_VOWEL ? u : VOWEL_FILLER,
              k == JAMO_FINAL ? u : NO_FINAL_MARK};
}

// ---------------------------------------------------------------- canvas
static int canvas_w, canvas_h;
static std::vector<uint8_t> canvas;  // 1 = ink

static void paint(int x, int y, const uint8_t *img, int w, int h) {
  int bytes = (w + 7) / 8;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++)
      if ((img[r * bytes + c / 8] >> (7 - c % 8)) & 1) {
        int px = x + c, py = y + r;
        if (px >= 0 && px < canvas_w && py >= 0 && py < canvas_h) canvas[py * canvas_w + px] = 1;
      }
}

static void compose24(const Cell &cell, uint8_t img[font::CLUSTER_BYTES]) {
  const uint8_t *parts[3] = {&han24[font::jamo_at(cell.a)], &han24[font::jamo_at(cell.b)],
                             &han24[font::jamo_at(cell.c)]};
  std::memset(img, 0, font::CLUSTER_BYTES);
  for (const uint8_t *p : parts)
    for (size_t k = 0; k < font::CLUSTER_BYTES; k++) img[k] |= p[k];
}

static int paint24(int x, int y, const Cell &cell) {
  uint8_t img[font::CLUSTER_BYTES], narrow[font::NARROW_BYTES];
  if (cell.cluster) {
    compose24(cell, img);
    paint(x, y, img, 24, 24);
    return 24;
  }
  if (jamo_class(cell.a) != JAMO_NONE) {
    compose24(stray_cluster(cell.a), img);
    font::squeeze_to_narrow(img, 24, narrow);
    paint(x, y, narrow, 12, 24);
    return 12;
  }
  int glyph = font::eng_glyph(cell.a);
  paint(x, y, &eng24[font::NARROW_BYTES * (glyph < 0 ? '?' : glyph)], 12, 24);
  return 12;
}

// Johab code of a cell; jamo that johab lacks take field 0 and paint nothing.
static unsigned johab_of(const Cell &cell) {
  using namespace johab;
  int cho = cell.a == INITIAL_FILLER ? INITIAL_FILL
            : cell.a <= 0x1112       ? initial_field(cell.a - INITIAL_FIRST)
                                     : 0;
  int jung = cell.b == VOWEL_FILLER                 ? VOWEL_FILL
             : cell.b >= 0x1161 && cell.b <= 0x1175 ? vowel_field[cell.b - 0x1161]
                                                    : 0;
  int jong = cell.c == NO_FINAL_MARK ? FINAL_NONE
             : cell.c <= 0x11C2      ? final_field(cell.c - FINAL_FIRST + 1)
                                     : 0;
  return code(cho, jung, jong);
}

static int paint16(int x, int y, const Cell &cell) {
  uint8_t img[font::HAN16_BYTES], narrow[font::ASC16_BYTES];
  if (cell.cluster) {
    johab16::compose(han16.data(), uint16_t(johab_of(cell)), img);
    paint(x, y, img, 16, 16);
    return 16;
  }
  if (jamo_class(cell.a) != JAMO_NONE) {
    johab16::compose(han16.data(), uint16_t(johab_of(stray_cluster(cell.a))), img);
    font::squeeze_to_narrow(img, 16, narrow);
    paint(x, y, narrow, 8, 16);
    return 8;
  }
  unsigned n = cell.a < 0x80 ? cell.a : '?';
  paint(x, y, &eng16[font::ASC16_BYTES * n], 8, 16);
  return 8;
}

static bool write_png(const char *path) {
  FILE *f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, canvas_w, canvas_h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(canvas_w);
  for (int y = 0; y < canvas_h; y++) {
    for (int x = 0; x < canvas_w; x++) row[x] = canvas[y * canvas_w + x] ? 0 : 255;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

static int usage() {
  std::fprintf(stderr,
               "usage: fontview [-d FONTDIR] [-s 24|16] [-f TEXTFILE] -o OUT.png [TEXT]\n"
               "paints TEXT (or the file's UTF-8 lines) in the 24-dot form, the 16-dot form or both\n");
  return 2;
}

int main(int argc, char **argv) {
  std::string dir = ".", text, out;
  int size = 0;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "-d" && has_value)
      dir = argv[++i];
    else if (a == "-o" && has_value)
      out = argv[++i];
    else if (a == "-s" && has_value)
      size = std::atoi(argv[++i]);
    else if (a == "-f" && has_value) {
      FILE *f = std::fopen(argv[++i], "rb");
      if (!f) {
        std::fprintf(stderr, "fontview: cannot read %s\n", argv[i]);
        return 1;
      }
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    } else if (a[0] != '-' && text.empty())
      text = a;
    else
      return usage();
  }
  if (out.empty() || (size != 0 && size != 16 && size != 24)) return usage();
  bool ok = true;  // every font is tried, so that each missing one is reported
  if (size != 16) {
    ok &= load(dir, "han24-2.fnt", han24, font::HAN24_SIZE);
    ok &= load(dir, "eng24.fnt", eng24, font::ENG24_SIZE);
  }
  if (size != 24) {
    ok &= load(dir, "han16.fnt", han16, font::HAN16_SIZE);
    ok &= load(dir, "eng16.fnt", eng16, font::ENG16_SIZE);
  }
  if (!ok) return 1;

  std::vector<uint16_t> units = decode_utf8(text);
  std::vector<std::vector<Cell>> lines;
  for (size_t i = 0; i < units.size();) lines.push_back(cells_of(units, i));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  const int margin = 8;
  int w24 = 0, w16 = 0;
  for (auto &line : lines) {
    int a = 0, b = 0;
    for (auto &cell : line) a += cell.cluster ? 24 : 12, b += cell.cluster ? 16 : 8;
    w24 = std::max(w24, a), w16 = std::max(w16, b);
  }
  int h24 = size != 16 ? 24 * int(lines.size()) : 0, h16 = size != 24 ? 16 * int(lines.size()) : 0;
  canvas_w = 2 * margin + std::max(size != 16 ? w24 : 0, size != 24 ? w16 : 0);
  canvas_h = 2 * margin + h24 + h16 + (h24 && h16 ? margin : 0);
  canvas.assign(size_t(canvas_w) * canvas_h, 0);

  int y = margin;
  if (size != 16)
    for (auto &line : lines) {
      int x = margin;
      for (auto &cell : line) x += paint24(x, y, cell);
      y += 24;
    }
  if (h24 && h16) y += margin;
  if (size != 24)
    for (auto &line : lines) {
      int x = margin;
      for (auto &cell : line) x += paint16(x, y, cell);
      y += 16;
    }
  if (!write_png(out.c_str())) {
    std::fprintf(stderr, "fontview: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
