// The selection, the clipboard commands, undo and redo keys and the mouse.
#include "select.h"

#include <cstdio>
#include <cstring>

#include "find.h"
#include "gwindow.h"
#include "bios.h"
#include "hanlib.h"
#include "jstr.h"
#include "keys.h"
#include "platform.h"
#include "rivo.h"
#include "scroll.h"
#include "text.h"
#include "undo.h"

static struct {
  int active;
  int anchor;    // where the selection was started; the cursor is its other end
  int lo, hi;    // the selected units [lo, hi)
  int dragging;  // the left button went down in the text area and is still down
} sel;

const char *const BUFFER_FULL_MESSAGE = " 문서에 더 넣을 자리가 없습니다. "_j;

int selection_active() { return sel.active; }

int selection_get(int *start, int *end) {
  if (!sel.active) return -1;
  *start = sel.lo;
  *end = sel.hi;
  return 1;
}

int is_selected(int p) { return sel.active && !buffer_lent() && p >= sel.lo && p < sel.hi; }

void selection_forget() {
  sel.active = 0;
  sel.dragging = 0;
}

// ---- repainting ----

static int cursor_line() { return BY + (Y - TEXT_TOP) / ROW_HEIGHT; }

// The document line of p, counted from the cursor's.
static int line_of(int p) {
  return p < Index ? cursor_line() - count_line_ends(p, Index) : cursor_line() + count_line_ends(Index, p);
}

static void repaint_between(int p, int q) {
  int a = line_of(p), b = line_of(q);
  print_lines(a < b ? a : b, a < b ? b : a);
}

void selection_clear() {
  if (!sel.active) return;
  sel.active = 0;
  repaint_between(sel.lo, sel.hi);
}

void selection_set(int start, int end, int cursor) {
  int was = sel.active, old_lo = sel.lo, old_hi = sel.hi;
  sel.anchor = cursor == start ? end : start;
  sel.lo = start < end ? start : end;
  sel.hi = start < end ? end : start;
  sel.active = sel.lo < sel.hi;
  if (was && sel.active) {
    // Only what changed: the stretch between the old and the new ends.
    if (old_lo != sel.lo) repaint_between(old_lo, sel.lo);
    if (old_hi != sel.hi) repaint_between(old_hi, sel.hi);
  } else if (was) {
    repaint_between(old_lo, old_hi);
  } else if (sel.active) {
    repaint_between(sel.lo, sel.hi);
  }
}

// ---- cells and tone marks ----

// p stands between a cluster and the tone marks that follow it.
static int inside_toned(int p) {
  if (!is_tone_mark(Memory[p])) return 0;
  int q = p;
  while (q > 0 && is_tone_mark(Memory[q - 1])) q--;
  return q > 0 && cell_back_length(q) > 1;
}

// A selection's end at p, moved past the tone marks of the cluster before
// it (forward) or to that cluster's start.
static int keep_tone_marks(int p, int forward) {
  if (!inside_toned(p)) return p;
  if (forward) {
    while (is_tone_mark(Memory[p])) p++;
    return p;
  }
  while (is_tone_mark(Memory[p - 1])) p--;
  return p - cell_back_length(p);
}

static void place_cursor(int p) {
  if (cursor_to(p) == 1) print_screen(TEXT_TOP);
}

// ---- deleting and replacing ----

static void show_cursor_moved() { print_screen(TEXT_TOP); }

int replace_range(int pos, int count, const uint16_t *units, int n) {
  undo_note(UNDO_OTHER);  // what came before is a step apart
  if (replace_units(pos, count, units, n) == -1) {
    error(BUFFER_FULL_MESSAGE);
    return -1;
  }
  sel.active = 0;
  cursor_to(pos + n);
  show_cursor_moved();
  undo_note(UNDO_OTHER);
  return 1;
}

static void delete_selection() {
  int lo = sel.lo, hi = sel.hi;
  sel.active = 0;
  replace_units(lo, hi - lo, nullptr, 0);
  cursor_to(lo);
  show_cursor_moved();
}

int selection_before_key(int key) {
  if (!sel.active) return 1;
  if (text_key(key) == 1 || key == KEY_ENTER) {
    delete_selection();
    return 1;
  }
  if (key == KEY_BACKSPACE || key == KEY_DEL) {
    delete_selection();
    return -1;
  }
  if (key == KEY_ESC || key == KEY_CTRL_Y || is_move_key(key)) selection_clear();
  return 1;
}

// ---- extending ----

static void extend(int key) {
  int from = sel.active ? sel.anchor : Index;
  int old = Index;
  move_key(key & ~KEY_SHIFTED);
  int forward = Index >= old;
  int p = keep_tone_marks(Index, forward);
  if (p != Index) place_cursor(p);
  if (!sel.active) from = keep_tone_marks(from, !forward);  // started on a tone mark
  selection_set(from, Index, Index);
}

static void select_all() {
  if (cursor_to(End_index) == 1) print_screen(TEXT_TOP);
  selection_set(0, End_index, End_index);
}

// ---- the clipboard ----

std::string clipboard_text_from_units(const uint16_t *units, int n) {
  TextLoss loss;
  return units_to_utf8(units, (size_t)n, false, loss);
}

std::vector<uint16_t> units_from_clipboard_text(const std::string &text, TextLoss &loss) {
  return utf8_to_units((const unsigned char *)text.data(), text.size(), MEMORY_UNITS, false, loss);
}

