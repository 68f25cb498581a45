#include "print_preview.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screenshot.h"

enum {
  ESC = 0x1B,
  FORM_FEED = 0x0C,
  LINE_FEED = 0x0A,
  CARRIAGE_RETURN = 0x0D,
  BAND_ROWS = 24,           // rows of one KSSM bit image
  BIT_IMAGE_24 = 33,        // KSSM bit image mode: 24 dots a column, 3 bytes
  KSSM_RESET_SPACING = 30,  // 1/6 inch in 1/180 inch, the spacing after a reset
  MARK_DOTS = 6,            // the red mark of cut ink
  PATH_BYTES = 4096,
};

enum State { TOP, AFTER_ESC, AFTER_STAR, SPACING, PCL_VALUE, PCL_ROW, BIT_IMAGE_COUNT, BIT_IMAGE_DATA };
enum Kind { PCL, KSSM };
enum Ink { WHITE, BLACK, RED };

struct Paper {
  const char *name;
  int width_tenths_mm, length_tenths_mm;
};
static const Paper papers[] = {{"a4", 2100, 2970}, {"letter", 2159, 2794}};

static struct {
  char path[PATH_BYTES];
  const Paper *paper;
  Kind kind;
  int dpi;             // PCL raster resolution
  int dots, rows;      // the sheet at the job's resolution
  int top;             // row of the first PCL raster row
  uint8_t *sheet;      // rows + BAND_ROWS rows of PREVIEW_ROW_BYTES: a KSSM line may cross the end
  uint8_t *cut;        // a flag a row: ink beyond the rows the preview takes in
  uint8_t *pixels;     // dots x rows, for writing
  int y;               // row the next image row or bit image goes to
  long x;              // KSSM: column the next bit image starts at
  int spacing;         // KSSM line spacing in rows
  bool used, clipped;  // ink or rows on this sheet; PCL rows lost below it
  int pages, failed;
  long strays;

  State state;
  char group;      // PCL parameter group: ESC * group value parameter
  long value;      // PCL value, or the bit image's column count
  int count_byte;  // bit image: which byte of the column count comes next
  long left;       // data bytes still to come
  long column;     // byte position in the row or bit image data
  uint8_t row[PREVIEW_ROW_BYTES];
} pv;

static int dots_at(int tenths_mm, int dpi) { return (int)(((long)tenths_mm * dpi + 127) / 254); }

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

static bool dot_at(const uint8_t *row, long c) { return row[c / 8] & (0x80 >> (c % 8)); }

static bool ink_beyond(const uint8_t *row, int from) {
  for (long c = from; c < PREVIEW_DOTS; c++)
    if (dot_at(row, c)) return true;
  return false;
}

static void write_sheet() {
  static const uint8_t palette[16][3] = {{63, 63, 63}, {0, 0, 0}, {63, 0, 0}};
  for (int r = 0; r < pv.rows; r++) {
    const uint8_t *row = pv.sheet + (size_t)r * PREVIEW_ROW_BYTES;
    uint8_t *out = pv.pixels + (size_t)r * pv.dots;
    int shown = pv.dots < PREVIEW_DOTS ? pv.dots : PREVIEW_DOTS;
    for (int c = 0; c < shown; c++) out[c] = dot_at(row, c) ? BLACK : WHITE;
    for (int c = shown; c < pv.dots; c++) out[c] = WHITE;
    if (pv.cut[r] || ink_beyond(row, pv.dots)) memset(out + pv.dots - MARK_DOTS, RED, MARK_DOTS);
  }
  if (pv.clipped)
    memset(pv.pixels + (size_t)(pv.rows - MARK_DOTS) * pv.dots, RED, (size_t)MARK_DOTS * pv.dots);
  pv.pages++;
  char path[PATH_BYTES + 16];
  page_path(path, sizeof path, pv.pages);
  if (screenshot_write_indexed(path, pv.pixels, pv.dots, pv.rows, palette) != 1) {
    fprintf(stderr, "rivo: cannot write print preview %s: %s\n", path, screenshot_error());
    pv.failed = 1;
  }
}

// The sheet is done: written when it holds anything, and the next one
// starts with what ran over its end.
static void end_page() {
  if (pv.used) write_sheet();
  size_t row_bytes = PREVIEW_ROW_BYTES, over = (size_t)BAND_ROWS * row_bytes;
  memmove(pv.sheet, pv.sheet + (size_t)pv.rows * row_bytes, over);
  memset(pv.sheet + over, 0, (size_t)pv.rows * row_bytes);
  memmove(pv.cut, pv.cut + pv.rows, BAND_ROWS);
  memset(pv.cut + BAND_ROWS, 0, (size_t)pv.rows);
  pv.used = false;
  for (size_t i = 0; i < over && !pv.used; i++) pv.used = pv.sheet[i] != 0;
  pv.clipped = false;
  pv.y = pv.kind == PCL ? pv.top : 0;
}

// The sheet at the resolution of the printer kind: a fresh sheet.
static void free_sheet() {
  free(pv.sheet);
  free(pv.cut);
  free(pv.pixels);
  pv.sheet = pv.cut = pv.pixels = nullptr;
}

