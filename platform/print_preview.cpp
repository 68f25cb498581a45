#include "print_preview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screenshot.h"

enum {
  ESC = 0x1B,
  FORM_FEED = 0x0C,
  BAND_ROWS = 24,       // rows of one KSSM bit image
  BIT_IMAGE_24 = 33,    // KSSM bit image mode: 24 dots a column, 3 bytes
  A4_TENTHS_MM = 2970,  // sheet length
  PATH_BYTES = 4096,
};

enum State { TOP, AFTER_ESC, AFTER_STAR, PCL_VALUE, PCL_ROW, BIT_IMAGE_COUNT, BIT_IMAGE_DATA };

static struct {
  char path[PATH_BYTES];
  uint8_t *page;  // page_rows rows of PREVIEW_ROW_BYTES
  int page_rows, rows, dpi;
  bool used;  // rows have been drawn on this page
  int pages, failed;
  long strays;

  State state;
  char group;      // PCL parameter group: ESC * group value parameter
  long value;      // PCL value, or the bit image's column count
  int count_byte;  // bit image: which byte of the column count comes next
  long left;       // data bytes still to come
  long column;     // bit image: byte position in its data
  uint8_t row[PREVIEW_ROW_BYTES];
  uint8_t band[BAND_ROWS][PREVIEW_ROW_BYTES];
} pv;

static int rows_at(int dpi) { return (int)((long)dpi * A4_TENTHS_MM / 254); }

// PREVIEW.png, PREVIEW-2.png, ...
static void page_path(char *out, size_t size, int page) {
  if (page == 1) {
    snprintf(out, size, "%s", pv.path);
    return;
  }
  const char *slash = strrchr(pv.path, '/');
  const char *dot = strrchr(pv.path, '.');
  if (!dot || (slash && dot < slash) || dot == (slash ? slash + 1 : pv.path)) dot = pv.path + strlen(pv.path);
  snprintf(out, size, "%.*s-%d%s", (int)(dot - pv.path), pv.path, page, dot);
}

static void end_page() {
  if (!pv.used) return;
  pv.pages++;
  char path[PATH_BYTES + 16];
  page_path(path, sizeof path, pv.pages);
  if (screenshot_write_mono(path, pv.page, PREVIEW_DOTS, pv.page_rows, PREVIEW_ROW_BYTES) != 1) {
    fprintf(stderr, "rivo: cannot write print preview %s: %s\n", path, screenshot_error());
    pv.failed = 1;
  }
  memset(pv.page, 0, (size_t)pv.page_rows * PREVIEW_ROW_BYTES);
  pv.rows = 0;
  pv.used = false;
}

static void put_row(const uint8_t *row) {
  memcpy(pv.page + (size_t)pv.rows * PREVIEW_ROW_BYTES, row, PREVIEW_ROW_BYTES);
  pv.used = true;
  if (++pv.rows == pv.page_rows) end_page();
}

// A new resolution takes effect on a fresh page.
static void set_resolution(long dpi) {
  if (dpi != 75 && dpi != 100 && dpi != 150 && dpi != 200 && dpi != 300 && dpi != 600) {
    pv.strays++;
    return;
  }
  end_page();
  int rows = rows_at((int)dpi);
  uint8_t *page = (uint8_t *)calloc((size_t)rows, PREVIEW_ROW_BYTES);
  if (!page) {
    pv.failed = 1;
    return;
  }
  free(pv.page);
  pv.page = page;
  pv.page_rows = rows;
  pv.dpi = (int)dpi;
}

// One PCL command of group `group`; false when it is none the editor sends.
static bool pcl_command(char parameter) {
  switch (pv.group << 8 | parameter) {
    case 't' << 8 | 'R': set_resolution(pv.value); return true;
    case 'r' << 8 | 'A':  // raster graphics start: at the left edge
    case 'r' << 8 | 'b':  // raster graphics end ("ESC*rbC": b, then C)
    case 'r' << 8 | 'C': return true;
    case 'b' << 8 | 'W':
      pv.left = pv.value;
      memset(pv.row, 0, sizeof pv.row);
      pv.column = 0;
      if (pv.left == 0) put_row(pv.row);
      return true;
    default: return false;
  }
}

