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
  const uint16_t *group_at;  // two units per word group: where it starts in groups
  size_t group_count;
  const uint16_t *groups;
  size_t group_units;
} dict;

static const uint16_t *entry(int k) { return &dict.units[HEADER_UNITS + ENTRY_UNITS * (size_t)k]; }
static size_t count_at(const uint16_t *u) { return (size_t)u[0] << 16 | u[1]; }
static size_t meaning_at(const uint16_t *e) { return count_at(&e[MEANING_HIGH]); }
static const uint16_t *group(size_t g) { return &dict.groups[count_at(&dict.group_at[2 * g])]; }

// A word group lies inside the groups' units: its length, its reading's
// syllables, at least one word of hanja.
static int group_sound(size_t g) {
  size_t at = count_at(&dict.group_at[2 * g]);
  if (at + 2 > dict.group_units) return 0;
  const uint16_t *u = &dict.groups[at];
  size_t k = u[0];
  if (k < 2 || k > (size_t)MAX_WORD || at + 2 + k > dict.group_units) return 0;
  size_t m = u[1 + k];
  if (m == 0 || at + 2 + k * (1 + m) > dict.group_units) return 0;
  for (size_t i = 0; i < k; i++)
    if (!johab::is_syllable(u[1 + i])) return 0;
  for (size_t i = 0; i < k * m; i++)
    if (!is_hanja(u[2 + k + i])) return 0;
  return 1;
}

// Every number of the file in range: entries sorted by reading, hanja where
// hanja belong, each meaning inside the text and the text ending with 0.
static int table_sound() {
  if (dict.text_units == 0 || dict.text[dict.text_units - 1] != 0) return 0;
  for (size_t g = 0; g < dict.group_count; g++)
    if (!group_sound(g)) return 0;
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
  size_t n = head ? count_at(head) : 0, t = head ? count_at(head + 2) : 0, g = head ? count_at(head + 4) : 0,
         w = head ? count_at(head + 6) : 0;
  free(head);
  uint16_t *u = nullptr;
  if (n > 0 && n <= MAX_ENTRIES && t <= MAX_TEXT_UNITS && g <= MAX_GROUPS && w <= MAX_GROUP_UNITS &&
      fseek(f, 0, SEEK_SET) == 0)
    u = read_units(f, HEADER_UNITS + ENTRY_UNITS * n + t + 2 * g + w);
  bool extra = u && getc(f) != EOF;
  fclose(f);
  if (!u || extra) {
    free(u);
    return -1;
  }
  const uint16_t *text = u + HEADER_UNITS + ENTRY_UNITS * n;
  dict = {u, n, text, t, text + t, g, text + t + 2 * g, w};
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

// Groups are ordered by length, then reading.
static int group_before(const uint16_t *u, const uint16_t *reading, int k) {
  if (u[0] != k) return u[0] < k;
  for (int i = 0; i < k; i++)
    if (u[1 + i] != reading[i]) return u[1 + i] < reading[i];
  return 0;
}

const uint16_t *hanja_find_word(const uint16_t *reading, int k, int *count) {
  size_t lo = 0, hi = dict.group_count;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (group_before(group(mid), reading, k))
      lo = mid + 1;
    else
      hi = mid;
  }
  *count = 0;
  if (lo == dict.group_count) return nullptr;
  const uint16_t *u = group(lo);
  if (u[0] != k || memcmp(&u[1], reading, k * sizeof(uint16_t)) != 0) return nullptr;
  *count = u[1 + k];
  return &u[2 + k];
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

static int units_length(const uint16_t *u) {
  int n = 0;
  while (u[n]) n++;
  return n;
}

static void paint_page(const uint16_t *const *labels, const uint16_t *const *meanings, int count, int page) {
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
    print_units16(list.x + GLYPH_DX, y, labels[k], list.x + LIST_W - 14, LIST_TEXT);
    int meaning_x = list.x + GLYPH_DX + 16 * units_length(labels[k]) + 10;
    print_units16(meaning_x, y, meanings[k], list.x + LIST_W - 14, LIST_TEXT);
  }
}

// Below the cursor's row when it fits, else above it; inside the screen.
static void place_list() {
  list.x = X;
  if (list.x + LIST_W + 8 > 640) list.x = 640 - 8 - LIST_W;
  list.y = Y + ROW_HEIGHT + 8;
  if (list.y + LIST_H + 8 > 480) list.y = Y - LIST_H - 8;
}

