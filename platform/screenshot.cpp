#include "screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <png.h>

#include "hgkit.h"
#include "hostfile.h"

static char last_error[256];

static void on_png_error(png_structp png, png_const_charp message) {
  snprintf(last_error, sizeof last_error, "%s", message);
  png_longjmp(png, 1);
}

static void on_png_warning(png_structp, png_const_charp) {}

static uint8_t level8(uint8_t level6) {
  level6 &= 63;
  return (uint8_t)((level6 << 2) | (level6 >> 4));
}

// The pixels of one PNG: packed 1-bit rows as they stand, or palette
// indices turned into RGB a row at a time.
struct Rows {
  const uint8_t *pixels;
  size_t stride;            // bytes from one row to the next
  const uint8_t (*rgb)[3];  // palette of 8-bit levels; null for 1-bit rows
};

// libpng reports errors by longjmp, so this function keeps no object with a
// destructor; what it allocates is freed on both ways out.
static int write_png(const char *path, int w, int h, const Rows &rows) {
  if (w <= 0 || h <= 0 || w > 65536 || h > 65536) {
    snprintf(last_error, sizeof last_error, "bad image size %dx%d", w, h);
    return -1;
  }
  // Written whole or not at all: a failure leaves what the file held before.
  static HostReplace out;
  if (host_replace_open(path, &out) != 0) {
    snprintf(last_error, sizeof last_error, "%s", strerror(errno));
    return -1;
  }
  FILE *f = out.file;
  uint8_t *volatile row = rows.rgb ? (uint8_t *)malloc((size_t)w * 3) : nullptr;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if ((rows.rgb && !row) || !png || !info) {
    snprintf(last_error, sizeof last_error, "out of memory");
    png_destroy_write_struct(&png, &info);
    free(row);
    host_replace_abort(&out);
    return -1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    free(row);
    host_replace_abort(&out);
    return -1;
  }
  png_init_io(png, f);
  if (rows.rgb)
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  else
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (!rows.rgb) png_set_invert_mono(png);  // a set bit is ink: black
  for (int y = 0; y < h; y++) {
    const uint8_t *src = rows.pixels + (size_t)y * rows.stride;
    if (rows.rgb) {
      for (int x = 0; x < w; x++) memcpy(row + 3 * x, rows.rgb[src[x] & 15], 3);
      png_write_row(png, row);
    } else {
      png_write_row(png, src);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  free(row);
  if (host_replace_commit(&out) != 0) {
    snprintf(last_error, sizeof last_error, "%s", strerror(errno));
    return -1;
  }
  return 1;
}

int screenshot_write_indexed(const char *path, const uint8_t *pixels, int w, int h,
                             const uint8_t palette[16][3]) {
  uint8_t rgb[16][3];
  for (int i = 0; i < 16; i++)
    for (int c = 0; c < 3; c++) rgb[i][c] = level8(palette[i][c]);
  return write_png(path, w, h, Rows{pixels, (size_t)w, rgb});
}

int screenshot_write_mono(const char *path, const uint8_t *rows, int w, int h, int row_bytes) {
  if (row_bytes < (w + 7) / 8) {
    snprintf(last_error, sizeof last_error, "rows of %d bytes cannot hold %d pixels", row_bytes, w);
    return -1;
  }
  return write_png(path, w, h, Rows{rows, (size_t)row_bytes, nullptr});
}

int screenshot_write(const char *path) {
  return screenshot_write_indexed(path, &hg_screen[0][0], HG_WIDTH, HG_HEIGHT, hg_palette);
}

const char *screenshot_error() { return last_error; }
