// Text entry: printable keys become narrow characters or jamo, jamo are
// assembled into a syllable that is shown at the cursor and stored only when
// it is complete; and the editing keys Backspace, Enter, Del and Ctrl+Y.
#include "hanlib.h"
#include "hgkit.h"
#include "layout2.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"
#include "undo.h"

enum { SPACE = 0x20 };

// Whether the last made_han stored its syllable (the buffer may be full).
static int stored;

// The two-set layout's syllable under composition, key by key: Backspace
// takes back one key, and a vowel after a final takes the final's last
// consonant key back to begin the next syllable.
enum { TWO_SET_STEPS = 16 };
static struct {
  int steps;                          // keys typed into the syllable
  uint16_t record[TWO_SET_STEPS][3];  // the cluster record after each key
  uint16_t jamo[TWO_SET_STEPS];       // the jamo of each key (a consonant as its initial)
} two;

// The units at the cursor were written here and not through the buffer's
// primitives: undo is told where to look.
static void wrote_here() { undo_touch(Index, Index + 4); }

static int insert_here() { return Edit_mode == 0 || Memory[Index] == CR; }

static void clear_cell(int x, int width) { clearchar(x, Y, width); }

static void draw_pending() {
  clear_cell(X, 24);
  Print_c24(X, Y, cc, 64, char_color);
}

// Room for a new cell of `units` units can be had.
// The buffer is made to hold it now, so that a buffer that cannot grow for
// want of memory refuses here exactly as one at its bound does.
static int room_for(int units) {
  return !insert_here() || (End_index + units < MEMORY_UNITS && memory_reserve(End_index + units + 1) == 1);
}

// ---- commit ----

void syllable_commit() {
  if (Mode == 1 && han_state != NOTHING_PENDING) {
    made_han(han_state);
    han_state = NOTHING_PENDING;
    undo_note(UNDO_TYPING);  // the syllable belongs to the word typed, not to the key that stored it
  }
}

void commit_and_advance() {
  if (Mode == 1 && han_state != NOTHING_PENDING) {
    syllable_commit();
    if (stored) right();
  }
}

void entry_reset_state() {
  initc(cc);
  stored = 0;
  two.steps = 0;
}

// ---- storing ----

void made_han(int type) {
  draw_pending();
  int overwrite = !insert_here();
  stored = save_memory_han(type) == 1;
  int n = type == JAMO_FINAL ? 3 : 2;
  if (!stored || (n == 2 && find_cjj(Memory[Index + 2]) == JAMO_FINAL)) {
    // Refused, or joined to a stray final after it: the screen ran ahead of
    // the buffer.
    paint_buffer_row();
  } else if (overwrite) {
    // The replaced cells may have covered the line-end mark.
    Print_s24_len_no_break(X + 24, Y, &Memory[Index + n], 64, char_color);
  }
}

int save_memory_han(int type) {
  int n = type == JAMO_FINAL ? 3 : 2;
  int room = insert_here() ? insert_memory(n) : get_replace_memory(n);
  if (room != 1) return -1;
  Memory[Index] = cc[0];
  Memory[Index + 1] = cc[1];
  if (type == JAMO_FINAL) Memory[Index + 2] = cc[2];
  wrote_here();
  Change_flag = CHANGED;
  return 1;
}

// Inserts `n` units at position `at`, Index staying where it is.
static int insert_at(int at, int n) {
  SavedIndex keep;
  Index = at;
  return insert_memory(n);
}

static void delete_at(int at, int n) {
  SavedIndex keep;
  Index = at;
  delete_memory(n);
}

