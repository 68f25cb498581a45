// Hanja by conversion: the table read from hanja.dic, the F9 command and
// its candidate list.
#include "hanja.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bios.h"
#include "cell.h"
#include "datafile.h"
#include "gwindow.h"
#include "hanja_table.h"
#include "hanlib.h"
#include "jstr.h"
#include "johab.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"
#include "select.h"

using namespace hanja_table;

// The table, read whole at the first F9 and kept for the run.
static struct {
  uint16_t *units;  // host order; null until read
  size_t entries;   // entry k is units[HEADER_UNITS + ENTRY_UNITS * k ...]
  const uint16_t *text;
  size_t text_units;
} dict;

static const uint16_t *entry(int k) { return &dict.units[HEADER_UNITS + ENTRY_UNITS * (size_t)k]; }
static size_t meaning_at(const uint16_t *e) { return (size_t)e[MEANING_HIGH] << 16 | e[MEANING_LOW]; }

// Every number of the file in range: entries sorted by reading, hanja where
// hanja belong, each meaning inside the text and the text ending with 0.
static int table_sound() {
  if (dict.text_units == 0 || dict.text[dict.text_units - 1] != 0) return 0;
  for (size_t k = 0; k < dict.entries; k++) {
    const uint16_t *e = entry((int)k);
    if (!johab::is_syllable(e[READING]) || !is_hanja(e[HANJA]) || meaning_at(e) >= dict.text_units) return 0;
    if (k > 0 && e[READING] < entry((int)k - 1)[READING]) return 0;
  }
  return 1;
}

static uint16_t *read_units(FILE *f, size_t count) {
  uint16_t *u = (uint16_t *)malloc(count * sizeof(uint16_t));
  if (!u || fread(u, sizeof(uint16_t), count, f) != count) {
    free(u);
    return nullptr;
  }
  const uint8_t *b = (const uint8_t *)u;  // big-endian in the file
  for (size_t i = 0; i < count; i++) u[i] = (uint16_t)(b[2 * i] << 8 | b[2 * i + 1]);
  return u;
}

int hanja_load() {
  if (dict.units) return 1;
  FILE *f = datafile_open("hanja.dic");
  if (!f) return -1;
  uint16_t *head = read_units(f, HEADER_UNITS);
  size_t n = head ? (size_t)head[0] << 16 | head[1] : 0, t = head ? (size_t)head[2] << 16 | head[3] : 0;
  free(head);
  uint16_t *u = nullptr;
  if (n > 0 && n <= MAX_ENTRIES && t <= MAX_TEXT_UNITS && fseek(f, 0, SEEK_SET) == 0)
    u = read_units(f, HEADER_UNITS + ENTRY_UNITS * n + t);
  bool extra = u && getc(f) != EOF;
  fclose(f);
  if (!u || extra) {
    free(u);
    return -1;
  }
  dict = {u, n, u + HEADER_UNITS + ENTRY_UNITS * n, t};
  if (!table_sound()) {
    free(u);
    dict = {};
    return -1;
  }
  return 1;
}

int hanja_entries() { return (int)dict.entries; }
uint16_t hanja_entry_reading(int k) { return entry(k)[READING]; }
uint16_t hanja_entry_hanja(int k) { return entry(k)[HANJA]; }
const uint16_t *hanja_entry_meaning(int k) { return &dict.text[meaning_at(entry(k))]; }

int hanja_find_reading(uint16_t syllable, int *first) {
  size_t lo = 0, hi = dict.entries;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (entry((int)mid)[READING] < syllable)
      lo = mid + 1;
    else
      hi = mid;
  }
  size_t end = lo;
  while (end < dict.entries && entry((int)end)[READING] == syllable) end++;
  *first = (int)lo;
  return (int)(end - lo);
}

uint16_t hanja_reading_of(const uint16_t *u, int n) {
  int l = u[0] - INITIAL_FIRST, v = u[1] - 0x1161, t = n == 3 ? u[2] - 0x11A7 : 0;
  if (n < 2 || l < 0 || l >= johab::INITIALS || v < 0 || v >= johab::VOWELS || t < 0 || t >= johab::FINALS)
    return 0;
  return (uint16_t)johab::syllable(l, v, t);
}

// ---- the candidate list ----

