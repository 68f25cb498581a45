// Screen refresh: painting the text area from the buffer, row scrolling,
// the horizontal view and the cursor mark.
#pragma once

void print_screen(int from_y);
void print_screen_no_break(int from_y);
int bx2inc(int count, int *cut = nullptr);  // see scroll.cpp: -1 past the line end
void row_paint(int y, int interruptible);
void paint_buffer_row();  // the cursor row as the buffer has it, nothing composed on it
void scroll_up();
void scroll_down();
void scroll_up_xy(int y);
void scroll_right_one(int a);
void scroll_left_one();
void scroll_left_one_line(int a);
void scroll_left(int a);
void scroll_right(int a);
void show_cursor();
void hide_cursor();
int cell_width(int p);  // pixels of the cell at buffer position p: 12 or 24
