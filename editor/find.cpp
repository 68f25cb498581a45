// Find and replace: the prompt, matching by whole cells, and the commands.
#include "find.h"

#include <cstdio>
#include <vector>

#include "bios.h"
#include "gwindow.h"
#include "hanlib.h"
#include "jstr.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"
#include "select.h"

enum {
  FIELD_UNITS = 60,             // the most a prompt's text holds
  FIELD_END = TEXT_RIGHT - 72,  // the field stops there: its row never scrolls
  BAR_X = 20,                   // the prompt covers the text area's last two rows
  BAR_Y = TEXT_BOTTOM_ROW - 28,
  BAR_W = 600,
  BAR_H = TEXT_BOTTOM - BAR_Y + 2,
  BAR_COLOUR = 9,
  LABEL_COLOUR = 15,
};

static struct {
  std::vector<uint16_t> text;                               // what was looked for last
  std::vector<uint16_t> replacement;                        // what replaced it last
  int ignore_tones;                                         // a cluster's tone marks do not count in matching
  uint16_t line[(int)BUFFER_GUARD + (int)FIELD_UNITS + 8];  // the prompt's line, lent the buffer's place
} find;

void find_reset_state() {
  find.text.clear();
  find.replacement.clear();
  find.ignore_tones = 0;
}

// ---- matching ----

// The units of the pattern as it is matched: without tone marks when they
// are ignored, with a line end after it so the cell rule can look ahead.
static std::vector<uint16_t> pattern_of(const std::vector<uint16_t> &text, int ignore) {
  std::vector<uint16_t> p;
  for (uint16_t u : text)
    if (!ignore || !is_tone_mark(u)) p.push_back(u);
  p.push_back(CR);
  p.push_back(CR);
  p.push_back(CR);
  return p;
}

// A cell of u and the tone marks after it when it is a cluster (or, when
// tone marks are ignored, after any cell): the unit of matching. Its units
// to compare (the cell) in *cell, all of it in the result.
static int group_length(const uint16_t *u, int ignore, int *cell) {
  *cell = cluster_length(u);
  if (!*cell) *cell = 1;
  int n = *cell;
  if (*cell > 1 || ignore)
    while (is_tone_mark(u[n])) n++;
  return n;
}

// The end of a match of pattern p (n units, CR after) at document position
// at, or -1.
static int match_at(const uint16_t *p, int n, int at, int ignore) {
  int i = 0, q = at;
  while (i < n) {
    if (q >= End_index) return -1;
    int pc, dc;
    int pn = group_length(p + i, ignore, &pc);
    int dn = group_length(&Memory[q], ignore, &dc);
    int want = ignore ? pc : pn, got = ignore ? dc : dn;
    if (want != got) return -1;
    for (int k = 0; k < want; k++)
      if (p[i + k] != Memory[q + k]) return -1;
    i += pn;
    q += dn;
  }
  return q;
}

int find_match(const uint16_t *units, int n, int from, int ignore_tones, int *end) {
  std::vector<uint16_t> p = pattern_of(std::vector<uint16_t>(units, units + n), ignore_tones);
  int pn = (int)p.size() - 3;
  if (pn <= 0 || from < 0) return -1;
  // Walk the groups from the start of from's line, so every candidate is
  // where a cell starts.
  int q = line_start(from < End_index ? from : End_index);
  while (q < End_index) {
    int cell;
    int len = group_length(&Memory[q], ignore_tones, &cell);
    if (q >= from && !(ignore_tones && is_tone_mark(Memory[q]))) {
      int e = match_at(p.data(), pn, q, ignore_tones);
      if (e != -1) {
        *end = e;
        return q;
      }
    }
    q += len;
  }
  return -1;
}

// ---- the prompt ----

static void paint_label(const char *label) {
  draw_bar(BAR_X, BAR_Y, BAR_X + BAR_W, BAR_Y + 26, BAR_COLOUR);
  Print_s16(BAR_X + 10, BAR_Y + 4, label, 64, LABEL_COLOUR);
  const char *tones = find.ignore_tones ? "Tab: 방점 무시"_j : "Tab: 방점 구별"_j;
  Print_s16(BAR_X + BAR_W - 8 * 16, BAR_Y + 4, tones, 64, LABEL_COLOUR);
}

// Asks for a text on the last row of the text area, typed as the editor
// types (old Hangul on the current layout, English after the toggle
// chord). 1 with the text, -1 for Esc.
static int prompt(const char *label, std::vector<uint16_t> &text) {
  text.clear();
  if (Rescreen == REPAINT_OWED) {  // the screen behind it complete first
    print_screen_no_break(TEXT_TOP);
    Rescreen = NO_REPAINT_OWED;
  }
  Open_window(BAR_X, BAR_Y, BAR_W, BAR_H);
  paint_label(label);
  lend_buffer(find.line, nullptr, 0, TEXT_BOTTOM_ROW);
  row_paint(Y, 0);
  int result = 0;
  while (!result) {
    show_cursor();
    while (!bios_key_ready()) bios_idle();
    int key = read_editor_key();
    hide_cursor();
    if (key == KEY_ENTER) {
      commit_and_advance();
      result = 1;
    } else if (key == KEY_ESC) {
      result = -1;
    } else if (key == KEY_TOGGLE || key == KEY_HANGUL) {
      mode_toggle();
      print_mode();
    } else if (key == KEY_TAB) {
      find.ignore_tones = !find.ignore_tones;
      paint_label(label);
    } else if (key == KEY_BACKSPACE) {
      back_space(Mode);
    } else if (text_key(key) == 1) {
      if (X + 24 <= FIELD_END && End_index + 4 < FIELD_UNITS)
        put_save_char(key, Mode);
      else
        bios_bell();
    }
    if (Rescreen == REPAINT_OWED) {
      print_screen_no_break(Y);
      Rescreen = NO_REPAINT_OWED;
    }
  }
  if (result == 1) text.assign(Memory, Memory + End_index);
  return_buffer();
  Close_window();
  print_mode();
  return result;
}

