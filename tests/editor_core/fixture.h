// In-process editor state for the tests: an empty document on a blank
// screen, and glyph patterns so that pictures need not depend on the font
// files.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "../support/backend_swap.h"
#include "bios.h"
#include "gwindow.h"
#include "hanlib.h"
#include "hgkit.h"
#include "rivo.h"

inline void fill_pattern(uint8_t *store, int glyphs, int bytes) {
  for (int g = 0; g < glyphs; g++)
    for (int b = 0; b < bytes; b++) store[g * bytes + b] = (uint8_t)((g * 7 + b * 13 + 1) | 1);
}

// A key wait with nothing queued fails the test: the headless backend would
// end the process there with status 0, and the test would pass unfinished.
struct NotQueued : std::runtime_error {
  NotQueued() : std::runtime_error("the editor waited for a key the test did not queue") {}
};
inline void no_key_queued(int) { throw NotQueued(); }
inline int fixture_open() { return 1; }
inline void fixture_show(int) {}
inline void fixture_present(int) {}
inline void fixture_poll() {}
inline void fixture_beep() {}
inline void fixture_close() {}
inline const Backend fixture_backend = {"fixture",    fixture_open,  fixture_show, fixture_present,
                                        fixture_poll, no_key_queued, fixture_beep, fixture_close};

// Each test starts on an empty document and a blank screen, with no window
// open and no key waiting; the glyph stores hold what earlier tests put there
// (fill_pattern for a distinct pattern per glyph).
struct Editor : ::testing::Test {
  BackendSwap keys_queued{&fixture_backend};

  void SetUp() override {
    if (!Memory) memory_allocation();
    rivo_reset_state();
    hg_reset();
    bios_clear_keys();
  }
  void TearDown() override {
    while (wincount >= 0) Close_window();
    bios_clear_keys();
  }
  // Loads `units` as the document; a closing CR is added when missing.
  static void load(std::vector<uint16_t> units) {
    if (units.empty() || units.back() != CR) units.push_back(CR);
    ASSERT_EQ(memory_reserve((int)units.size()), 1);
    memcpy(Memory, units.data(), units.size() * sizeof(uint16_t));
    End_index = (int32_t)(units.size() - 1);
  }
  static int count_colour(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) n += hg_screen[y][x] == colour;
    return n;
  }
  static std::vector<uint8_t> screen() {
    return std::vector<uint8_t>(&hg_screen[0][0], &hg_screen[0][0] + sizeof hg_screen);
  }
};
