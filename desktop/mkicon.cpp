// mkicon HEAD.IMG SVG PNG: the desktop icon, drawn from the first of the
// editor's title glyphs: the glyph in black on the title strip's colour, a
// rounded tile with the title's raised edge. Written as a scalable SVG and
// as a 64 x 64 PNG, pixel for pixel the same picture.
#include <png.h>

#include <cstdio>
#include <cstdlib>

enum { GLYPH = 24, SCALE = 2, MARGIN = 8, SIZE = GLYPH * SCALE + 2 * MARGIN, RADIUS = 8 };

static unsigned char glyph[GLYPH * 3];

static bool ink(int x, int y) {  // in icon pixels
  if (x < MARGIN || y < MARGIN || x >= SIZE - MARGIN || y >= SIZE - MARGIN) return false;
  int gx = (x - MARGIN) / SCALE, gy = (y - MARGIN) / SCALE;
  return glyph[gy * 3 + gx / 8] >> (7 - gx % 8) & 1;
}

// Outside the rounded corners: the pixel's centre beyond the corner circle.
static bool outside(int x, int y) {
  auto corner = [](int v) {
    return v < RADIUS ? RADIUS - v - 0.5 : v >= SIZE - RADIUS ? v - (SIZE - RADIUS) + 0.5 : 0;
  };
  double dx = corner(x), dy = corner(y);
  return dx > 0 && dy > 0 && dx * dx + dy * dy > RADIUS * RADIUS;
}

// The title strip's colours (6-bit palette levels 51, 42, 63 for the strip).
static const unsigned char strip[3] = {206, 170, 255}, light[3] = {255, 255, 255}, dark[3] = {128, 128, 128};

static const unsigned char *colour(int x, int y) {
  static const unsigned char black[3] = {0, 0, 0};
  if (ink(x, y)) return black;
  if (x == 0 || y == 0) return light;
  if (x == SIZE - 1 || y == SIZE - 1) return dark;
  return strip;
}

static int write_svg(const char *path) {
  FILE *f = fopen(path, "w");
  if (!f) return -1;
  fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  fprintf(f, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n",
          SIZE, SIZE, SIZE, SIZE);
  fprintf(f, "  <rect x=\"0.5\" y=\"0.5\" width=\"%d\" height=\"%d\" rx=\"%d\" fill=\"#%02x%02x%02x\"",
          SIZE - 1, SIZE - 1, RADIUS, strip[0], strip[1], strip[2]);
  fprintf(f, " stroke=\"#%02x%02x%02x\" stroke-width=\"1\"/>\n", dark[0], dark[1], dark[2]);
  fprintf(f, "  <g fill=\"#000000\">\n");
  for (int y = 0; y < GLYPH; y++)
    for (int x = 0; x < GLYPH; x++)
      if (ink(MARGIN + x * SCALE, MARGIN + y * SCALE))
        fprintf(f, "    <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>\n", MARGIN + x * SCALE,
                MARGIN + y * SCALE, SCALE, SCALE);
  fprintf(f, "  </g>\n</svg>\n");
  return fclose(f) == 0 ? 0 : -1;
}

static int write_png(const char *path) {
  FILE *f = fopen(path, "wb");
  if (!f) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return -1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, SIZE, SIZE, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < SIZE; y++) {
    unsigned char row[SIZE * 4];
    for (int x = 0; x < SIZE; x++) {
      const unsigned char *c = colour(x, y);
      for (int k = 0; k < 3; k++) row[x * 4 + k] = c[k];
      row[x * 4 + 3] = outside(x, y) ? 0 : 255;
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0 ? 0 : -1;
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: mkicon HEAD.IMG SVG PNG\n");
    return 2;
  }
  FILE *in = fopen(argv[1], "rb");
  if (!in || fread(glyph, 1, sizeof glyph, in) != sizeof glyph) {
    fprintf(stderr, "mkicon: cannot read the title glyph from %s\n", argv[1]);
    return 1;
  }
  fclose(in);
  if (write_svg(argv[2]) != 0 || write_png(argv[3]) != 0) {
    fprintf(stderr, "mkicon: cannot write the icon\n");
    return 1;
  }
  return 0;
}
