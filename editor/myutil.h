// The status line, the line input dialog, the dialogs' key reader and the
// strip eraser.
#pragma once

void print_head();
void print_fname();
void print_mode();
void clearchar(int x, int y, int width);
int get_key();
int window_gets(char *text, int x, int y, const char *prompt, int min_width, int text_colour, int bg_colour);
void show_eng_cursor(int x, int y, int colour);
void hide_eng_cursor(int x, int y, int colour);