// Overwrite: the n units at Index are made ready for the new cluster, which
// replaces exactly 24 pixels of the line.
int get_replace_memory(int count) {
  int n = count;
  if (is_wide_unit(Memory[Index])) return insert_memory(n - 1);
  if (is_wide_unit(Memory[Index + 1])) {
    // A narrow cell and the first half of the wide unit after it: the wide
    // unit's second half becomes one space.
    if (insert_at(Index + 2, n - 1) != 1) return -1;
    Memory[Index + n] = SPACE;
    wrote_here();
    return 1;
  }
  for (int i = 0; i < n; i++)
    if (Memory[Index + i] == CR) return insert_memory(n - i);
  int here = cluster_length(&Memory[Index]);
  if (here) {
    if (n == 2 && here == 3) delete_memory(1);
    if (n == 3 && here == 2) return insert_memory(1);
    return 1;
  }
  int next = cluster_length(&Memory[Index + 1]);
  if (!next) return n == 3 ? insert_at(Index + 1, 1) : 1;
  // A narrow cell and the first half of the cluster C after it: the rest of
  // C becomes one space so the cells after it keep their columns.
  if (n == 3) {
    if (next == 2 && insert_at(Index + 3, 1) != 1) return -1;
    Memory[Index + 3] = SPACE;
    wrote_here();
  } else {
    if (next == 3) delete_at(Index + 2, 1);
    Memory[Index + 2] = SPACE;
    wrote_here();
  }
  return 1;
}

void made_eng(uint16_t unit) {
  initc(cc);
  cc[0] = unit;
  cc[1] = 0;
  int was_cluster = !insert_here() && cluster_length(&Memory[Index]) > 0;
  int was_wide = !insert_here() && is_wide_unit(Memory[Index]);
  int replaced = !insert_here();
  if (save_memory_eng() != 1) return;
  clear_cell(X, 12);
  Print_c24(X, Y, cc, 64, char_color);
  if (replaced && was_cluster) {
    // The rest of the cluster whose initial was replaced becomes a space.
    clear_cell(X + 12, 12);
    Memory[Index + 1] = SPACE;
    wrote_here();
    if (find_cjj(Memory[Index + 2]) == JAMO_FINAL) delete_at(Index + 2, 1);
  }
  if (was_wide) {
    // Likewise the wide unit's second half; with the buffer full the line
    // closes up instead.
    clear_cell(X + 12, 12);
    if (insert_at(Index + 1, 1) == 1) {
      Memory[Index + 1] = SPACE;
      wrote_here();
    } else {
      Print_s24_len_no_break(X + 12, Y, &Memory[Index + 1], 64, char_color);
    }
  }
}

int save_memory_eng() {
  if (!insert_here()) {
    Memory[Index] = cc[0];
    wrote_here();
    Change_flag = CHANGED;
    return 1;
  }
  if (insert_memory(1) != 1) return -1;
  Memory[Index] = cc[0];
  wrote_here();
  return 1;
}

void made_blank(int width) {
  if (X + width > TEXT_RIGHT) {
    if (width == 24 && X + 12 <= TEXT_RIGHT) {
      scroll_left_one_line(12);
      scroll_left(12);
      X = (int16_t)(X - 12);
    } else if (width == 24) {
      scroll_left_one_line(24);
      scroll_left(24);
    } else {
      scroll_left_one();
      scroll_left(12);
    }
  } else if (insert_here()) {
    scroll_right_one(width);
  } else if (width == 24 && cell_width(Index) == 12 && cell_columns(&Memory[Index + 1]) == 2) {
    clear_cell(X + 24, 12);
  }
  clear_cell(X, width);
}

// ---- typing ----

static void open_syllable() {
  made_blank(24);
  initc(cc);
  two.steps = 0;
}

// Stores the pending syllable as `type`, steps past it and opens room for a
// new one; 0 when the buffer refused it.
static int next_syllable(int type) {
  made_han(type);
  if (!stored) return 0;
  mem_scr_right();
  open_syllable();
  return 1;
}

// English input always opens its 12 pixels; old-Hangul input only where the
// character is inserted. Overwriting, both come down to clearing the cell.
static void type_narrow(uint16_t unit, int always_blank) {
  if (!room_for(1)) return;
  if (always_blank || insert_here()) made_blank(12);
  made_eng(unit);
  right();
}

// The composite of the pending jamo of class k followed by j, or -1.
static int combine(int k, int j) {
  if (k == JAMO_INITIAL) return find_complex_cho(cc[0], j);
  if (k == JAMO_VOWEL) return find_complex_jung(cc[1], j);
  return find_complex_jong(cc[2], j);
}

