// Start-up, the main key loop and the document buffer.
#include "rivo.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bios.h"
#include "find.h"
#include "function.h"
#include "gwindow.h"
#include "hanlib.h"
#include "help.h"
#include "hgkit.h"
#include "keys.h"
#include "layout2.h"
#include "myutil.h"
#include "platform.h"
#include "printer.h"
#include "rescue.h"
#include "screen.h"
#include "scroll.h"
#include "select.h"
#include "settings.h"
#include "undo.h"

uint16_t *Memory;
int32_t Index, End_index;
int16_t Change_flag = UNCHANGED;
int16_t X = TEXT_LEFT, Y = TEXT_TOP;
int32_t BX, BY;

uint8_t Mode = 1;
uint8_t Edit_mode;
uint8_t Layout = LAYOUT_THREE;
int16_t han_state = NOTHING_PENDING;
int16_t PG_Y_LEN;
int16_t bk_color = 7, char_color;
int16_t Rescreen = NO_REPAINT_OWED;
int16_t wincount = -1;
char File_name[50] = "NONAME.UC2";

// The document's block: two guard units before the document let the
// painters look back from position 0 without leaving it. It starts with room
// for a small document and grows by doubling, up to MEMORY_UNITS; a move of
// a few megabytes when it grows costs less than a key.
static const int GUARD = BUFFER_GUARD;
static struct {
  uint16_t *block;  // GUARD units, then `capacity` units of which Memory is the first
  int capacity;
} buffer;

// Where a closed window finds the editor (see window_closed).
static struct {
  int at_key_wait;  // the main loop waits for a key
  int quit_owed;    // the window was closed while a dialog was open
} loop;

void rivo_reset_state() {
  return_buffer();  // a prompt left without its end
  Index = End_index = 0;
  Change_flag = UNCHANGED;
  X = TEXT_LEFT;
  Y = TEXT_TOP;
  BX = BY = 0;
  Mode = 1;
  Edit_mode = 0;
  Layout = LAYOUT_THREE;
  han_state = NOTHING_PENDING;
  PG_Y_LEN = 16;
  bk_color = 7;
  char_color = 0;
  Rescreen = NO_REPAINT_OWED;
  strcpy(File_name, "NONAME.UC2");
  test_hooks_reset();
  loop.at_key_wait = loop.quit_owed = 0;
  if (Memory) init_pointer();
  files_reset_state();
  rescue_reset_state();
  entry_reset_state();
  find_reset_state();
  window_reset_state();
  menu_reset_state();
  help_reset_state();
  printer_reset_settings();
}

// ---- start-up and main loop ----

// --dump: the document as a save would write it, so a syllable still being
// composed is stored first, as the save stores it (the run is ending: the
// screen has been written already). A prompt's buffer is the prompt's own.
static void dump_document(FILE *out) {
  if (!buffer_lent()) syllable_commit();
  std::vector<uint8_t> bytes(DOCUMENT_BYTES_MAX);
  fwrite(bytes.data(), 1, document_bytes(bytes.data(), 0), out);
}

static void leave_editor() {
  hgVMEMEnd();
  hgSetMode(0);
}

// Closing the window is Alt-X: the quit command with its save question. It
// arrives while the editor waits for a key; inside a dialog it waits until
// the dialog is left.

static void window_closed() {
  if (loop.at_key_wait)
    bios_push_key(0, KEY_ALT_X - KEY_SCAN_BASE, SHIFT_ALT);
  else
    loop.quit_owed = 1;
}

int rivo_main() {
  if (memory_allocation() == -1) {
    printf(" memory full !!! ");
    bios_bell();
    printf("\n");
    return 255;
  }
  platform_set_dumper(dump_document);
  platform_set_quit_handler(window_closed);
  Layout = (uint8_t)start_layout();
  hgSetDisplay(0);
  rescue_install();
  PG_Y_LEN = 16;
  hgSetMode(1);
  Init_old_han();
  rgb_set();
  Init_han();
  init_screen();
  play();
  leave_editor();
  int written = platform_finish();  // the --screenshot and --dump files
  close_memory();
  return written > 0 ? 0 : 1;
}

void rgb_set() {
  hgSetRGBpalette(7, 57, 54, 55);
  hgSetRGBpalette(11, 51, 42, 63);
  hgSetRGBpalette(9, 35, 31, 55);
}

void init_screen() { Mainwindow(5, 5, 635, 475, bk_color); }

