// Reads a PNG back for the tests: 8-bit RGB rows, or empty when it cannot.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

struct Picture {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  const uint8_t *at(unsigned x, unsigned y) const { return &rgb[3 * (y * width + x)]; }
};

inline Picture read_png(const char *path) {
  Picture p;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
    p.rgb.clear();
    return p;
  }
  p.width = image.width;
  p.height = image.height;
  return p;
}