// One jamo j of class k into the syllable under composition. A syllable
// grows only in the order initial, vowel, final: a jamo of an earlier kind,
// or a second of the same kind that does not combine, starts the next one.
static void type_jamo(int j, int k) {
  if (han_state == NOTHING_PENDING) {
    if (!room_for(2)) return;
    open_syllable();
  } else if (k == han_state && combine(k, j) != -1) {
    j = combine(k, j);
  } else if (k <= han_state && !next_syllable(han_state)) {
    // The buffer refused the pending syllable; this jamo may still fit.
    han_state = NOTHING_PENDING;
    if (!room_for(2)) return;
    open_syllable();
  }
  cc[k] = (uint16_t)j;
  han_state = (int16_t)k;
  draw_pending();
}

// ---- the two-set layout ----

// The class of the last kind of jamo the record holds, as han_state keeps it.
static int16_t record_state() {
  if (cc[2] != NO_FINAL_MARK) return JAMO_FINAL;
  return cc[1] != VOWEL_FILLER ? JAMO_VOWEL : JAMO_INITIAL;
}

static void push_step(int jamo) {
  if (two.steps == TWO_SET_STEPS) return;  // Backspace then cancels more at once
  for (int i = 0; i < 3; i++) two.record[two.steps][i] = cc[i];
  two.jamo[two.steps++] = (uint16_t)jamo;
}

// Stores the pending syllable and opens the next; when the buffer refuses
// it the next one still opens if there is room. 0 when nothing opened.
static int begin_next() {
  if (next_syllable(han_state)) return 1;
  han_state = NOTHING_PENDING;
  if (!room_for(2)) return 0;
  open_syllable();
  return 1;
}

// The composite of the pending jamo and j under the two-set table, kept
// only while the syllable has steps left to record.
static int combine2(int first, int second) {
  return two.steps < TWO_SET_STEPS ? find_pair2(first, second) : -1;
}

// One key of the two-set layout: j is a consonant (as its initial) or a
// vowel. A consonant after a vowel becomes the final; a vowel after a final
// takes the final's last consonant to begin the next syllable.
static void type_jamo2(int j, int k) {
  if (han_state == NOTHING_PENDING) {
    if (!room_for(2)) return;
    open_syllable();
    cc[k] = (uint16_t)j;
  } else if (k == JAMO_INITIAL) {
    int f = final_of2(j);
    // Only a syllable with an initial and a vowel takes a final.
    int has_final = cc[2] != NO_FINAL_MARK, has_vowel = cc[1] != VOWEL_FILLER;
    int takes_final = has_vowel && cc[0] != INITIAL_FILLER;
    int c = has_final && f != -1 ? combine2(cc[2], f) : -1;
    if (has_final && c != -1) {
      cc[2] = (uint16_t)c;
    } else if (!has_final && takes_final && f != -1 && two.steps < TWO_SET_STEPS) {
      cc[2] = (uint16_t)f;
    } else if (!has_vowel && (c = combine2(cc[0], j)) != -1) {
      cc[0] = (uint16_t)c;
    } else {
      if (!begin_next()) return;
      cc[0] = (uint16_t)j;
    }
  } else if (cc[2] != NO_FINAL_MARK && two.steps >= 2) {
    // The final's last consonant moves: the syllable goes back to what it
    // was before that key and is stored; the consonant begins the next.
    int moved = two.jamo[--two.steps];
    for (int i = 0; i < 3; i++) cc[i] = two.record[two.steps - 1][i];
    han_state = record_state();
    if (!begin_next()) return;
    cc[0] = (uint16_t)moved;
    push_step(moved);
    cc[1] = (uint16_t)j;
  } else if (cc[1] != VOWEL_FILLER && cc[2] == NO_FINAL_MARK) {
    int c = combine2(cc[1], j);
    if (c != -1) {
      cc[1] = (uint16_t)c;
    } else {
      if (!begin_next()) return;
      cc[1] = (uint16_t)j;
    }
  } else if (cc[2] == NO_FINAL_MARK) {
    cc[1] = (uint16_t)j;
  } else {
    if (!begin_next()) return;
    cc[1] = (uint16_t)j;
  }
  push_step(j);
  han_state = record_state();
  draw_pending();
}

// Backspace on the two-set layout takes back the last key of the syllable.
static void back_space2() {
  if (two.steps > 1) {
    two.steps--;
    for (int i = 0; i < 3; i++) cc[i] = two.record[two.steps - 1][i];
    han_state = record_state();
    draw_pending();
    return;
  }
  scroll_left_one();
  initc(cc);
  two.steps = 0;
  han_state = NOTHING_PENDING;
}