static void byte(uint8_t c) {
  switch (pv.state) {
    case TOP:
      if (c == ESC)
        pv.state = AFTER_ESC;
      else if (c == FORM_FEED)
        end_page();
      else
        pv.strays++;
      return;
    case AFTER_ESC:
      pv.state = TOP;
      if (c == 'E') {  // PCL reset ejects a page with ink
        end_page();
        if (pv.dpi != PREVIEW_DEFAULT_DPI) set_resolution(PREVIEW_DEFAULT_DPI);
      } else if (c == '@') {  // KSSM initialise
      } else if (c == '*') {
        pv.state = AFTER_STAR;
      } else {
        pv.strays += 2;
      }
      return;
    case AFTER_STAR:
      if (c == BIT_IMAGE_24) {
        pv.state = BIT_IMAGE_COUNT;
        pv.value = 0;
        pv.count_byte = 0;
      } else if (c == 't' || c == 'r' || c == 'b') {
        pv.state = PCL_VALUE;
        pv.group = (char)c;
        pv.value = 0;
      } else {
        pv.state = TOP;
        pv.strays += 3;
      }
      return;
    case PCL_VALUE:
      if (c >= '0' && c <= '9') {
        if (pv.value < 100000) pv.value = pv.value * 10 + (c - '0');
        return;
      }
      pv.state = TOP;
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        bool known = pcl_command((char)c);
        if (!known) pv.strays++;
        if (known && c == 'W' && pv.left > 0)
          pv.state = PCL_ROW;
        else if (c >= 'a' && c <= 'z') {  // a lower-case parameter: more of the same group follow
          pv.state = PCL_VALUE;
          pv.value = 0;
        }
        return;
      }
      pv.strays++;
      return;
    case PCL_ROW:
      if (pv.column < PREVIEW_ROW_BYTES) pv.row[pv.column] = c;  // wider rows are clipped
      pv.column++;
      if (--pv.left == 0) {
        put_row(pv.row);
        pv.state = TOP;
      }
      return;
    case BIT_IMAGE_COUNT:
      pv.value |= (long)c << (8 * pv.count_byte);
      if (++pv.count_byte < 2) return;
      pv.left = 3 * pv.value;
      pv.column = 0;
      memset(pv.band, 0, sizeof pv.band);
      pv.state = pv.left ? BIT_IMAGE_DATA : TOP;
      return;
    case BIT_IMAGE_DATA: {
      long col = pv.column / 3;
      int group = (int)(pv.column % 3);
      if (col < PREVIEW_DOTS)
        for (int r = 0; r < 8; r++)
          if (c & (0x80 >> r)) pv.band[8 * group + r][col / 8] |= (uint8_t)(0x80 >> (col % 8));
      pv.column++;
      if (--pv.left == 0) {
        // The printer moves the paper on by the band's height after every image line.
        for (int r = 0; r < BAND_ROWS; r++) put_row(pv.band[r]);
        pv.state = TOP;
      }
      return;
    }
  }
}

int preview_begin(const char *path) {
  free(pv.page);
  memset(&pv, 0, sizeof pv);
  snprintf(pv.path, sizeof pv.path, "%s", path);
  set_resolution(PREVIEW_DEFAULT_DPI);
  return pv.page ? 1 : -1;
}

void preview_bytes(const uint8_t *bytes, size_t n) {
  if (!pv.page) return;
  for (size_t i = 0; i < n; i++) byte(bytes[i]);
}

int preview_end() {
  if (pv.page) end_page();
  free(pv.page);
  pv.page = nullptr;
  return pv.failed ? -1 : 1;
}

int preview_pages() { return pv.pages; }
long preview_strays() { return pv.strays; }
