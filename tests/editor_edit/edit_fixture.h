// In-process editing: an empty document on a blank screen, keys handed to
// the editing operations as the main loop hands them, and checks of the
// buffer, the cursor and the screen. Glyphs are test patterns, so pictures
// do not depend on the font files.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../editor_core/fixture.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"
#include "select.h"

using Units = std::vector<uint16_t>;

struct Edit : Editor {
  void SetUp() override {
    Editor::SetUp();
    fill_glyphs();
    hgBoxFill(0, 0, 639, 479, bk_color);
    print_screen(TEXT_TOP);
  }

  // A distinct pattern per glyph. As in a real font the top row and the left
  // column stay blank (the painters' clears reach one pixel into the next
  // cell and row), the space and the cursor's underscore are blank so that drawing and
  // erasing the mark never touches a cell.
  static void fill_glyphs() {
    auto fill = [](uint8_t *store, int glyphs, int bytes, int salt) {
      for (int g = 0; g < glyphs; g++)
        for (int b = 0; b < bytes; b++) store[g * bytes + b] = (uint8_t)((g * 7 + b * 13 + salt) * 37 >> 2);
    };
    auto margin = [](uint8_t *store, int glyphs, int row_bytes, int rows) {
      for (int g = 0; g < glyphs; g++) {
        uint8_t *glyph = store + g * row_bytes * rows;
        memset(glyph, 0, row_bytes);
        for (int r = 0; r < rows; r++) glyph[r * row_bytes] &= 0x7F;
      }
    };
    fill(sic, 96, 72, 1);
    fill(spc, 72, 72, 2);
    fill(sfc, 83, 72, 3);
    fill(eng, 258, 48, 4);
    margin(sic, 96, 3, 24);
    margin(spc, 72, 3, 24);
    margin(sfc, 83, 3, 24);
    margin(eng, 258, 2, 24);
    fill(hanja24, HANJA_GLYPHS, 72, 9);
    margin(hanja24, HANJA_GLYPHS, 3, 24);
    fill(EF, 256, 16, 5);
    fill(HF1, 160, 32, 6);
    fill(HF2, 88, 32, 7);
    fill(HF3, 112, 32, 8);
    memset(&eng['_' * 48], 0, 48);
    memset(&eng[' ' * 48], 0, 48);
  }

  // The document as `units` (a closing CR is added when missing), painted.
  static void load(Units units) {
    Editor::load(units);
    print_screen(TEXT_TOP);
  }
  static Units doc() { return Units(Memory, Memory + End_index + 1); }
  static Units text(const std::string &s) { return Units(s.begin(), s.end()); }
  // The document without its closing line end.
  static Units body() { return Units(Memory, Memory + End_index); }
  // The selection as "start..end", or "none".
  static std::string range() {
    int a = 0, b = 0;
    if (selection_get(&a, &b) != 1) return "none";
    return std::to_string(a) + ".." + std::to_string(b);
  }
  // n units of plain text, lines of 39 letters: what fills a document to
  // a few units short of its bound.
  static Units letter_lines(int n) {
    Units u;
    for (int i = 0; i < n; i++) u.push_back(i % 40 == 39 ? CR : 'a' + i % 26);
    return u;
  }

  // One pass of the main loop for `key`.
  static void press(int key) {
    show_cursor();
    print_head();
    hide_cursor();
    dispatch_key(key);
  }
  static void type(const std::string &keys) {
    for (unsigned char c : keys) press(c);
  }
  static void press_n(int key, int n) {
    for (int i = 0; i < n; i++) press(key);
  }

  // Column of the cell at `p` in its line, or -1 when p is inside a cell.
  static int column_of(int p) {
    int s = p;
    while (s > 0 && Memory[s - 1] != CR) s--;
    int col = 0;
    while (s < p) {
      if (Memory[s] == CR) return -1;
      col += cell_width(s) / 12;
      s += cell_length(s);
    }
    return s == p ? col : -1;
  }
  static int line_of(int p) {
    int line = 0;
    for (int i = 0; i < p; i++) line += Memory[i] == CR;
    return line;
  }

  // The invariants of the buffer and the cursor, as a message ("" = hold).
  static std::string broken() {
    if (Index < 0 || Index > End_index) return "Index outside the document";
    if (End_index < 0 || End_index >= MEMORY_UNITS) return "End_index outside the buffer";
    if (Memory[End_index] != CR) return "no CR at End_index";
    int col = column_of(Index);
    if (col < 0) return "Index inside a cell";
    if ((X - TEXT_LEFT) % 12 || X < TEXT_LEFT) return "X off the grid";
    int pending = Mode == 1 && han_state != -1;
    int w = pending ? 24 : cell_width(Index);
    if (X + w > TEXT_RIGHT) return "cell under the cursor does not fit";
    if (BX < 0 || BX + (X - TEXT_LEFT) / 12 != col) return "X and BX disagree with Index";
    if (Y < TEXT_TOP || Y > TEXT_BOTTOM_ROW || (Y - TEXT_TOP) % ROW_HEIGHT) return "Y off the rows";
    if (BY < 0 || BY + (Y - TEXT_TOP) / 24 != line_of(Index)) return "Y and BY disagree with Index";
    if (Mode == 0 && han_state != -1) return "syllable pending in English input";
    return "";
  }

  // The text area as the buffer has it: what a fresh repaint shows. The
  // screen is left as it was.
  static std::vector<uint8_t> text_area() {
    std::vector<uint8_t> v;
    for (int y = TEXT_TOP; y <= TEXT_BOTTOM; y++)
      v.insert(v.end(), &hg_screen[y][TEXT_LEFT], &hg_screen[y][TEXT_RIGHT - 1]);
    return v;
  }
  static std::vector<uint8_t> fresh_text_area() {
    static uint8_t saved[HG_HEIGHT][HG_WIDTH];
    memcpy(saved, hg_screen, sizeof saved);
    hgBoxFill(TEXT_LEFT, TEXT_TOP, TEXT_RIGHT - 1, TEXT_BOTTOM, bk_color);
    print_screen(TEXT_TOP);
    std::vector<uint8_t> v = text_area();
    memcpy(hg_screen, saved, sizeof saved);
    return v;
  }
  static bool screen_is_buffer() { return screen_difference().empty(); }
  // Where the screen and a fresh repaint first differ ("" = nowhere).
  static std::string screen_difference() {
    std::vector<uint8_t> now = text_area(), want = fresh_text_area();
    for (size_t i = 0; i < now.size(); i++)
      if (now[i] != want[i])
        return "x " + std::to_string(25 + i % 589) + " y " + std::to_string(80 + i / 589);
    return "";
  }
};