// ---- the commands ----

static const char *const NOT_FOUND = " 찾는 말이 없습니다. "_j;

// Selects the next match after the cursor, wrapping to the start with a
// notice; 1, or -1 with the message when there is none.
static int find_next() {
  int a = 0, b = 0;
  int from = selection_get(&a, &b) == 1 ? b : Index;
  int end = 0;
  int at = find_match(find.text.data(), (int)find.text.size(), from, find.ignore_tones, &end);
  int wrapped = 0;
  if (at == -1 && from > 0) {
    at = find_match(find.text.data(), (int)find.text.size(), 0, find.ignore_tones, &end);
    wrapped = at != -1;
  }
  if (at == -1) {
    error(NOT_FOUND);
    return -1;
  }
  selection_forget();
  cursor_to(end);
  print_screen(TEXT_TOP);
  selection_set(at, end, end);
  if (wrapped) print_notice(" 문서 처음부터 다시 찾았습니다 "_j);
  return 1;
}

// The text to find: an empty answer looks for the last one again.
static int ask_text() {
  std::vector<uint16_t> typed;
  if (prompt(" 찾을 말: "_j, typed) != 1) return -1;
  if (!typed.empty()) find.text = typed;
  return find.text.empty() ? -1 : 1;
}

static void find_command_key() {
  if (ask_text() == 1) find_next();
}

// The answer to the question about one match: 'y', 'n', 'a' or Esc.
static int ask_replace() {
  enum { W = 400, X0 = 120, Y0 = 160 };
  Open_window(X0, Y0, W, 60);
  draw_bar(X0, Y0, X0 + W, Y0 + 60, BAR_COLOUR);
  draw_box(X0 + 6, Y0 + 6, X0 + W - 6, Y0 + 54, LABEL_COLOUR);
  Print_s16(X0 + 20, Y0 + 12, " 바꿀까요? "_j, 64, LABEL_COLOUR);
  Print_s16(X0 + 20, Y0 + 32, "Y 바꿈  N 건너뜀  A 모두  Esc 그만"_j, 64, LABEL_COLOUR);
  int key;
  for (;;) {
    key = get_key();
    if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
    if (key == 'y' || key == 'n' || key == 'a' || key == KEY_ESC) break;
  }
  Close_window();
  return key;
}

// Replaces each match after the cursor and then from the document's start
// up to where it began, asking for each until "all". The whole command is
// one step of the undo history, for it is one key of the main loop.
static void replace_command_key() {
  if (ask_text() != 1 || prompt(" 바꿀 말: "_j, find.replacement) != 1) return;
  int a = 0, b = 0;
  int start = selection_get(&a, &b) == 1 ? a : Index;
  int from = start, stop = End_index + 1, pass = 0, all = 0;
  long count = 0;
  int n = (int)find.replacement.size();
  for (;;) {
    int end = 0;
    int at = find_match(find.text.data(), (int)find.text.size(), from, find.ignore_tones, &end);
    if (at == -1 && pass == 0) {  // on from the document's start
      pass = 1;
      from = 0;
      stop = start;
      continue;
    }
    if (at == -1 || at >= stop) break;
    int answer = 'a';
    if (!all) {
      selection_forget();
      cursor_to(end);
      print_screen(TEXT_TOP);
      selection_set(at, end, end);
      answer = ask_replace();
    }
    if (answer == KEY_ESC) break;
    if (answer == 'n') {
      from = end;
      continue;
    }
    all = answer == 'a';
    if (replace_units(at, end - at, find.replacement.data(), n) == -1) {
      error(BUFFER_FULL_MESSAGE);
      break;
    }
    count++;
    if (pass == 1) stop += n - (end - at);
    from = at + n;
  }
  selection_forget();
  cursor_to(from);
  print_screen(TEXT_TOP);
  char message[80];
  snprintf(message, sizeof message, " %ld곳을 바꾸었습니다 "_j, count);
  if (count)
    print_notice(message);
  else
    error(NOT_FOUND);
}

int find_command(int key) {
  switch (key) {
    case KEY_CTRL_F: find_command_key(); return 1;
    case KEY_CTRL_G:
      if (find.text.empty())
        find_command_key();
      else
        find_next();
      return 1;
    case KEY_CTRL_R: replace_command_key(); return 1;
    default: return 0;
  }
}
