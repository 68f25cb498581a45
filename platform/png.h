// Screenshots: the screen written as a PNG of 8-bit RGB pixels.
#pragma once
#include <cstdint>

// This header sits where <png.h> is looked for first by everything that uses
// the platform's include directory, so it brings libpng's own header along:
// code that includes <png.h> for libpng still gets it.
#include <libpng16/png.h>

// Writes a w x h buffer of palette indices (one byte a pixel, rows from the
// top) through a palette of 6-bit levels. 1 when written, else -1 (see png_error).
int png_write_indexed(const char *path, const uint8_t *pixels, int w, int h, const uint8_t palette[16][3]);

// Writes the graphics kit's screen through its palette.
int png_write_screen(const char *path);

// Why the last write failed.
const char *png_error();
