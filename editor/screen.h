// The pull-down main menu (F10): a bar of four heads in place of the title
// strip, each with a pull-down of items that run the editor's commands.
// The highlighted head and item are kept between calls, so the menu reopens
// where it was last left.
#pragma once
#include <cstdint>

enum { MENU_HEADS = 4, MENU_ITEMS = 7 };

extern const char *const head[MENU_HEADS];
extern const char *const menu[MENU_HEADS][MENU_ITEMS];
extern const int16_t menu_num[MENU_HEADS];
extern int16_t cur_head, cur_item;

void menu_reset_state();                  // the highlight back on the first head and item
int main_menu();                          // 1 back to editing, -1 quit the editor
int function_select(int head, int item);  // runs an item: 1, or -1 for quit
void change_head();
void draw_hor_bar(int head);
void clear_hor_bar(int head);
void draw_menu(int head);
void clear_menu();
void draw_ver_bar(int item, int head);
void clear_ver_bar(int item, int head);