enum {
  LIST_ROWS = 9,  // a page: the digits 1-9 choose
  LIST_W = 330,
  LIST_ROW_H = 20,
  LIST_H = 36 + LIST_ROWS * LIST_ROW_H,
  LIST_BG = 9,
  LIST_FRAME = 15,
  LIST_TEXT = 14,
  DIGIT_DX = 16,
  GLYPH_DX = 32,
  MEANING_DX = 58,
};

// The units of a meaning in 16-dot glyphs, as far as `right`.
static void print_units16(int x, int y, const uint16_t *u, int right, int colour) {
  for (; *u; u++) {
    int w = *u < 0x80 ? 8 : 16;
    if (x + w > right) return;
    if (johab::is_syllable(*u)) {
      uint16_t code = johab::of_syllable(*u);
      Putdot_han16(x, y, han16_image((uint8_t)(code >> 8), (uint8_t)code), colour);
    } else if (is_hanja(*u)) {
      Putdot_han16(x, y, hanja16_image(*u), colour);
    } else {
      uint8_t c = *u >= 0x20 && *u < 0x7F ? (uint8_t)*u : '?';
      if (*u >= 0x80) x += 4, w = 8;  // other marks: a narrow '?' centred in their cell
      Putdot_asc16(x, y, &EF[c * font::ASC16_BYTES], colour);
      if (*u >= 0x80) x += 4;
    }
    x += w;
  }
}

static struct {
  int x, y;  // the list's top left
} list;

static int row_top(int row) { return list.y + 28 + LIST_ROW_H * row; }

static void mark_row(int row, int colour) {
  draw_box(list.x + 10, row_top(row) - 2, list.x + LIST_W - 10, row_top(row) + 17, colour);
}

static void paint_page(const uint16_t *units, const uint16_t *const *meanings, int count, int page) {
  draw_bar(list.x + 9, list.y + 20, list.x + LIST_W - 9, list.y + LIST_H - 9, LIST_BG);
  char title[40];
  int pages = (count + LIST_ROWS - 1) / LIST_ROWS;
  snprintf(title, sizeof title, " %d/%d ", page + 1, pages);
  draw_bar(list.x + LIST_W - 80, list.y + 1, list.x + LIST_W - 20, list.y + 17, LIST_BG);
  Print_s16(list.x + LIST_W - 80, list.y + 1, title, 64, LIST_FRAME);
  for (int r = 0; r < LIST_ROWS && page * LIST_ROWS + r < count; r++) {
    int k = page * LIST_ROWS + r, y = row_top(r);
    char digit[2] = {(char)('1' + r), 0};
    Print_s16(list.x + DIGIT_DX, y, digit, 64, LIST_FRAME);
    const uint16_t cell[2] = {units[k], 0};
    print_units16(list.x + GLYPH_DX, y, cell, list.x + LIST_W, LIST_TEXT);
    print_units16(list.x + MEANING_DX, y, meanings[k], list.x + LIST_W - 14, LIST_TEXT);
  }
}

// Below the cursor's row when it fits, else above it; inside the screen.
static void place_list() {
  list.x = X;
  if (list.x + LIST_W + 8 > 640) list.x = 640 - 8 - LIST_W;
  list.y = Y + ROW_HEIGHT + 8;
  if (list.y + LIST_H + 8 > 480) list.y = Y - LIST_H - 8;
}

int hanja_choose(const uint16_t *units, const uint16_t *const *meanings, int count) {
  place_list();
  if (Open_window(list.x - 5, list.y - 5, LIST_W + 10, LIST_H + 10) == -1) return -1;
  draw_bar(list.x, list.y, list.x + LIST_W, list.y + LIST_H, LIST_BG);
  Shadow(list.x, list.y, list.x + LIST_W, list.y + LIST_H);
  draw_box(list.x + 6, list.y + 6, list.x + LIST_W - 6, list.y + LIST_H - 6, LIST_FRAME);
  draw_box(list.x + 8, list.y + 8, list.x + LIST_W - 8, list.y + LIST_H - 8, LIST_FRAME);
  const char *title = "  한자  "_j;
  draw_bar(list.x + 20, list.y + 1, list.x + 22 + 8 * (int)strlen(title), list.y + 17, LIST_BG);
  Print_s16(list.x + 20, list.y + 1, title, 64, LIST_FRAME);
  int chosen = 0, page = -1, result = -1;
  for (;;) {
    if (chosen / LIST_ROWS != page) {
      page = chosen / LIST_ROWS;
      paint_page(units, meanings, count, page);
    }
    int row = chosen % LIST_ROWS;
    mark_row(row, LIST_FRAME);
    int key = get_key();
    mark_row(row, LIST_BG);
    int last = count - 1;
    if (key == KEY_UP && chosen > 0) chosen--;
    if (key == KEY_DOWN && chosen < last) chosen++;
    if (key == KEY_PGUP) chosen = chosen >= LIST_ROWS ? chosen - LIST_ROWS : 0;
    if (key == KEY_PGDN) chosen = chosen + LIST_ROWS <= last ? chosen + LIST_ROWS : last;
    if (key >= '1' && key <= '9' && page * LIST_ROWS + (key - '1') <= last) {
      result = page * LIST_ROWS + (key - '1');
      break;
    }
    if (key == KEY_ENTER) {
      result = chosen;
      break;
    }
    if (key == KEY_ESC) break;
  }
  Close_window();
  return result;
}