int text_key(int key) { return key >= 32 && key <= 126 ? 1 : -1; }

void mode_toggle() {
  commit_and_advance();
  Mode = (uint8_t)(1 - Mode);
}

void edit_mode_toggle() {
  commit_and_advance();
  Edit_mode = (uint8_t)(1 - Edit_mode);
}

// An option or RIVO_LAYOUT chooses for one run; otherwise the layout kept
// from the last switch, else the three-set layout.
int start_layout() {
  if (platform_options.layout) return platform_options.layout;
  int kept = settings_read_layout();
  return kept ? kept : LAYOUT_THREE;
}

void layout_switch() {
  commit_and_advance();
  Layout = Layout == LAYOUT_TWO ? LAYOUT_THREE : LAYOUT_TWO;
  print_mode();
  settings_write_layout(Layout);
}

static void ins_key() {
  edit_mode_toggle();
  print_mode();
}

static void toggle_key() {
  mode_toggle();
  print_mode();
}

static void back_space_key() { back_space(Mode); }
static void left_key() { left(); }

struct KeyAction {
  int key;
  void (*action)();
};

// Keys the loop handles itself; F10, Shift-F6 and every other key are
// dispatched below, after the syllable being composed is stored.
// (the movement keys are in `moves`, below)
static const KeyAction dispatch[] = {
    {KEY_BACKSPACE, back_space_key},
    {KEY_ENTER, carrige_return},
    {KEY_CTRL_Y, one_line_delete},
    {KEY_INS, ins_key},
    {KEY_DEL, delete_},
    {KEY_TOGGLE, toggle_key},
    {KEY_HANGUL, toggle_key},
    {KEY_ALT_F2, layout_switch},
};

static const KeyAction moves[] = {
    {KEY_HOME, home},
    {KEY_UP, up},
    {KEY_PGUP, pg_up},
    {KEY_LEFT, left_key},
    {KEY_RIGHT, right},
    {KEY_END, end},
    {KEY_DOWN, down},
    {KEY_PGDN, pg_down},
    {KEY_CTRL_PGDN, ctrl_pg_down},
    {KEY_CTRL_PGUP, ctrl_pg_up},
};

int is_move_key(int key) {
  for (const KeyAction &m : moves)
    if (m.key == key) return 1;
  return 0;
}

int move_key(int key) {
  for (const KeyAction &m : moves)
    if (m.key == key) {
      m.action();
      return 1;
    }
  return -1;
}

// Runs the action of one key; -1 when the user quits.
static int run_key(int key) {
  if (selection_before_key(key) == -1) return 1;
  if (text_key(key) == 1) {
    put_save_char(key, Mode);
    Change_flag = CHANGED;
    return 1;
  }
  for (const KeyAction &d : dispatch)
    if (d.key == key) {
      d.action();
      return 1;
    }
  if (move_key(key) == 1) return 1;
  commit_and_advance();  // the version screen's repaint would hide a pending syllable
  if (key == KEY_SHIFT_F6) {
    regist();
    return 1;
  }
  if (key == KEY_F10) return main_menu() == -1 ? -1 : 1;
  return hot_key(key) == -1 ? -1 : 1;
}

// Every key is one pass through the undo history: whatever it changed in
// the document is recorded when it is done.
int dispatch_key(int key) {
  UndoKind kind = UNDO_OTHER;
  if (!selection_active() && text_key(key) == 1) kind = UNDO_TYPING;
  if (!selection_active() && key == KEY_BACKSPACE) kind = UNDO_BACKSPACE;
  notice_end();
  undo_key_begin();
  int result = run_key(key);
  undo_key_end(kind);
  return result;
}

// The window's title names the document as the host has it (UTF-8: an
// alias, a Hangul or lower-case name as it is on disk) and marks unsaved
// changes.
static void show_title() {
  static char shown[300];
  char title[sizeof shown];
  snprintf(title, sizeof title, "%s%s \xE2\x80\x94 rivo", document_host_name(),
           Change_flag == CHANGED ? " *" : "");
  if (!strcmp(title, shown)) return;
  memcpy(shown, title, sizeof shown);
  platform_set_title(title);
}

void play() {
  new_();
  open_start_file();
  for (;;) {
    show_cursor();
    print_head();
    show_title();
    loop.at_key_wait = !loop.quit_owed;
    int key = loop.quit_owed ? KEY_ALT_X : getkey();
    loop.at_key_wait = loop.quit_owed = 0;
    hide_cursor();
    if (dispatch_key(key) == -1) return;
  }
}