static void set_geometry(Kind kind, int dpi) {
  if (pv.sheet) end_page();
  int dots = dots_at(pv.paper->width_tenths_mm, kind == PCL ? dpi : PREVIEW_KSSM_DPI_X);
  int rows = dots_at(pv.paper->length_tenths_mm, kind == PCL ? dpi : PREVIEW_KSSM_DPI_Y);
  if (!pv.sheet || dots != pv.dots || rows != pv.rows) {
    uint8_t *sheet = (uint8_t *)calloc((size_t)rows + BAND_ROWS, PREVIEW_ROW_BYTES);
    uint8_t *cut = (uint8_t *)calloc((size_t)rows + BAND_ROWS, 1);
    uint8_t *pixels = (uint8_t *)malloc((size_t)dots * rows);
    if (!sheet || !cut || !pixels) {
      free(sheet);
      free(cut);
      free(pixels);
      pv.failed = 1;
      return;
    }
    free_sheet();
    pv.sheet = sheet;
    pv.cut = cut;
    pv.pixels = pixels;
    pv.dots = dots;
    pv.rows = rows;
    pv.used = pv.clipped = false;
  }
  pv.kind = kind;
  pv.dpi = dpi;
  pv.top = kind == PCL ? dpi / 2 : 0;
  pv.y = pv.top;
}

static uint8_t *sheet_row(int y) { return pv.sheet + (size_t)y * PREVIEW_ROW_BYTES; }

static void put_row(const uint8_t *row) {
  pv.used = true;
  if (pv.y < pv.rows)
    memcpy(sheet_row(pv.y), row, PREVIEW_ROW_BYTES);
  else
    pv.clipped = true;  // below the sheet: a laser printer drops it
  pv.y++;
}

static void line_feed() {
  pv.x = 0;
  pv.y += pv.spacing;
  while (pv.y >= pv.rows) {
    int y = pv.y - pv.rows;
    end_page();
    pv.y = y;
  }
}

static void reset_kssm() {
  if (pv.kind != KSSM) set_geometry(KSSM, PREVIEW_DEFAULT_DPI);
  pv.spacing = (int)KSSM_RESET_SPACING * PREVIEW_KSSM_DPI_Y / 180;
  pv.x = 0;
}

static void set_resolution(long dpi) {
  if (dpi != 75 && dpi != 100 && dpi != 150 && dpi != 200 && dpi != 300 && dpi != 600) {
    pv.strays++;
    return;
  }
  set_geometry(PCL, (int)dpi);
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

// One column of a bit image, its three bytes in, at the carriage.
static void bit_image_byte(uint8_t c) {
  long col = pv.x + pv.column / 3;
  int group = (int)(pv.column % 3);
  for (int r = 0; r < 8; r++) {
    if (!(c & (0x80 >> r))) continue;
    int y = pv.y + 8 * group + r;
    pv.used = true;
    if (col < PREVIEW_DOTS)
      sheet_row(y)[col / 8] |= (uint8_t)(0x80 >> (col % 8));
    else
      pv.cut[y] = 1;
  }
}

static void byte(uint8_t c) {
  switch (pv.state) {
    case TOP:
      if (c == ESC)
        pv.state = AFTER_ESC;
      else if (c == FORM_FEED)
        end_page();
      else if (c == CARRIAGE_RETURN && pv.kind == KSSM)
        pv.x = 0;
      else if (c == LINE_FEED && pv.kind == KSSM)
        line_feed();
      else
        pv.strays++;
      return;
    case AFTER_ESC:
      pv.state = TOP;
      if (c == 'E') {  // PCL reset ejects a page with ink
        end_page();
        if (pv.kind != PCL || pv.dpi != PREVIEW_DEFAULT_DPI) set_geometry(PCL, PREVIEW_DEFAULT_DPI);
      } else if (c == '@') {  // KSSM initialise
        reset_kssm();
      } else if (c == '3' && pv.kind == KSSM) {
        pv.state = SPACING;
      } else if (c == '*') {
        pv.state = AFTER_STAR;
      } else {
        pv.strays += 2;
      }
      return;
    case SPACING:
      pv.spacing = c * PREVIEW_KSSM_DPI_Y / 180;
      pv.state = TOP;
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
      pv.state = pv.left ? BIT_IMAGE_DATA : TOP;
      return;
    case BIT_IMAGE_DATA:
      bit_image_byte(c);
      pv.column++;
      if (--pv.left == 0) {
        pv.x += pv.value;  // the head stops at the image's end: the paper stays
        pv.state = TOP;
      }
      return;
  }
}

static const Paper *chosen_paper() {
  const char *name = getenv("RIVO_PRN_PAPER");
  if (!name || !*name) return &papers[0];
  for (const Paper &p : papers)
    if (strcasecmp(name, p.name) == 0) return &p;
  fprintf(stderr, "rivo: RIVO_PRN_PAPER=%s is no paper the preview knows (a4, letter): using A4\n", name);
  return &papers[0];
}

int preview_begin(const char *path) {
  free_sheet();
  memset(&pv, 0, sizeof pv);
  snprintf(pv.path, sizeof pv.path, "%s", path);
  pv.paper = chosen_paper();
  pv.spacing = (int)KSSM_RESET_SPACING * PREVIEW_KSSM_DPI_Y / 180;
  set_geometry(PCL, PREVIEW_DEFAULT_DPI);
  return pv.sheet ? 1 : -1;
}

void preview_bytes(const uint8_t *bytes, size_t n) {
  if (!pv.sheet) return;
  for (size_t i = 0; i < n; i++) byte(bytes[i]);
}

int preview_end() {
  if (pv.sheet) {
    end_page();
    if (pv.used) write_sheet();  // a KSSM line that ran over the last sheet's end
  }
  free_sheet();
  return pv.failed ? -1 : 1;
}

int preview_pages() { return pv.pages; }
long preview_strays() { return pv.strays; }
