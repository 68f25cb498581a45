// The keyboard layout screen: the 47 character keys with their legends and
// the jamo the active old-Hangul layout puts on each.
#include "kbd.h"

#include <cstring>

#include "gwindow.h"
#include "hanlib.h"
#include "jstr.h"
#include "layout2.h"
#include "myutil.h"
#include "rivo.h"

static const char key1[] = "`1234567890-=\\qwertyuiop[]asdfghjkl;'zxcvbnm,./";
static const char key2[] = "~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?";
static const char kbd_ver[] = "93-12-31";

struct KeyRow {
  int first, count, x, y;
};
static const KeyRow rows[4] = {{0, 14, 72, 175}, {14, 12, 114, 225}, {26, 11, 129, 275}, {37, 10, 144, 325}};

enum { LAYOUT_COLOUR = 14, KEYCAP_STEP = 35 };

// The jamo of a key in the slot of its class, painted at (x, y); a final
// sits 8 pixels higher. Shifted U and Y carry the tone marks instead.
static void paint_key_jamo(char key, int x, int y) {
  uint16_t record[3];
  initc(record);
  int k = 0;
  int j = Layout == LAYOUT_TWO ? get_han_code2(key, &k) : get_han_code(key, &k);
  if (j != -1) {
    record[k] = (uint16_t)j;
    if (k == JAMO_FINAL) y -= 8;
  } else if (int mark = tone_mark_of(key)) {
    record[0] = (uint16_t)mark;
  } else {
    return;
  }
  Print_c24(x, y, record, 64, LAYOUT_COLOUR);
}

int draw_kbd() {
  char title[64];
  strcpy(title, Layout == LAYOUT_TWO ? " 2벌식 옛한글 자판 ("_j : " 3벌식 옛한글 자판 ("_j);
  strcat(title, kbd_ver);
  strcat(title, ") ");

  int x0 = 317 - 490 / 2, y0 = 150;
  info_box(x0, y0, 490, 240);
  Print_s16(317 - 4 * (int)strlen(title), 145, title, 64, LAYOUT_COLOUR);

  for (const KeyRow &row : rows) {
    for (int i = 0; i < row.count; i++) {
      int k = row.first + i;
      int x = row.x + KEYCAP_STEP * i, y = row.y;
      char shifted[2] = {key2[k], 0}, plain[2] = {key1[k], 0};
      draw_box(x - 2, y - 2, x + 30, y + 40, 15);
      Print_s16(x, y, shifted, 64, LAYOUT_COLOUR);
      Print_s16(x, y + 25, plain, 64, LAYOUT_COLOUR);
      paint_key_jamo(key2[k], x + 8, y);
      paint_key_jamo(key1[k], x + 8, y + 25);
    }
  }
  return get_key();
}