// ---- document buffer ----

int memory_allocation() {
  if (memory_fail) return -1;
  buffer.block = (uint16_t *)malloc((MEMORY_START_UNITS + GUARD) * sizeof(uint16_t));
  if (!buffer.block) return -1;
  buffer.capacity = MEMORY_START_UNITS;
  for (int i = 0; i < GUARD; i++) buffer.block[i] = CR;
  Memory = buffer.block + GUARD;
  return 1;
}

int memory_reserve(int units) {
  if (units > MEMORY_UNITS) return -1;
  if (units <= buffer.capacity) return 1;
  if (memory_fail) return -1;
  int want = buffer.capacity;
  while (want < units) want = want > MEMORY_UNITS / 2 ? MEMORY_UNITS : 2 * want;
  auto *grown = (uint16_t *)realloc(buffer.block, ((size_t)want + GUARD) * sizeof(uint16_t));
  if (!grown) return -1;
  buffer.block = grown;
  buffer.capacity = want;
  Memory = buffer.block + GUARD;
  return 1;
}

int close_memory() {
  free(buffer.block);
  buffer.block = nullptr;
  buffer.capacity = 0;
  Memory = nullptr;
  return 0;
}

void init_pointer() {
  Index = 0;
  X = TEXT_LEFT;
  Y = TEXT_TOP;
  BY = 0;
  BX = 0;
  Memory[0] = CR;
  End_index = 0;
  Change_flag = UNCHANGED;
  undo_reset();
  selection_forget();
}

int insert_memory(int n) {
  if (n < 0 || End_index + n >= MEMORY_UNITS || memory_reserve(End_index + n + 1) == -1) return -1;
  memmove(&Memory[Index + n], &Memory[Index], (size_t)(End_index - Index + 1) * sizeof(uint16_t));
  End_index += n;
  undo_touch(Index, Index + n);
  Change_flag = CHANGED;
  return 1;
}

int replace_units(int pos, int count, const uint16_t *units, int n) {
  if (pos < 0 || count < 0 || n < 0 || pos + count > End_index) return -1;
  if (End_index - count + n >= MEMORY_UNITS || memory_reserve(End_index - count + n + 1) == -1) return -1;
  memmove(&Memory[pos + n], &Memory[pos + count], (size_t)(End_index - pos - count + 1) * sizeof(uint16_t));
  if (n) memcpy(&Memory[pos], units, (size_t)n * sizeof(uint16_t));
  End_index = End_index - count + n;
  undo_touch(pos, pos + n);
  Change_flag = CHANGED;
  return 1;
}

void delete_memory(int n) {
  if (Index >= End_index || n <= 0) return;
  if (n > End_index - Index) n = End_index - Index;  // the closing CR stays
  memmove(&Memory[Index], &Memory[Index + n], (size_t)(End_index - Index - n + 1) * sizeof(uint16_t));
  End_index -= n;
  undo_touch(Index, Index);
  Change_flag = CHANGED;
}

// ---- line ends, four units at a time ----

// The scans for CR look at four units of a 64-bit word at once: a lane of
// w ^ CRS is zero where the unit is a CR, and lane_zero marks exactly those
// lanes with their top bit (no borrow runs from one lane into the next).
static const uint64_t CRS = 0x000D000D000D000Dull, LOW15 = 0x7FFF7FFF7FFF7FFFull,
                      TOPS = 0x8000800080008000ull;

static uint64_t lane_zero(uint64_t x) { return ~(((x & LOW15) + LOW15) | x) & TOPS; }

static uint64_t cr_lanes(int p) {
  uint64_t w;
  memcpy(&w, &Memory[p], sizeof w);
  return lane_zero(w ^ CRS);
}

// Lane order in memory is the byte order's: lane k of the word is unit p + k
// on a little-endian machine, unit p + 3 - k on a big-endian one.
static int first_lane(uint64_t lanes) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_ctzll(lanes) / 16;
  return __builtin_clzll(lanes) / 16;
}
static int last_lane(uint64_t lanes) {
  if constexpr (std::endian::native == std::endian::little) return 3 - __builtin_clzll(lanes) / 16;
  return 3 - __builtin_ctzll(lanes) / 16;
}

