// Printing: the printer settings and command sets, the one-line print image
// and the print job.
#include "printer.h"

#include <cstdarg>
#include <cstring>

#include "bios.h"
#include "gwindow.h"
#include "hanlib.h"
#include "jstr.h"
#include "keys.h"
#include "platform.h"
#include "printer_port.h"
#include "rescue.h"
#include "rivo.h"

enum { START_DPI = 100, START_MARGIN = 5 };

int16_t printer_kind = PRINTER_PCL, DPI = START_DPI;
int16_t Left_margin = START_MARGIN, Right_margin = START_MARGIN, Top_margin = START_MARGIN,
        Bottom_margin = START_MARGIN;
char printer[PRINTER_SLOTS][PRINTER_SLOT_BYTES];
FILE *prt;
uint8_t p_image[IMAGE_ROWS][IMAGE_ROW_BYTES];

void printer_reset_settings() {
  printer_kind = PRINTER_PCL;
  DPI = START_DPI;
  Left_margin = Right_margin = Top_margin = Bottom_margin = START_MARGIN;
}

// ---- the printer and its command sets ----

enum {
  ESC = 0x1B,
  FORM_FEED = 0x0C,
  LINE_SPACING = '3',  // KSSM: ESC 3 n, line spacing of n/180 inch
  // status bits the checks look at, in the order they are tested
  STATUS_TIME_OUT = 0x01,
  STATUS_IO_ERROR = 0x08,
  STATUS_NO_PAPER = 0x20,
  // device information word of a handle
  DEVICE_CHARACTER = 0x80,
  DEVICE_RAW = 0x20,
};

static const char *const NOT_CONNECTED = " - 프린터가 연결되지 않았습니다. - "_j;
static const char *const NO_PAPER = "  -  종이가 없습니다.    -  "_j;
static const char *const NOT_PRINTED = " - 인쇄를 마치지 못했습니다. - "_j;
static const char *const WAITING = " 프린터를 기다립니다.   Esc : 인쇄 취소 "_j;

enum { WAITING_BOX_AFTER_MS = 1000 };  // a printer this slow is told to the user

// The job that runs: what the waiting hook needs.
static struct {
  unsigned long quits;  // the window's close requests when the job began
  bool box;             // the waiting box is open
} job;

static void open_waiting_box() {
  int w = 8 * (int)strlen(WAITING) + 20;
  Open_window(150, 300, w, 40);  // shown even when the background could not be saved
  draw_bar(150, 300, 150 + w, 340, 9);
  draw_box(156, 306, 144 + w, 334, 15);
  Print_s16(160, 312, WAITING, 64, 15);
  job.box = true;
}

// A silent printer: the window lives on; Esc or closing the window gives the
// job up. The job changes nothing of the document, so a signal may act here
// as where a key is waited for, once no syllable is being composed.
static int print_waiting(int waited_ms) {
  if (han_state == NOTHING_PENDING) {
    rescue_rest();
    rescue_busy();
  }
  if (bios_key_take(KEY_ESC) || platform_quit_requests() != job.quits) return 1;
  if (waited_ms >= WAITING_BOX_AFTER_MS && !job.box) open_waiting_box();
  return 0;
}

int set_printer() {
  int status = bios_printer_status(0);
  if (status & (STATUS_TIME_OUT | STATUS_IO_ERROR)) {
    error(NOT_CONNECTED);
    return -1;
  }
  if (status & STATUS_NO_PAPER) {
    error(NO_PAPER);
    return -1;
  }
  prt = fopen_printer("PRN");
  if (!prt) {
    error(NOT_CONNECTED);
    return -1;
  }
  make_cc_code();
  return 1;
}

FILE *fopen_printer(const char *device) {
  if (strcmp(device, "PRN") != 0) return nullptr;
  FILE *f = prn_open();
  if (f) set_binary_mode(f);
  return f;
}

void set_binary_mode(FILE *stream) {
  int info = prn_device_info(stream);
  if ((info & DEVICE_CHARACTER) && !(info & DEVICE_RAW))
    prn_set_device_info(stream, (info | DEVICE_RAW) & 0xFF);
}

void make_cc_code() {
  if (printer_kind == PRINTER_PCL) PCL();
  if (printer_kind == PRINTER_KSSM) KSSM();
}

// A command string into its slot; one that would not fit stays empty.
__attribute__((format(printf, 2, 3))) static void set_slot(int slot, const char *format, ...) {
  char text[32];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0 || n >= PRINTER_SLOT_BYTES) n = 0;
  memcpy(printer[slot], text, (size_t)n);
  printer[slot][n] = 0;
}

void PCL() {
  memset(printer, 0, sizeof printer);
  set_slot(SLOT_INIT, "%cE", ESC);
  set_slot(SLOT_GRAPHIC, "%c*r0A", ESC);
  set_slot(SLOT_END_GRAPHIC, "%c*rbC", ESC);
  set_slot(SLOT_IMAGE, "%c*b%dW", ESC, IMAGE_ROW_BYTES);
  set_slot(SLOT_FORM_FEED, "%c", FORM_FEED);
  set_slot(SLOT_DPI, "%c*t%dR", ESC, DPI);
}

void KSSM() {
  memset(printer, 0, sizeof printer);
  set_slot(SLOT_INIT, "%c@", ESC);
  set_slot(SLOT_GRAPHIC, "%c%c%c", ESC, LINE_SPACING, KSSM_LINE_SPACING);
  // bit image mode 33 (24-dot double density) of IMAGE_DOTS columns
  set_slot(SLOT_IMAGE, "%c*%c%c%c", ESC, 0x21, IMAGE_DOTS & 0xFF, IMAGE_DOTS >> 8);
  set_slot(SLOT_FORM_FEED, "%c", FORM_FEED);
  set_slot(SLOT_LINE_END, "\r\n");  // the bit image leaves head and paper at its end
}