static int copy() {
  if (!sel.active) return -1;
  if (platform_clipboard_write(clipboard_text_from_units(&Memory[sel.lo], sel.hi - sel.lo)) == -1) {
    error(" 클립보드에 쓸 수 없습니다. "_j);
    return -1;
  }
  return 1;
}

static void cut() {
  if (copy() != 1) return;
  delete_selection();
}

// What cannot be held is pasted as utfuni writes it ('?') and told in one
// box: how many places, and where the first is.
static void paste() {
  std::string text;
  if (platform_clipboard_read(text) == -1) {
    error(" 클립보드를 읽을 수 없습니다. "_j);
    return;
  }
  TextLoss loss;
  std::vector<uint16_t> units = units_from_clipboard_text(text, loss);
  int pos = sel.active ? sel.lo : Index, count = sel.active ? sel.hi - sel.lo : 0;
  if (loss.full || End_index - count + (long)units.size() >= MEMORY_UNITS) {
    error(BUFFER_FULL_MESSAGE);
    return;
  }
  if (units.empty() && !count) return;
  if (replace_range(pos, count, units.data(), (int)units.size()) == -1 || !loss.count) return;
  char message[120];
  snprintf(message, sizeof message, " %ld곳을 옮기지 못했습니다: 처음은 %ld줄 %ld칸 "_j, loss.count,
           loss.line, loss.column);
  error(message);
}

// ---- the mouse ----

// The cell boundary nearest to pixel (x, y) of the text area.
static int position_at(int x, int y) {
  int row = y < TEXT_TOP ? 0 : (y - TEXT_TOP) / ROW_HEIGHT;
  if (row >= TEXT_ROWS) row = TEXT_ROWS - 1;
  SavedIndex keep;
  memory_home();
  int r = cursor_line() - BY;
  while (r > row && pointer_up() == 1) r--;
  while (r < row && pointer_down() == 1) r++;
  int q = Index, col = 0, best = q, best_d = 1 << 30;
  for (;;) {
    int cx = TEXT_LEFT + 12 * (col - BX);
    int d = cx > x ? cx - x : x - cx;
    if (col >= BX && d < best_d) best_d = d, best = q;
    if (Memory[q] == CR) break;
    col += cell_columns(&Memory[q]);
    q += cell_length(q);
  }
  return best;
}

static int in_text_area(int x, int y) {
  return x >= TEXT_LEFT && x < TEXT_RIGHT && y >= TEXT_TOP && y < TEXT_BOTTOM;
}

static void mouse(int key) {
  int x = 0, y = 0;
  bios_mouse(&x, &y);
  if (key == KEY_MOUSE_PRESS) {
    sel.dragging = in_text_area(x, y);
    if (!sel.dragging) return;
    selection_clear();
    place_cursor(position_at(x, y));
    sel.anchor = Index;
  } else if (key == KEY_MOUSE_DRAG) {
    if (!sel.dragging) return;
    int from = sel.active ? sel.anchor : Index;
    int p = position_at(x, y);
    place_cursor(keep_tone_marks(p, p > from));
    selection_set(from, Index, Index);
  } else if (key == KEY_MOUSE_RELEASE) {
    sel.dragging = 0;
  }
}

// The wheel moves the view by lines; the cursor stays where it is unless
// its line would leave the screen, and then goes to the start of the
// nearest line shown.
static void wheel(int lines) {
  int total = count_line_ends(0, End_index);
  int last_top = total + 1 > TEXT_ROWS ? total + 1 - TEXT_ROWS : 0;
  int top = BY + lines;
  if (top > last_top) top = last_top;
  if (top < 0) top = 0;
  if (top == BY) return;
  int line = cursor_line();
  int target = line < top ? top : line >= top + TEXT_ROWS ? top + TEXT_ROWS - 1 : line;
  if (target != line) {
    while (line > target && pointer_up() == 1) line--;
    while (line < target && pointer_down() == 1) line++;
    X = TEXT_LEFT;
    BX = 0;
  }
  BY = top;
  Y = (int16_t)(TEXT_TOP + ROW_HEIGHT * (line - top));
  print_screen(TEXT_TOP);
}

// ---- the keys ----

int edit_command(int key) {
  if (key & KEY_SHIFTED && is_move_key(key & ~KEY_SHIFTED)) {
    extend(key);
    return 1;
  }
  switch (key) {
    case KEY_CTRL_A: select_all(); return 1;
    case KEY_CTRL_C:
    case KEY_CTRL_INS: copy(); return 1;
    case KEY_CTRL_X:
    case KEY_SHIFT_DEL: cut(); return 1;
    case KEY_CTRL_V:
    case KEY_SHIFT_INS: paste(); return 1;
    case KEY_CTRL_Z:
    case KEY_ALT_BACKSPACE:
      selection_forget();
      undo();
      print_screen(TEXT_TOP);
      return 1;
    case KEY_CTRL_SHIFT_Z:
    case KEY_ALT_SHIFT_BACKSPACE:
      selection_forget();
      redo();
      print_screen(TEXT_TOP);
      return 1;
    case KEY_MOUSE_PRESS:
    case KEY_MOUSE_DRAG:
    case KEY_MOUSE_RELEASE: mouse(key); return 1;
    case KEY_WHEEL_UP: wheel(-3); return 1;
    case KEY_WHEEL_DOWN: wheel(3); return 1;
    default: return find_command(key);
  }
}
