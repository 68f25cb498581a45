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
int rivo_main();  // the whole run: 0; 1 when a key script, --screenshot or --dump failed; 255 with no memory
void play();      // the main loop on the start document, until the user quits
int dispatch_key(int key);  // the action of one key of the main loop; -1 to quit
int is_move_key(int key);   // 1 for the cursor movement and paging keys
int move_key(int key);      // runs a movement key's action; -1 when key is none
void rgb_set();             // the editor's three palette colours
void init_screen();         // the main frame and title, over the whole screen
int text_key(int key);      // 1 for a key that types a character (32 ... 126), else -1
void mode_toggle();         // Hangul to English input and back, the pending syllable stored first
void edit_mode_toggle();    // insert to overwrite and back, the pending syllable stored first
void layout_switch();       // to the other layout, kept for the next runs
int start_layout();         // the layout a run starts with
// Every variable of the editor to its start value, the window stack emptied;
// the loaded fonts and title image stay, and scratch buffers keep whatever
// they hold. The document buffer stays allocated and holds an empty document.
void rivo_reset_state();
inline int &memory_fail = test_hooks.faults.memory_fail;  // tests: the next allocation fails

// document buffer: Memory[0 ... End_index], the last unit always CR
int memory_allocation();  // the buffer at its start size: 1, or -1 with no memory
int close_memory();       // the buffer freed, Memory null; 0
// Room for a document of `units` units, the block grown when it holds fewer:
// 1, or -1 past MEMORY_UNITS or when no memory is left (nothing changes).
// Growing moves the document: a pointer into Memory does not survive it.
int memory_reserve(int units);
void init_pointer();  // an empty document: one CR, cursor and view at the start, unchanged
// n units of room at Index (what was there moves on), CHANGED: 1, or -1
// when the document would not fit (nothing changes).
int insert_memory(int n);
void delete_memory(int n);  // at most n units at Index removed, never the closing CR; CHANGED
int pointer_up();           // Index to the start of the line above: 1, or -1 (Index 0) on the first
int pointer_down();         // Index to the start of the line below: 1, or -1 (unmoved) on the last
void memory_home();         // Index to the start of its line
// The `count` units at pos (the closing CR never among them) become the n
// units given; -1, and nothing changed, when the result would not fit.
int replace_units(int pos, int count, const uint16_t *units, int n);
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

// A prompt that edits a line with the editor's own text entry lends it the
// buffer: the document, cursor, view, modified flag and input state are put
// aside and the line (n units of text, BUFFER_GUARD + n + 8 units of room
// at `line`) is edited in the row at y, in insert mode, until return_buffer
// gives all of it back. document_bytes (the rescue file) still writes the
// document; undo and the selection leave the line alone.
enum { BUFFER_GUARD = 2 };  // units before Memory[0], so painters may look back from it
void lend_buffer(uint16_t *line, const uint16_t *text, int n, int y);
void return_buffer();
int buffer_lent();

// cursor movement: Index and X, Y move together, the view (BX, BY) and the
// screen follow when the cursor would leave the text area; each key's
// movement stores the pending syllable first.
void up();              // a line up, to the cell in the same screen column
void down();            // a line down, likewise
int left();             // a cell back: 1, or -1 at a line start (the view then shows it from column 0)
void right();           // a cell on, never past the line end
void mem_scr_right();   // right() without storing the pending syllable
void home();            // to the line start, the view unscrolled
void end();             // to the line end, repainting when the view moved
int memory_end();       // end() without painting: 1 when the view moved, else -1
void pg_up();           // PG_Y_LEN lines up, to the top row's line start, repainted
void pg_down();         // a page down, or to the last line's start when the document ends first
void ctrl_pg_up();      // to the document's start, repainted
void ctrl_pg_down();    // to the last line's start, as PgDn repeated would, repainted
int line_start_view();  // cursor to x 25, view unscrolled; 1 when that repainted
int cell_start(int p);  // the start of the cell that holds position p
// The cursor to the cell that holds p, the view moved only when p is not in
// it: 1 when it moved (the caller repaints), -1 when not. Nothing is painted.
int cursor_to(int p);

// text entry: a cell is inserted or, in overwrite mode, replaces the one
// under the cursor; a syllable is shown at the cursor while it is composed
// (han_state, cc) and stored only when it is complete.
void put_save_char(int key, int mode);  // one typed key in English (mode 0) or Hangul input (1)
void made_han(int type);                // the pending syllable of han_state `type` stored and painted
void made_eng(uint16_t unit);           // one narrow unit stored at the cursor and painted
int save_memory_han(int type);          // the pending syllable into the buffer: 1, or -1 with no room
int get_replace_memory(int count);      // overwrite: `count` units at Index made ready: 1, or -1
int save_memory_eng();                  // cc[0] into the buffer at Index: 1, or -1 with no room
void made_blank(int width);             // room of `width` pixels opened at the cursor on the screen
void back_space(int mode);              // the pending syllable's last jamo taken back, else the cell before
void carrige_return();                  // insert: a line end; overwrite: to the next line's start
void delete_();                         // the cell under the cursor deleted, or the line end joined
void one_line_delete();                 // Ctrl+Y: the cursor's line deleted, its line end with it
void syllable_commit();                 // the pending syllable stored, the cursor staying on it
void commit_and_advance();              // the pending syllable stored and the cursor past it
void entry_reset_state();               // the cluster record and what the last commit did