// ---- the command ----

// The cell that ends at the cursor becomes `units`: one step of the undo
// history, the cursor after the new cell.
static int replace_before_cursor(int start, const uint16_t *units, int n) {
  return replace_range(start, Index - start, units, n);
}

static int hanja_of_syllable(int start, uint16_t reading) {
  int first = 0, count = hanja_find_reading(reading, &first);
  if (count == 0) {
    error("  -  이 소리로 읽는 한자가 없습니다.  -  "_j);
    return -1;
  }
  uint16_t *units = (uint16_t *)malloc(count * sizeof(uint16_t));
  const uint16_t **meanings = (const uint16_t **)malloc(count * sizeof(uint16_t *));
  int chosen = -1;
  if (units && meanings) {
    for (int k = 0; k < count; k++) {
      units[k] = hanja_entry_hanja(first + k);
      meanings[k] = hanja_entry_meaning(first + k);
    }
    chosen = hanja_choose(units, meanings, count);
  }
  uint16_t h = chosen >= 0 ? units[chosen] : 0;
  free(units);
  free(meanings);
  return chosen >= 0 ? replace_before_cursor(start, &h, 1) : -1;
}

static int syllable_of_hanja(int start, uint16_t hanja) {
  uint16_t readings[64];
  const uint16_t *meanings[64];
  int count = 0;
  for (int k = 0; k < hanja_entries() && count < 64; k++) {
    if (hanja_entry_hanja(k) != hanja) continue;
    bool seen = false;
    for (int i = 0; i < count; i++) seen |= readings[i] == hanja_entry_reading(k);
    if (seen) continue;
    readings[count] = hanja_entry_reading(k);
    meanings[count++] = hanja_entry_meaning(k);
  }
  if (count == 0) {
    error("  -  이 한자의 소리를 찾을 수 없습니다.  -  "_j);
    return -1;
  }
  int chosen = hanja_choose(readings, meanings, count);
  if (chosen < 0) return -1;
  johab::Syllable s = johab::split(readings[chosen]);
  const uint16_t units[3] = {(uint16_t)(INITIAL_FIRST + s.initial), (uint16_t)(0x1161 + s.vowel),
                             (uint16_t)(0x11A7 + s.final)};
  return replace_before_cursor(start, units, s.final ? 3 : 2);
}

// Nothing before the cursor that has a reading (a line start, a narrow cell,
// a syllable with a filler) gets the bell alone: the key may have been meant
// only to store the syllable being typed, as any other key does.
int hanja_convert() {
  int n = Index > 0 && Memory[Index - 1] != CR ? cell_back_length(Index) : 0, start = Index - n;
  bool hanja = n == 1 && is_hanja(Memory[start]);
  bool syllable = n > 1 && jamo_class(Memory[start]) == JAMO_INITIAL && Memory[start] != INITIAL_FILLER &&
                  Memory[start + 1] != VOWEL_FILLER;
  if (!hanja && !syllable) {
    bios_bell();
    return -1;
  }
  if (hanja_load() != 1) {
    error("  -  한자 사전을 읽을 수 없습니다.  -  "_j);
    return -1;
  }
  if (hanja) return syllable_of_hanja(start, Memory[start]);
  uint16_t reading = hanja_reading_of(&Memory[start], n);
  if (!reading) {  // an archaic jamo: the table reads modern syllables only
    error("  -  이 소리로 읽는 한자가 없습니다.  -  "_j);
    return -1;
  }
  return hanja_of_syllable(start, reading);
}
