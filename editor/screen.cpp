// The pull-down main menu.
#include "screen.h"

#include <cstring>

#include "function.h"
#include "gwindow.h"
#include "hanlib.h"
#include "help.h"
#include "jstr.h"
#include "keys.h"
#include "myutil.h"

// Draws the menu bar and its pull-downs and runs a key loop until an item is chosen or Esc is
// pressed. On a move, main_menu erases the old highlight at once, sets a flag, and paints the new
// one on the next round before it reads another key. Enter on an open menu passes cur_head and
// cur_item to function_select, which finds the command in a table laid out like the labels.
// draw_menu opens a window and clear_menu closes it, with one flag keeping the two paired.
enum {
  BAR_COLOUR = 11,
  HEAD_COLOUR = 0,
  PULL_COLOUR = 9,
  ITEM_COLOUR = 14,
  HEAD_STEP = 120,  // the heads' spacing on the bar
  ITEM_STEP = 30,   // the items' spacing in a pull-down
  QUIT_HEAD = 1,
  QUIT_ITEM = 6,
};

const char *const head[MENU_HEADS] = {" 도 움 말 "_j, " 서 류 철 "_j, " 출    력 "_j, " 그    외 "_j};

const char *const menu[MENU_HEADS][MENU_ITEMS] = {
    {" 새김누리 이란   "_j, " 사용법 설명  F1 "_j, " 자판   배열 @F1 "_j},
    {" 새      글  @N "_j, " 저장  하기  F2 "_j, " 불러  오기  F3 "_j, " 새    이름  @V "_j,
     " 경로바꾸기     "_j, " 도스명령어 @F0 "_j, " 마     침   @X "_j},
    {" 프린터설정  ^P "_j, " 여백  주기     "_j, " 프  린  트  @P "_j},
    {},
};
// Each count must match the filled entries in the same row of menu and command, because it bounds
// drawing, wrapping and selection.
const int16_t menu_num[MENU_HEADS] = {3, 7, 3, 0};

int16_t cur_head, cur_item;

static int pulled;  // a pull-down's window is open

void menu_reset_state() {
  cur_head = cur_item = 0;
  pulled = 0;
}

// What each item runs, in the order of `menu`; quitting is function_select's own.
static void (*const command[MENU_HEADS][MENU_ITEMS])() = {
    {about_box, help, print_kbd},
    {[] { new_(); }, [] { save(); }, [] { load(); }, [] { save_as(); }, change_dir, [] { os_shell(); },
     nullptr},
    {select_printer, select_margin, [] { print_out(); }},
    {},
};

int function_select(int h, int i) {
  // A head with a count of 0 rejects every item here, so Enter on its open menu just returns to
  // editing.
  if (h < 0 || h >= MENU_HEADS || i < 0 || i >= menu_num[h]) return 1;
  // Quitting asks the save question as Alt-X does: ending at once would
  // lose whatever was typed since the last save.
  if (h == QUIT_HEAD && i == QUIT_ITEM) return finish() == 1 ? -1 : 1;
  if (command[h][i]) command[h][i]();
  return 1;
}

void change_head() {
  draw_bar(10, 10, 630, 37, BAR_COLOUR);
  Shadow(10, 10, 630, 37);
  for (int h = 0; h < MENU_HEADS; h++) Print_s16(55 + HEAD_STEP * h, 15, head[h], 64, HEAD_COLOUR);
}

// Each byte of the label counts as 8 pixels: a 10-byte label on head 1 ends at 58 + 120 + 80 =
// 258.
static int head_right(int h) { return 58 + HEAD_STEP * h + 8 * (int)strlen(head[h]); }

void draw_hor_bar(int h) { Shadow(50 + HEAD_STEP * h, 15, head_right(h), 31); }
void clear_hor_bar(int h) { UnShadow(50 + HEAD_STEP * h, 15, head_right(h), 31, BAR_COLOUR); }

void draw_menu(int h) {
  int n = menu_num[h];
  if (n == 0) return;
  int x = 50 + HEAD_STEP * h;
  Open_window(x - 3, 42, 151, ITEM_STEP * n + 17);  // drawn even when nothing could be saved
  pulled = 1;
  draw_bar(x, 45, x + 144, ITEM_STEP * n + 55, PULL_COLOUR);
  Shadow(x, 45, x + 144, ITEM_STEP * n + 55);
  for (int k = 0; k < n; k++) Print_s16(x + 5, 55 + ITEM_STEP * k, menu[h][k], 64, ITEM_COLOUR);
}

void clear_menu() {
  // A head without items opens no window, so there may be nothing to close even while main_menu
  // has the menu open.
  if (!pulled) return;
  Close_window();
  pulled = 0;
}

void draw_ver_bar(int i, int h) {
  if (menu_num[h] != 0)
    Shadow(HEAD_STEP * h + 55, ITEM_STEP * i + 55, HEAD_STEP * h + 184, ITEM_STEP * i + 75);
}

void clear_ver_bar(int i, int h) {
  if (menu_num[h] != 0)
    UnShadow(HEAD_STEP * h + 55, ITEM_STEP * i + 55, HEAD_STEP * h + 184, ITEM_STEP * i + 75, PULL_COLOUR);
}

int main_menu() {
  int open = 0, head_changed = 0, item_changed = 0;
  change_head();
  draw_hor_bar(cur_head);
  for (;;) {
    if (head_changed) {
      draw_hor_bar(cur_head);
      head_changed = 0;
      if (open) {
        clear_menu();
        draw_menu(cur_head);
        draw_ver_bar(cur_item, cur_head);
      }
    }
    if (item_changed) {
      draw_ver_bar(cur_item, cur_head);
      item_changed = 0;
    }
    int key = get_key();
    int n = menu_num[cur_head];
    if (key == KEY_ENTER && !open) {
      open = head_changed = 1;
    } else if (key == KEY_ENTER) {
      clear_menu();
      int result = function_select(cur_head, cur_item);
      print_title(5, 5, 635, 475);
      return result == -1 ? -1 : 1;
    } else if (key == KEY_ESC) {
      clear_menu();
      print_title(5, 5, 635, 475);
      return 1;
    } else if (key == KEY_LEFT || key == KEY_RIGHT) {
      clear_hor_bar(cur_head);
      // Left adds 3 instead of -1 to keep the remainder non-negative: from head 0, (0 + 3) % 4 =
      // 3.
      cur_head = (int16_t)((cur_head + (key == KEY_LEFT ? MENU_HEADS - 1 : 1)) % MENU_HEADS);
      // The new head may have fewer items: item 6 exists under head 1 but not under head 2.
      cur_item = 0;
      head_changed = 1;
    } else if ((key == KEY_UP || key == KEY_DOWN) && open && n > 0) {
      clear_ver_bar(cur_item, cur_head);
      cur_item = (int16_t)((cur_item + (key == KEY_UP ? n - 1 : 1)) % n);
      item_changed = 1;
    }
  }
}