void put_save_char(int key, int mode) {
  if (mode == 0) {
    type_narrow((uint16_t)key, 1);
    return;
  }
  int k = 0;
  int j = Layout == LAYOUT_TWO ? get_han_code2(key, &k) : get_han_code(key, &k);
  if (j != -1) {
    if (Layout == LAYOUT_TWO)
      type_jamo2(j, k);
    else
      type_jamo(j, k);
    return;
  }
  if (han_state != NOTHING_PENDING) {
    made_han(han_state);
    han_state = NOTHING_PENDING;
    if (stored) mem_scr_right();  // refused, the key is still typed
  }
  if (int mark = tone_mark_of(key)) key = mark;
  type_narrow((uint16_t)key, 0);
}

// ---- editing keys ----

// After a deletion: the cell under the cursor may have joined the units
// before it into a cluster (a stray initial with a vowel, a two-unit cluster
// with a final), or may be a cluster that no longer fits.
static void settle_cursor() {
  int back = units_into_cluster(&Memory[Index]);  // columns from the new cluster's start to the cursor
  if (back) {
    Index -= back;
    int x = X - 12 * back;
    int shift = 0;
    while (x < TEXT_LEFT) x += 12, shift++;
    X = (int16_t)x;
    if (shift)
      scroll_right(12 * shift);
    else
      paint_buffer_row();
  }
  if (X + cell_width(Index) > TEXT_RIGHT) {
    scroll_left(12);
    X = (int16_t)(X - 12);
  }
}

void back_space(int mode) {
  if (mode == 1 && han_state != NOTHING_PENDING && Layout == LAYOUT_TWO && two.steps > 0) {
    back_space2();
    return;
  }
  if (mode == 1 && han_state != NOTHING_PENDING) {
    if (han_state == JAMO_VOWEL) {
      cc[1] = VOWEL_FILLER;
      han_state = JAMO_INITIAL;
    } else if (han_state == JAMO_FINAL) {
      cc[2] = NO_FINAL_MARK;
      han_state = cc[1] != VOWEL_FILLER ? JAMO_VOWEL : JAMO_INITIAL;
    } else {
      cc[0] = INITIAL_FILLER;
    }
    // A syllable left with nothing but fillers is cancelled: stored, it
    // would be a blank cell.
    if (han_state == JAMO_INITIAL && cc[0] == INITIAL_FILLER) {
      scroll_left_one();
      initc(cc);
      han_state = NOTHING_PENDING;
    } else {
      draw_pending();
    }
    return;
  }
  if (left() == 1) delete_();
}

// Moves the cursor to the next screen row, scrolling the text up in the
// bottom row; 1 when it scrolled.
static int next_row() {
  if (Y + 2 * ROW_HEIGHT > TEXT_BOTTOM) {
    scroll_up();
    BY++;
    return 1;
  }
  Y = (int16_t)(Y + ROW_HEIGHT);
  return -1;
}

void carrige_return() {
  hide_cursor();
  commit_and_advance();
  if (Edit_mode == 1) {
    if (pointer_down() == -1) return;
    if (next_row() == 1) Print_s24_len_no_break(TEXT_LEFT, Y, &Memory[Index], 64, char_color);
    line_start_view();
  } else {
    cc[0] = CR;
    cc[1] = 0;
    if (save_memory_eng() != 1) return;
    Index++;
    next_row();
    if (line_start_view() == -1) print_screen(Y - ROW_HEIGHT);
  }
  initc(cc);
}

void delete_() {
  syllable_commit();
  if (Index >= End_index) return;
  if (Memory[Index] == CR) {
    delete_memory(1);
    if (Y + ROW_HEIGHT <= TEXT_BOTTOM_ROW) scroll_up_xy(Y + ROW_HEIGHT);
    print_screen(Y);
  } else {
    delete_memory(cell_length(Index));
    scroll_left_one();
  }
  settle_cursor();
}

void one_line_delete() {
  syllable_commit();
  memory_home();
  int q = line_end(Index);
  delete_memory(q - Index + (q < End_index ? 1 : 0));
  BX = 0;
  print_screen(TEXT_TOP);
  X = TEXT_LEFT;
}
