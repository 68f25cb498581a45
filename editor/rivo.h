// The editor core: start-up and the main key loop, the document buffer with
// the cursor and view state, cursor movement and text entry.
#pragma once
#include <cstddef>
#include <cstdint>

#include "document.h"
#include "test_hooks.h"

enum {
  CR = 0x000D,
};

// The text area: x 25..615, 16 rows of 24 pixels from y 80.
enum {
  TEXT_LEFT = 25,
  TEXT_RIGHT = 615,
  TEXT_WIDTH = TEXT_RIGHT - TEXT_LEFT,
  TEXT_TOP = 80,
  ROW_HEIGHT = 24,
  TEXT_ROWS = 16,
  TEXT_BOTTOM_ROW = TEXT_TOP + ROW_HEIGHT * (TEXT_ROWS - 1),  // y of the last row
  TEXT_BOTTOM = TEXT_TOP + ROW_HEIGHT * TEXT_ROWS,            // first y below the rows
};

// document buffer and cursor state
extern uint16_t *Memory;
extern int32_t Index, End_index;
extern int16_t Change_flag;  // CHANGED or UNCHANGED since the last save or load
// Change_flag and Rescreen say "no" with -1, so neither is ever a truth value.
enum { CHANGED = 1, UNCHANGED = -1 };
extern int16_t X, Y;
extern int32_t BX, BY;

// Gives Index back at the end of the scope, for code that walks the buffer
// with it.
struct SavedIndex {
  int32_t saved = Index;
  ~SavedIndex() { Index = saved; }
};

// editor-wide state
extern uint8_t Mode;       // 1 old-Hangul input, 0 English
extern uint8_t Edit_mode;  // 0 insert, 1 overwrite
extern uint8_t Layout;     // LAYOUT_THREE or LAYOUT_TWO (layout2.h) for old-Hangul input
extern int16_t han_state;  // NOTHING_PENDING, or the class (jamo.h) of the last jamo typed
enum { NOTHING_PENDING = -1 };
extern int16_t PG_Y_LEN;
extern int16_t bk_color, char_color;
extern int16_t Rescreen;  // REPAINT_OWED when a repaint was cut short by a key, else NO_REPAINT_OWED
enum { REPAINT_OWED = 1, NO_REPAINT_OWED = -1 };
extern int16_t wincount;
extern char File_name[50];

// start-up and main loop
int rivo_main();
void play();
int dispatch_key(int key);  // the action of one key of the main loop; -1 to quit
void rgb_set();
void init_screen();
int text_key(int key);
void mode_toggle();
void edit_mode_toggle();
void layout_switch();  // to the other layout, kept for the next runs
int start_layout();    // the layout a run starts with
// Every variable of the editor to its start value, the window stack emptied;
// the loaded fonts and title image stay, and scratch buffers keep whatever
// they hold. The document buffer stays allocated and holds an empty document.
void rivo_reset_state();
inline int &memory_fail = test_hooks.faults.memory_fail;  // tests: the next allocation fails

// document buffer
int memory_allocation();
int close_memory();
// Room for a document of `units` units, the block grown when it holds fewer:
// 1, or -1 past MEMORY_UNITS or when no memory is left (nothing changes).
// Growing moves the document: a pointer into Memory does not survive it.
int memory_reserve(int units);
void init_pointer();
int insert_memory(int n);
void delete_memory(int n);
int pointer_up();
int pointer_down();
void memory_home();
int line_start(int p);                  // start of the line holding position p
int line_end(int p);                    // the CR that ends the line holding position p
int count_line_ends(int from, int to);  // CRs at positions from ... to - 1
int cell_length(int p);                 // units of the cell at p (1 narrow or wide, 2 or 3 cluster)
int cell_back_length(int p);            // units of the cell that ends just before p

// The document's byte form, which .UC2 files, --dump and the rescue file
// share: the units 0 ... End_index, each high byte first, no header.
// document_bytes writes it to `out`, which holds DOCUMENT_BYTES_MAX bytes,
// with `with_pending` the syllable being composed at the cursor as the user
// sees it; it returns the bytes written (0 with no buffer) and is
// async-signal-safe. load_bytes reads it back as the document, cursor and
// view at its start: an odd last byte is no unit, and a closing line end is
// supplied when missing; -1, and the document untouched, when it does not
// fit the buffer.
enum { DOCUMENT_BYTES_MAX = 2 * (MEMORY_UNITS + 3) };
size_t document_bytes(uint8_t *out, int with_pending);
int load_bytes(const uint8_t *bytes, size_t n);

// cursor movement
void up();
void down();
int left();
void right();
void mem_scr_right();
void home();
void end();
int memory_end();
void pg_up();
void pg_down();
void ctrl_pg_up();
void ctrl_pg_down();
int line_start_view();  // cursor to x 25, view unscrolled; 1 when that repainted

// text entry
void put_save_char(int key, int mode);
void made_han(int type);
void made_eng(uint16_t unit);
int save_memory_han(int type);
int get_replace_memory(int count);
int save_memory_eng();
void made_blank(int width);
void back_space(int mode);
void carrige_return();
void delete_();
void one_line_delete();
void syllable_commit();
void commit_and_advance();
void entry_reset_state();  // the cluster record and what the last commit did
