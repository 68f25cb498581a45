// Pop-up windows over the screen, with the area beneath saved and given
// back; the drawing operations dialogs are made of; the main frame and the
// error box.
#include "gwindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bios.h"
#include "datafile.h"
#include "hanlib.h"
#include "hgkit.h"
#include "jstr.h"
#include "rivo.h"

WindowRecord Window[MAX_WINDOWS];
uint8_t head_img[288];

// The window stack's own bookkeeping beside the records.
static struct {
  // Opens refused because all ten records were in use: their closes
  // restore nothing, so the stack stays balanced.
  int overflow_opens;
  bool reporting;  // the error box is up: a failure now is not reported again
} windows;

static void *save_area_block(long size) {
  if (window_memory_limit >= 0 && size > window_memory_limit) return nullptr;
  return malloc((size_t)size);
}

// On failure the window still counts as open, without a saved area, so that
// every Open_window is matched by one Close_window whatever its result.
int Open_window(int x, int y, int w, int h) {
  void *block = nullptr;
  if (wincount + 1 < MAX_WINDOWS) {
    hgEnableImgSize(hgVImgSize);
    block = save_area_block(hgImgSize(x, y, x + w, y + h));
  }
  if (!block && !windows.reporting) error(" - 메모리가 부족합니다.. - "_j);
  if (wincount + 1 >= MAX_WINDOWS) {
    windows.overflow_opens++;
    return -1;
  }
  wincount++;
  Window[wincount] = {(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, block};
  if (!block) return -1;
  hgEnableImage(hgVGetImage, hgVPutImage);
  hgGetImage(x, y, x + w, y + h, block);
  return 1;
}

void Close_window() {
  if (windows.overflow_opens > 0) {
    windows.overflow_opens--;
    return;
  }
  if (wincount == -1) return;
  WindowRecord &r = Window[wincount];
  if (r.image) {
    hgEnableImage(hgVGetImage, hgVPutImage);
    hgPutImage(r.x, r.y, r.x + r.w, r.y + r.h, r.image);
    free(r.image);
  }
  r.image = nullptr;
  wincount--;
}

void window_reset_state() {
  for (int i = 0; i <= wincount; i++) {
    free(Window[i].image);
    Window[i].image = nullptr;
  }
  wincount = -1;
  windows.overflow_opens = 0;
  windows.reporting = false;
}

void draw_bar(int x0, int y0, int x1, int y1, int colour) {
  hgEnableBoxFill(hgVBoxFill);
  hgBoxFill(x0, y0, x1, y1, colour);
}

void draw_box(int x0, int y0, int x1, int y1, int colour) {
  hgEnableHVline(hgVhline, hgVvline);
  hgBox(x0, y0, x1, y1, colour);
}

void draw_line(int x0, int y0, int x1, int y1, int colour) {
  hgEnableLine(hgVLineG);
  hgLine(x0, y0, x1, y1, colour);
}

// The eight bevel lines; light is the colour of the top and left ones.
static void bevel(int x0, int y0, int x1, int y1, int light, int dark) {
  draw_line(x0 - 2, y0 - 2, x1 + 2, y0 - 2, light);
  draw_line(x0 - 1, y0 - 1, x1 + 1, y0 - 1, light);
  draw_line(x0 - 2, y0 - 2, x0 - 2, y1 + 2, light);
  draw_line(x0 - 1, y0 - 1, x0 - 1, y1 + 1, light);
  draw_line(x1 + 2, y0 - 2, x1 + 2, y1 + 2, dark);
  draw_line(x1 + 1, y0 - 1, x1 + 1, y1 + 1, dark);
  draw_line(x0 - 2, y1 + 2, x1 + 2, y1 + 2, dark);
  draw_line(x0 - 1, y1 + 1, x1 + 1, y1 + 1, dark);
}

void Shadow(int x0, int y0, int x1, int y1) { bevel(x0, y0, x1, y1, 15, 8); }
void UnShadow(int x0, int y0, int x1, int y1, int colour) { bevel(x0, y0, x1, y1, colour, colour); }

void info_box(int x0, int y0, int w, int h) {
  draw_bar(x0 - 20, y0 - 20, x0 + w + 20, y0 + h, 9);
  Shadow(x0 - 20, y0 - 20, x0 + w + 20, y0 + h);
  Shadow(x0 + w + 15, y0 + h - 5, x0 - 15, y0 - 15);
}

void Mainwindow(int x0, int y0, int x1, int y1, int colour) {
  read_head_image();
  draw_bar(x0, y0, x1, y1, colour);
  Shadow(x0 + 5, y0 + 40, x1 - 5, y1 - 5);
  Shadow(x1 - 7, y1 - 7, x0 + 7, y0 + 42);
  draw_line(x0 + 10, y0 + 33, x1 - 12, y0 + 33, 15);
  print_title(x0, y0, x1, y1);
}

void print_title(int x0, int y0, int x1, int) {
  draw_bar(x0 + 5, y0 + 5, x1 - 5, y0 + 32, 11);
  Shadow(x0 + 5, y0 + 5, x1 - 5, y0 + 32);
  for (int k = 0; k < 4; k++) Putdot_han24(222 + 30 * k, y0 + 8, &head_img[72 * k], 0);
  Print_s16(362, y0 + 13, "(첫째 고개  둘째 마당)"_j, 64, 0);
}

void read_head_image() {
  FILE *f = datafile_open("head.img");
  if (!f) return;
  size_t n = fread(head_img, 1, sizeof head_img, f);
  if (n < sizeof head_img) memset(head_img + n, 0, sizeof head_img - n);
  fclose(f);
}

int open_file_list_window() {
  if (Open_window(150, 140, 300, 210) == -1) return -1;
  draw_bar(150, 140, 450, 350, 9);
  draw_box(156, 146, 444, 344, 15);
  draw_box(158, 148, 442, 342, 15);
  Shadow(435, 335, 165, 158);
  return 1;
}

void close_file_list_window() { Close_window(); }

// The box is never narrower than its title and prompt strips, so they stay
// inside the area it saved.
void error(const char *message) {
  bool outer = !windows.reporting;
  windows.reporting = true;
  int n = (int)strlen(message);
  int inner = n < 23 ? 23 : n;
  Open_window(150, 300, 8 * inner + 20, 60);
  draw_bar(150, 300, 170 + 8 * inner, 360, 9);
  draw_box(156, 306, 164 + 8 * inner, 354, 15);
  draw_box(158, 308, 162 + 8 * inner, 352, 15);
  draw_bar(170, 301, 290, 317, 9);
  Print_s16(170, 301, "  *  에  러  *  "_j, 64, 15);
  draw_bar(170, 343, 350, 359, 9);
  Print_s16(170, 343, " 아무키나 치세요 .. "_j, 64, 15);
  bios_bell();
  Print_s16(160, 325, message, 64, 12);
  while (bios_key_read() == 0) {  // a key, not the mouse
  }
  Close_window();
  if (outer) windows.reporting = false;
}