int line_end(int p) {
  for (; p + 4 <= End_index + 1; p += 4)
    if (uint64_t lanes = cr_lanes(p)) return p + first_lane(lanes);
  while (Memory[p] != CR) p++;  // the closing CR stops it
  return p;
}

int line_start(int p) {
  for (; p >= 4; p -= 4)
    if (uint64_t lanes = cr_lanes(p - 4)) return p - 4 + last_lane(lanes) + 1;
  while (p > 0 && Memory[p - 1] != CR) p--;
  return p;
}

int count_line_ends(int from, int to) {
  int n = 0;
  // The marks moved to each lane's lowest bit, summed into the top lane.
  for (; from + 4 <= to; from += 4) n += (int)(((cr_lanes(from) >> 15) * 0x0001000100010001ull) >> 48);
  for (; from < to; from++) n += Memory[from] == CR;
  return n;
}

int pointer_up() {
  int s = line_start(Index);
  if (s == 0) {
    Index = 0;
    return -1;
  }
  Index = line_start(s - 1);
  return 1;
}

int pointer_down() {
  int q = line_end(Index);
  if (q >= End_index) return -1;
  Index = q + 1;
  return 1;
}

void memory_home() { Index = line_start(Index); }

int cell_length(int p) { return cell_units(&Memory[p]); }
int cell_back_length(int p) { return cell_units_before(&Memory[p], p); }

// ---- the document's byte form ----

// ---- a line lent to a prompt ----

// The document and everything that edits it, put aside while a prompt's
// line takes the buffer's place.
static struct {
  int on;
  uint16_t *memory;
  int32_t index, end, bx, by;
  int16_t x, y, change_flag, han_state;
  uint16_t cc[3];
  uint8_t mode, edit_mode;
} lent;

int buffer_lent() { return lent.on; }

void lend_buffer(uint16_t *line, const uint16_t *text, int n, int y) {
  lent = {1,    Memory,   Index, End_index, BX, BY, X, Y, Change_flag, han_state, {cc[0], cc[1], cc[2]},
          Mode, Edit_mode};
  for (int i = 0; i < GUARD; i++) line[i] = CR;
  Memory = line + GUARD;
  for (int i = 0; i < n; i++) Memory[i] = text[i];
  Memory[n] = CR;
  End_index = Index = n;
  BX = BY = 0;
  int col = 0;
  for (int q = 0; q < n; q += cell_length(q)) col += cell_columns(&Memory[q]);
  X = (int16_t)(TEXT_LEFT + 12 * col);
  Y = (int16_t)y;
  Edit_mode = 0;
  han_state = NOTHING_PENDING;
  initc(cc);
}

void return_buffer() {
  if (!lent.on) return;
  Memory = lent.memory;
  Index = lent.index;
  End_index = lent.end;
  BX = lent.bx;
  BY = lent.by;
  X = lent.x;
  Y = lent.y;
  Change_flag = lent.change_flag;
  han_state = lent.han_state;
  for (int i = 0; i < 3; i++) cc[i] = lent.cc[i];
  Mode = lent.mode;
  Edit_mode = lent.edit_mode;
  lent.on = 0;
}

size_t document_bytes(uint8_t *out, int with_pending) {
  size_t n = 0;
  auto put = [out, &n](uint16_t u) {
    out[n++] = (uint8_t)(u >> 8);
    out[n++] = (uint8_t)(u & 0xFF);
  };
  // While a prompt has the buffer, the document is the one put aside.
  const uint16_t *memory = lent.on ? lent.memory : Memory;
  int end = lent.on ? lent.end : End_index;
  int pending = !lent.on && with_pending && Mode == 1 && han_state != NOTHING_PENDING;
  for (int i = 0; memory && i <= end && i < MEMORY_UNITS; i++) {
    if (pending && i == Index) {
      put(cc[0]);
      put(cc[1]);
      if (han_state == JAMO_FINAL) put(cc[2]);
    }
    put(memory[i]);
  }
  return n;
}

int load_bytes(const uint8_t *bytes, size_t n) {
  size_t units = n / 2;
  int closed = units > 0 && (bytes[2 * units - 2] << 8 | bytes[2 * units - 1]) == CR;
  if (units + !closed > MEMORY_UNITS || memory_reserve((int)(units + !closed)) == -1) return -1;
  init_pointer();
  for (size_t i = 0; i < units; i++) Memory[i] = (uint16_t)(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  if (!closed) Memory[units++] = CR;
  End_index = units - 1;
  return 1;
}
