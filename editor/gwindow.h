// Pop-up windows with saved backgrounds, the small drawing operations of
// every dialog, the main frame and title, and the error box.
#pragma once
#include <cstdint>

#include "test_hooks.h"

enum { MAX_WINDOWS = 10 };

struct WindowRecord {
  int16_t x, y, w, h;
  void *image;  // the saved screen area, or null when none could be saved
};
extern WindowRecord Window[MAX_WINDOWS];
extern uint8_t head_img[288];
// tests: saved areas larger than this are refused (-1: no limit)
inline long &window_memory_limit = test_hooks.faults.window_memory_limit;

int Open_window(int x, int y, int w, int h);
void Close_window();
void window_reset_state();  // every window dropped without repainting, its saved area freed
void draw_bar(int x0, int y0, int x1, int y1, int colour);
void draw_box(int x0, int y0, int x1, int y1, int colour);
void draw_line(int x0, int y0, int x1, int y1, int colour);
void Shadow(int x0, int y0, int x1, int y1);
void UnShadow(int x0, int y0, int x1, int y1, int colour);
// A box of colour 9 from (x0, y0), w x h, with a raised bevel around it and
// a sunken one just inside: the help, about, version and layout screens.
void info_box(int x0, int y0, int w, int h);
void Mainwindow(int x0, int y0, int x1, int y1, int colour);
void print_title(int x0, int y0, int x1, int y1);
void read_head_image();
int open_file_list_window();
void close_file_list_window();
void error(const char *message);
