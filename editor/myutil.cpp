// The status line, the line input dialog, the dialogs' key reader and the
// strip eraser.
#include "myutil.h"

#include <cstdio>
#include <cstring>

#include "bios.h"
#include "function.h"
#include "gwindow.h"
#include "hanlib.h"
#include "hgkit.h"
#include "jstr.h"
#include "keys.h"
#include "rivo.h"

enum { STATUS_Y = 55, STATUS_COLOUR = 0 };

// ---- status line ----

// Lines and columns reach 16000, five digits: the strip cleared is as wide
// as the number can grow, so a shorter one leaves no stale digit behind.
static void print_number(int x, int n) {
  char text[16];
  snprintf(text, sizeof text, "%4d", n);
  clearchar(x, STATUS_Y, 40);
  Print_s16(x, STATUS_Y, text, 64, STATUS_COLOUR);
}

void print_head() {
  print_number(195, (Y - TEXT_TOP) / 24 + BY + 1);
  print_number(235, (X - TEXT_LEFT) / 12 + BX + 1);
}

// A path longer than its 300-pixel strip shows its end, after "..", so it
// never paints past the strip (where nothing would erase it).
void print_fname() {
  enum { FIT = 300 / 8 };
  char text[160];
  snprintf(text, sizeof text, "%s%s", Local_path, File_name);
  int n = (int)strlen(text);
  char *shown = text;
  if (n > FIT) {
    shown = text + n - FIT;
    memcpy(shown, "..", 2);
  }
  clearchar(305, STATUS_Y, 300);
  Print_s16(305, STATUS_Y, shown, 64, STATUS_COLOUR);
}

void print_mode() {
  clearchar(35, STATUS_Y, 150);
  Print_s16(35, STATUS_Y, Mode == 1 ? "[옛한글]"_j : "[영문]"_j, 64, STATUS_COLOUR);
  Print_s16(145, STATUS_Y, Edit_mode == 0 ? "삽입"_j : "수정"_j, 64, STATUS_COLOUR);
}

void clearchar(int x, int y, int width) {
  hgEnableBoxFill(hgVBoxFill);
  hgBoxFill(x, y, x + width - 1, y + 24, bk_color);
}

// ---- keys for dialogs ----

int get_key() {
  while (!bios_key_ready()) bios_idle();
  unsigned k = bios_key_read();
  if (k & 0xFF) return (int)(k & 0xFF);
  return KEY_SCAN_BASE + (int)(k >> 8);
}

void show_eng_cursor(int x, int y, int colour) { Print_s16(x, y, "_", 64, colour); }
void hide_eng_cursor(int x, int y, int colour) { Print_s16(x, y, "_", 64, colour); }

// ---- line input ----

// Every caller hands in a buffer of at least this many bytes; a long prompt
// widens the field, but never beyond what the buffer holds.
enum { GETS_LIMIT = 79 };

// The text being typed and where it is painted.
struct Field {
  char *text;
  int len, x, y, text_colour, bg_colour;
};

static void paint_from(const Field &f, int from, int colour) {
  Print_s16(f.x + 8 * from, f.y, f.text + from, 64, colour);
}

// Puts `c` in at `at`, or takes the character at `at` out when c is 0; the
// tail is erased first and painted again after.
static void field_edit(Field &f, int at, char c) {
  paint_from(f, at, f.bg_colour);
  if (c) {
    memmove(f.text + at + 1, f.text + at, (size_t)(f.len - at + 1));
    f.text[at] = c;
    f.len++;
  } else {
    memmove(f.text + at, f.text + at + 1, (size_t)(f.len - at));
    f.len--;
  }
  paint_from(f, at, f.text_colour);
}

int window_gets(char *text, int x, int y, const char *prompt, int min_width, int text_colour, int bg_colour) {
  int plen = (int)strlen(prompt);
  int w = 8 * plen + 40;
  if (w < min_width) w = min_width;
  if (Open_window(x, y, w, 70) == -1) return -1;

  draw_bar(x, y, x + w, y + 70, bg_colour);
  draw_box(x + 6, y + 6, x + w - 6, y + 64, 15);
  draw_box(x + 8, y + 8, x + w - 8, y + 62, 15);
  draw_bar(x + 20, y + 1, x + 22 + 8 * plen, y + 17, bg_colour);
  Print_s16(x + 20, y + 1, prompt, 64, 15);
  Shadow(x + w - 20, y + 45, x + 20, y + 20);

  int capacity = (w - 70) / 8 + 1;
  if (capacity > GETS_LIMIT) capacity = GETS_LIMIT;
  if (capacity < 0) capacity = 0;
  Field f{text, (int)strlen(text), x + 30, y + 24, text_colour, bg_colour};
  if (f.len > GETS_LIMIT) f.len = GETS_LIMIT, text[f.len] = 0;
  int cur = 0;
  paint_from(f, 0, text_colour);

  for (;;) {
    int cx = f.x + 8 * cur;
    show_eng_cursor(cx, y + 27, text_colour);
    int key = get_key();
    hide_eng_cursor(cx, y + 27, bg_colour);
    if (text_key(key) == 1) {
      if (cx <= x + w - 40 && f.len < capacity) field_edit(f, cur++, (char)key);
    } else if (key == KEY_BACKSPACE) {
      if (cur > 0) field_edit(f, --cur, 0);
    } else if (key == KEY_DEL) {
      if (cur < f.len) field_edit(f, cur, 0);
    } else if (key == KEY_LEFT) {
      if (cur > 0) cur--;
    } else if (key == KEY_RIGHT) {
      if (cur < f.len) cur++;
    } else if (key == KEY_HOME) {
      cur = 0;
    } else if (key == KEY_END) {
      cur = f.len;
    } else if (key == KEY_ENTER) {
      Close_window();
      return 1;
    } else if (key == KEY_ESC) {
      text[0] = 0;
      Close_window();
      return -1;
    }
  }
}
