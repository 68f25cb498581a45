// Screen refresh: the text area is always painted straight from the
// document buffer, a row at a time; rows scroll with the kit's block scroll.
#include "scroll.h"

#include "hanlib.h"
#include "hgkit.h"
#include "myutil.h"
#include "rivo.h"
#include "select.h"

enum { SCROLL_BOTTOM = TEXT_BOTTOM + 1 };

int cell_width(int p) { return 12 * cell_columns(&Memory[p]); }

// Column `count` of the line starting at Index: a cluster's second column is
// its vowel (the final rides with it); a wide unit's second column has no
// unit of its own, so it maps to the unit after it with *cut set: the view
// then shows that column blank. Every other unit is one column.
int bx2inc(int count, int *cut) {
  int q = Index;
  int rest = 0;  // units left of a cluster whose first column was taken
  int half = 0;  // the second column of the wide unit before q is owed
  for (int i = 0; i < count; i++) {
    if (rest || half) {
      q += rest;
      rest = half = 0;
      continue;
    }
    if (Memory[q] == CR) return -1;
    int n = cluster_length(&Memory[q]);
    if (n) rest = n - 1;
    half = is_wide_unit(Memory[q]);
    q++;
  }
  if (cut) *cut = half;
  return q;
}

// A line from column BX, at the text area's left edge.
static void paint_from_view(int y, int p, int cut, int interruptible) {
  int x = TEXT_LEFT;
  if (cut) {
    clearchar(x, y, 12);
    x += 12;
  }
  if (interruptible)
    Print_s24_len(x, y, &Memory[p], 64, char_color);
  else
    Print_s24_len_no_break(x, y, &Memory[p], 64, char_color);
}

// With Index at a line start: the line as the view shows it, from column BX.
void row_paint(int y, int interruptible) {
  int cut = 0;
  int p = bx2inc(BX, &cut);
  if (p == -1)
    clearchar(TEXT_LEFT, y, TEXT_WIDTH);
  else
    paint_from_view(y, p, cut, interruptible);
}

// Index to the start of the line shown in the top row.
static void go_top_row() {
  int n = (Y - TEXT_TOP) / ROW_HEIGHT;
  if (n == 0) memory_home();
  for (int i = 0; i < n; i++)
    if (pointer_up() == -1) break;
}

void print_screen(int from_y) {
  SavedIndex keep;
  go_top_row();
  int r = 0;
  for (; r < TEXT_ROWS; r++) {
    int y = TEXT_TOP + ROW_HEIGHT * r;
    if (y >= from_y) row_paint(y, 1);
    if (pointer_down() == -1) break;
  }
  for (r++; r < TEXT_ROWS; r++) clearchar(TEXT_LEFT, TEXT_TOP + ROW_HEIGHT * r, TEXT_WIDTH);
}

void print_lines(int first, int last) {
  SavedIndex keep;
  go_top_row();
  for (int r = 0; r < TEXT_ROWS && BY + r <= last; r++) {
    if (BY + r >= first) row_paint(TEXT_TOP + ROW_HEIGHT * r, 0);
    if (pointer_down() == -1) break;
  }
}

static int composing() { return Mode == 1 && han_state != NOTHING_PENDING; }

void paint_buffer_row() {
  SavedIndex keep;
  memory_home();
  row_paint(Y, 0);
}

// The cursor row as the editing code keeps it: the buffer's cells and, while
// a syllable is being composed, that syllable at X in the room it was given.
static void paint_cursor_row_composing() {
  paint_buffer_row();
  if (!composing()) return;
  if (Edit_mode == 0 || Memory[Index] == CR) {
    int x = X + 24;
    if (x + cell_width(Index) <= TEXT_RIGHT)
      Print_s24_len_no_break(x, Y, &Memory[Index], 64, char_color);
    else if (x < TEXT_RIGHT - 1)
      clearchar(x, Y, TEXT_RIGHT - 1 - x);
  } else if (cell_width(Index) == 12 && cell_columns(&Memory[Index + 1]) == 2) {
    clearchar(X + 24, Y, 12);
  }
  clearchar(X, Y, 24);
  Print_c24(X, Y, cc, 64, char_color);
}

// The idle completion of a cut-short repaint. The cursor row is painted with
// the syllable being composed, which is not in the buffer yet.
void print_screen_no_break(int from_y) {
  {
    SavedIndex keep;
    go_top_row();
    for (int r = 0; r < TEXT_ROWS; r++) {
      int y = TEXT_TOP + ROW_HEIGHT * r;
      if (y >= from_y && y != Y) row_paint(y, 0);
      if (pointer_down() == -1) break;
    }
  }
  if (Y >= from_y) paint_cursor_row_composing();
}

// ---- rows ----

void scroll_up() { scroll_up_xy(TEXT_TOP); }

void scroll_up_xy(int y) {
  hgEnableScrUp(hgVScrUp);
  hgScrUp(TEXT_LEFT, y, TEXT_RIGHT, SCROLL_BOTTOM, ROW_HEIGHT, bk_color);
}

void scroll_down() {
  hgEnableScrDown(hgVScrDown);
  hgScrDown(TEXT_LEFT, TEXT_TOP, TEXT_RIGHT, SCROLL_BOTTOM, ROW_HEIGHT, bk_color);
}

// ---- the cursor row ----

void scroll_right_one(int a) {
  // A cell pushed past the right edge is not painted; the view scrolls when
  // the cursor moves past the new cell. What stood there before is wiped, in
  // case the cursor leaves another way.
  int x = X + a;
  if (x + cell_width(Index) > TEXT_RIGHT) {
    if (x < TEXT_RIGHT - 1) clearchar(x, Y, TEXT_RIGHT - 1 - x);
    return;
  }
  // Cut short, it leaves the repaint owed like any other, so the idle loop
  // completes the row.
  Print_s24_len(x, Y, &Memory[Index], 64, char_color);
}

void scroll_left_one() { Print_s24_len(X, Y, &Memory[Index], 64, char_color); }

void scroll_left_one_line(int a) {
  SavedIndex keep;
  memory_home();
  int cut = 0;
  int p = bx2inc(BX + a / 12, &cut);
  if (p == -1)
    clearchar(TEXT_LEFT, Y, TEXT_WIDTH);
  else
    paint_from_view(Y, p, cut, 0);
}

// ---- the horizontal view ----

void scroll_left(int a) {
  BX += a / 12;
  print_screen(TEXT_TOP);
}

void scroll_right(int a) {
  BX -= a / 12;
  if (BX < 0) BX = 0;
  print_screen(TEXT_TOP);
}

// ---- the cursor mark: an underline as wide as the cell under the cursor ----

static void cursor_mark(int colour) {
  static const uint16_t underscore[3] = {0x5F, 0, 0};
  Print_c24(X, Y + 4, underscore, 64, colour);
  // The width of the stored cell at Index, also while a syllable is being
  // composed in front of it: showing and hiding agree either way.
  if (cell_width(Index) == 24) Print_c24(X + 12, Y + 4, underscore, 64, colour);
}

// On a selected cell, inverted as the cell is.
void show_cursor() { cursor_mark(is_selected(Index) ? bk_color : char_color); }
void hide_cursor() { cursor_mark(is_selected(Index) ? char_color : bk_color); }