static void send_slot(int slot) { fputs(printer[slot], prt); }

void init_printer() { send_slot(SLOT_INIT); }
void init_graphic() { send_slot(SLOT_GRAPHIC); }
void end_graphic() { send_slot(SLOT_END_GRAPHIC); }
void form_feed() { send_slot(SLOT_FORM_FEED); }
void set_dpi() { send_slot(SLOT_DPI); }

// ---- the print image ----

void Putdot_han_img(int x, const uint8_t *image) {
  if (x < 0 || x + CLUSTER_DOTS > IMAGE_DOTS) return;
  int b = x / 8, s = x % 8;
  for (int r = 0; r < IMAGE_ROWS; r++) {
    uint32_t dots = (uint32_t)image[3 * r] << 16 | image[3 * r + 1] << 8 | image[3 * r + 2];
    uint32_t v = (dots << 8) >> s;  // 32 dots from column 8b
    uint8_t *row = &p_image[r][b];
    row[0] |= (uint8_t)(v >> 24);
    row[1] |= (uint8_t)(v >> 16);
    row[2] |= (uint8_t)(v >> 8);
    if (s) row[3] |= (uint8_t)v;  // a byte further only when it holds dots
  }
}

void Putdot_asc_img(int x, const uint8_t *image) {
  if (x < 0 || x + NARROW_DOTS > IMAGE_DOTS) return;
  int b = x / 8, s = x % 8;
  for (int r = 0; r < IMAGE_ROWS; r++) {
    uint32_t dots = (uint32_t)image[2 * r] << 4 | image[2 * r + 1] >> 4;  // 12 dots
    uint32_t v = (dots << 12) >> s;                                       // 24 dots from column 8b
    uint8_t *row = &p_image[r][b];
    row[0] |= (uint8_t)(v >> 16);
    row[1] |= (uint8_t)(v >> 8);
    if (s > 4) row[2] |= (uint8_t)v;
  }
}

int make_image(const uint16_t *units) {
  memset(p_image, 0, sizeof p_image);
  int x = 0, k = 0;
  for (;;) {
    const uint16_t *u = units + k;
    int n = cluster_length(u);
    int width = cell_columns(u) == 2 ? CLUSTER_DOTS : NARROW_DOTS;
    if (x + width > IMAGE_DOTS) return *u == CR ? k + 1 : k;
    if (n)
      Putdot_han_img(x, cluster_image(u[0], u[1], n == 3 ? u[2] : NO_FINAL_MARK));
    else if (is_wide_unit(*u))
      Putdot_han_img(x, wide_image(*u));
    else
      Putdot_asc_img(x, narrow_cell_image(*u));
    x += width;
    k += cell_units(u);
    if (*u == CR) return k;
  }
}

// An 8 x 8 block of dots, a byte a row with its leftmost dot in the high
// bit, becomes a byte a column with its top dot in the high bit.
static void transpose8(uint8_t block[8]) {
  uint64_t x = 0;
  for (int r = 0; r < 8; r++) x = x << 8 | block[r];
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
  x ^= t ^ (t << 28);
  for (int c = 0; c < 8; c++) block[c] = (uint8_t)(x >> (56 - 8 * c));
}

void send_image() {
  if (printer_kind == PRINTER_PCL) {
    for (int r = 0; r < IMAGE_ROWS; r++) {
      send_slot(SLOT_IMAGE);  // the same "transfer 240 bytes" before every row
      fwrite(p_image[r], 1, IMAGE_ROW_BYTES, prt);
    }
    return;
  }
  send_slot(SLOT_IMAGE);
  // Eight columns at a time: three 8 x 8 blocks, one per group of 8 rows.
  for (int b = 0; b < IMAGE_ROW_BYTES; b++) {
    uint8_t columns[8][3];
    for (int group = 0; group < 3; group++) {
      uint8_t block[8];
      for (int r = 0; r < 8; r++) block[r] = p_image[8 * group + r][b];
      transpose8(block);
      for (int c = 0; c < 8; c++) columns[c][group] = block[c];
    }
    fwrite(columns, 1, sizeof columns, prt);
  }
}

// ---- the job ----

int print_prn() {
  if (!prt) return -1;
  job = {platform_quit_requests(), false};
  prn_set_waiting(print_waiting);
  init_printer();
  set_dpi();
  init_graphic();
  bool sent = true;
  {
    SavedIndex keep;
    Index = 0;
    int on_page = 0;  // image lines on the PCL page
    do {
      const uint16_t *line = &Memory[Index];
      int n = findlength(line);
      for (int k = 0; k < n && sent; sent = !ferror(prt)) {
        if (printer_kind == PRINTER_PCL && on_page == PCL_PAGE_LINES) {
          end_graphic();
          form_feed();
          init_graphic();
          on_page = 0;
        }
        k += make_image(line + k);
        send_image();
        send_slot(SLOT_LINE_END);
        on_page++;
      }
    } while (sent && pointer_down() != -1);
  }
  end_graphic();
  form_feed();
  sent = !ferror(prt);
  if (prn_close(prt) != 1) sent = false;
  prt = nullptr;
  prn_set_waiting(nullptr);
  if (job.box) Close_window();
  job.box = false;
  if (sent) return 1;
  error(NOT_PRINTED);
  return -1;
}