int hanja_choose(const uint16_t *const *labels, const uint16_t *const *meanings, int count) {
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
      paint_page(labels, meanings, count, page);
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

enum { MAX_ROWS = 300 };  // more than any reading has (271 for 구)

// What the list offers: labels and meanings, and where the labels' units
// are kept.
static struct {
  uint16_t label[MAX_ROWS][MAX_WORD + 1];
  const uint16_t *label_at[MAX_ROWS];
  const uint16_t *meaning_at[MAX_ROWS];
  uint16_t reading[MAX_WORD + 1];  // the meaning shown beside a word
  int count;
} rows;

static void add_row(const uint16_t *label, int n, const uint16_t *meaning) {
  if (rows.count == MAX_ROWS) return;
  memcpy(rows.label[rows.count], label, n * sizeof(uint16_t));
  rows.label[rows.count][n] = 0;
  rows.label_at[rows.count] = rows.label[rows.count];
  rows.meaning_at[rows.count++] = meaning;
}

static int choose_row() { return hanja_choose(rows.label_at, rows.meaning_at, rows.count); }

static void no_hanja() { error("  -  이 소리로 읽는 한자가 없습니다.  -  "_j); }

// [start, end) becomes the chosen label: one step of the undo history, the
// cursor after it.
static int replace_with_row(int start, int end, int row) {
  return replace_range(start, end - start, rows.label[row], units_length(rows.label[row]));
}

static int hanja_of_syllable(int start, int end, uint16_t reading) {
  int first = 0, count = hanja_find_reading(reading, &first);
  if (count == 0) {
    no_hanja();
    return -1;
  }
  rows.count = 0;
  for (int k = 0; k < count; k++) {
    uint16_t h = hanja_entry_hanja(first + k);
    add_row(&h, 1, hanja_entry_meaning(first + k));
  }
  int chosen = choose_row();
  return chosen >= 0 ? replace_with_row(start, end, chosen) : -1;
}

static int syllable_of_hanja(int start, uint16_t hanja) {
  rows.count = 0;
  for (int k = 0; k < hanja_entries(); k++) {
    if (hanja_entry_hanja(k) != hanja) continue;
    uint16_t r = hanja_entry_reading(k);
    bool seen = false;
    for (int i = 0; i < rows.count; i++) seen |= rows.label[i][0] == r;
    if (!seen) add_row(&r, 1, hanja_entry_meaning(k));
  }
  if (rows.count == 0) {
    error("  -  이 한자의 소리를 찾을 수 없습니다.  -  "_j);
    return -1;
  }
  int chosen = choose_row();
  if (chosen < 0) return -1;
  johab::Syllable s = johab::split(rows.label[chosen][0]);
  const uint16_t units[3] = {(uint16_t)(INITIAL_FIRST + s.initial), (uint16_t)(0x1161 + s.vowel),
                             (uint16_t)(0x11A7 + s.final)};
  return replace_range(start, Index - start, units, s.final ? 3 : 2);
}

// A cluster that may have a reading: an initial and a vowel, no filler.
static bool syllable_at(int p, int n) {
  return n > 1 && jamo_class(Memory[p]) == JAMO_INITIAL && Memory[p] != INITIAL_FILLER &&
         Memory[p + 1] != VOWEL_FILLER;
}

// The selection [start, end): one syllable converts as at the cursor;
// 2..MAX_WORD syllables, the hanja words read so.
static int convert_selection(int start, int end) {
  int k = 0;
  for (int p = start; p < end; p += cell_length(p)) {
    int n = cell_length(p);
    uint16_t r = syllable_at(p, n) ? hanja_reading_of(&Memory[p], n) : 0;
    if (!r || k == MAX_WORD) {
      error("  -  한글 낱말 (1-4 글자) 만 한자로 바꿉니다.  -  "_j);
      return -1;
    }
    rows.reading[k++] = r;
  }
  rows.reading[k] = 0;
  if (k == 1) return hanja_of_syllable(start, end, rows.reading[0]);
  int count = 0;
  const uint16_t *w = hanja_find_word(rows.reading, k, &count);
  if (!w) {
    no_hanja();
    return -1;
  }
  rows.count = 0;
  for (int i = 0; i < count; i++) add_row(w + i * k, k, rows.reading);
  int chosen = choose_row();
  return chosen >= 0 ? replace_with_row(start, end, chosen) : -1;
}

// Nothing before the cursor that has a reading (a line start, a narrow cell,
// a syllable with a filler) gets the bell alone: the key may have been meant
// only to store the syllable being typed, as any other key does.
int hanja_convert() {
  int sel_start = 0, sel_end = 0;
  bool selected = selection_get(&sel_start, &sel_end) == 1 && sel_end > sel_start;
  int n = Index > 0 && Memory[Index - 1] != CR ? cell_back_length(Index) : 0, start = Index - n;
  bool hanja = n == 1 && is_hanja(Memory[start]);
  if (!selected && !hanja && !syllable_at(start, n)) {
    bios_bell();
    return -1;
  }
  if (hanja_load() != 1) {
    error("  -  한자 사전을 읽을 수 없습니다.  -  "_j);
    return -1;
  }
  if (selected) return convert_selection(sel_start, sel_end);
  if (hanja) return syllable_of_hanja(start, Memory[start]);
  uint16_t reading = hanja_reading_of(&Memory[start], n);
  if (!reading) {  // an archaic jamo: the table reads modern syllables only
    no_hanja();
    return -1;
  }
  return hanja_of_syllable(start, Index, reading);
}
