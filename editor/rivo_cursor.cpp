// Cursor movement and paging: Index and the screen position X, Y move in
// step, and the view (BX, BY) follows when the cursor would leave the text
// area.
#include "hanlib.h"
#include "rivo.h"
#include "scroll.h"

static int at_line_start() { return Index == 0 || Memory[Index - 1] == CR; }

// Keeps the cluster under the cursor inside the right edge.
static void fit_cursor_cell() {
  if (X + cell_width(Index) > TEXT_RIGHT) {
    scroll_left(12);
    X = (int16_t)(X - 12);
  }
}

// Index is at the start of the new line and X still holds the old x: find
// the cell in that screen column.
static void column_walk() {
  int i = 0;
  while (i < BX) {
    if (Memory[Index] == CR) {
      BX = i;
      print_screen(TEXT_TOP);
      break;
    }
    i += cell_width(Index) / 12;
    Index += cell_length(Index);
  }
  // A cluster cut by the view shows its second half as a blank at x 25.
  int p = i == BX ? TEXT_LEFT : TEXT_LEFT + 12;
  while (p < X) {
    if (Memory[Index] == CR) break;
    int w = cell_width(Index);
    if (w == 12) {
      Index++;
      p += 12;
    } else if (p + 24 > X) {
      break;
    } else {
      p += 24;
      Index += cell_length(Index);
    }
  }
  // Standing on the blank half, the cursor moves to the cell after it.
  X = (int16_t)p;
  fit_cursor_cell();
}

void up() {
  syllable_commit();
  if (Y == TEXT_TOP) {
    if (BY == 0) return;
    pointer_up();
    scroll_down();
    row_paint(Y, 0);
    BY--;
  } else {
    pointer_up();
    Y = (int16_t)(Y - ROW_HEIGHT);
  }
  column_walk();
}

void down() {
  syllable_commit();
  if (pointer_down() == -1) return;
  if (Y == TEXT_BOTTOM_ROW) {
    scroll_up();
    row_paint(Y, 0);
    BY++;
  } else {
    Y = (int16_t)(Y + ROW_HEIGHT);
  }
  column_walk();
}

int left() {
  syllable_commit();
  if (at_line_start()) {
    if (X == TEXT_LEFT && BX == 0) return -1;
    // The view and the buffer disagree: show the line from its start.
    X = TEXT_LEFT;
    BX = 0;
    print_screen(TEXT_TOP);
    return -1;
  }
  Index -= cell_back_length(Index);
  int w = cell_width(Index);
  if (X - w >= TEXT_LEFT) {
    X = (int16_t)(X - w);
  } else if (X == TEXT_LEFT) {
    scroll_right(w);
  } else {
    scroll_right(12);
    X = TEXT_LEFT;
  }
  return 1;
}

void right() {
  syllable_commit();
  mem_scr_right();
}

void mem_scr_right() {
  if (Memory[Index] == CR || Index >= End_index) return;
  int b = cell_width(Index);
  Index += cell_length(Index);
  int c = X + b;
  int e = cell_width(Index);
  if (c + e > TEXT_RIGHT) {
    scroll_left_one();
    scroll_left(e);
    X = (int16_t)(c - e);
  } else {
    X = (int16_t)c;
  }
}

int line_start_view() {
  X = TEXT_LEFT;
  if (BX == 0) return -1;
  BX = 0;
  print_screen(TEXT_TOP);
  return 1;
}

void home() {
  syllable_commit();
  memory_home();
  line_start_view();
}

void end() {
  syllable_commit();
  if (memory_end() == 1) print_screen(TEXT_TOP);
}

int memory_end() {
  int result = -1;
  while (Memory[Index] != CR && Index < End_index) {
    int b = cell_width(Index);
    Index += cell_length(Index);
    int e = cell_width(Index);
    if (X + b + e > TEXT_RIGHT) {
      BX += e / 12;
      X = (int16_t)(X + b - e);
      result = 1;
    } else {
      X = (int16_t)(X + b);
    }
  }
  return result;
}

void pg_up() {
  syllable_commit();
  for (int i = 0; i < PG_Y_LEN; i++) {
    if (Y == TEXT_TOP) {
      if (BY == 0) break;
      pointer_up();
      BY--;
    } else {
      pointer_up();
      Y = (int16_t)(Y - ROW_HEIGHT);
    }
  }
  memory_home();
  Y = TEXT_TOP;
  X = TEXT_LEFT;
  BX = 0;
  print_screen(TEXT_TOP);
}

// One page down without painting: 1 when a new page came to the top row,
// 0 when the document ended first (the cursor then stands on its last line).
static int page_down_step(int *moved) {
  while (Y < TEXT_BOTTOM_ROW) {
    if (pointer_down() == -1) return 0;
    Y = (int16_t)(Y + ROW_HEIGHT);
    *moved = 1;
  }
  if (pointer_down() == -1) return 0;
  *moved = 1;
  BY += PG_Y_LEN;
  Y = TEXT_TOP;
  return 1;
}

void pg_down() {
  syllable_commit();
  int moved = 0;
  if (page_down_step(&moved)) {
    BX = 0;
    X = TEXT_LEFT;
    print_screen(TEXT_TOP);
    return;
  }
  if (!moved) return;
  line_start_view();
}

void ctrl_pg_up() {
  syllable_commit();
  Y = TEXT_TOP;
  X = TEXT_LEFT;
  BX = 0;
  BY = 0;
  Index = 0;
  print_screen(TEXT_TOP);
}

// PgDn's steps repeated until the document ends. Where they end depends only
// on how many lines follow the cursor's, so they are counted, not walked.
void ctrl_pg_down() {
  syllable_commit();
  int below = count_line_ends(Index, End_index);
  if (below > 0) {
    int row = (Y - TEXT_TOP) / ROW_HEIGHT;
    if (below >= TEXT_ROWS - row) {  // at least one page comes to the top row
      below -= TEXT_ROWS - row;
      int pages = 1 + below / TEXT_ROWS;
      BY += pages * PG_Y_LEN;
      below -= (pages - 1) * TEXT_ROWS;
      row = 0;
    }
    Y = (int16_t)(TEXT_TOP + ROW_HEIGHT * (row + below));
    Index = line_start(End_index);
    X = TEXT_LEFT;
    BX = 0;
  }
  print_screen(TEXT_TOP);
}

int cell_start(int p) {
  int q = line_start(p);
  while (q < p && Memory[q] != CR) {
    int n = cell_length(q);
    if (q + n > p) break;
    q += n;
  }
  return q;
}

int cursor_to(int p) {
  enum { COLUMNS = TEXT_WIDTH / 12 };
  if (p < 0) p = 0;
  if (p > End_index) p = End_index;
  p = cell_start(p);
  int line = count_line_ends(0, p);
  int col = 0;
  for (int q = line_start(p); q < p; q += cell_length(q)) col += cell_columns(&Memory[q]);
  int w = cell_width(p) / 12;
  int by = BY, bx = BX;
  if (line < by || line >= by + TEXT_ROWS) by = line >= TEXT_ROWS / 2 ? line - TEXT_ROWS / 2 : 0;
  if (col < bx || col + w > bx + COLUMNS) bx = col + w <= COLUMNS ? 0 : col + w - COLUMNS;
  int moved = by != BY || bx != BX ? 1 : -1;
  Index = p;
  BX = bx;
  BY = by;
  X = (int16_t)(TEXT_LEFT + 12 * (col - bx));
  Y = (int16_t)(TEXT_TOP + ROW_HEIGHT * (line - by));
  return moved;
}
