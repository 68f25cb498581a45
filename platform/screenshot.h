// Screenshots: the screen written as a PNG of 8-bit RGB pixels.
#pragma once
#include <cstdint>

// Writes a w x h buffer of palette indices (one byte a pixel, rows from the
// top) through a palette of 6-bit levels. 1 when written, else -1 (see screenshot_error).
int screenshot_write_indexed(const char *path, const uint8_t *pixels, int w, int h,
                             const uint8_t palette[16][3]);

// Writes a w x h bitmap of packed rows (`row_bytes` each, the most significant
// bit leftmost) as a 1-bit PNG: a set bit black, a clear one white. 1 or -1.
int screenshot_write_mono(const char *path, const uint8_t *rows, int w, int h, int row_bytes);

// Writes the graphics kit's screen through its palette.
int screenshot_write(const char *path);

// Why the last write failed.
const char *screenshot_error();
