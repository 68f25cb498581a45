// Screen refresh: painting the text area from the buffer, row scrolling,
// the horizontal view and the cursor mark.
//
// The text area is always painted from the document buffer; nothing here
// changes the buffer, the cursor (Index, X, Y) or the view (BX) unless its
// line says so. Painters that walk the buffer borrow Index and give it back
// (SavedIndex). An interruptible painter stops at a waiting key and leaves
// Rescreen at REPAINT_OWED; the main loop's key reader then completes the
// repaint with print_screen_no_break. Widths and offsets are in pixels, 12
// to a column.
#pragma once

// The rows from y `from_y` down, interruptible; rows past the document's
// end are cleared. Borrows Index.
void print_screen(int from_y);
// The same rows, never interrupted, with the cursor row showing the
// syllable being composed: the completion of a cut-short repaint.
void print_screen_no_break(int from_y);
void print_lines(int first, int last);  // the rows that show document lines first .. last
// The buffer position of column `count` of the line starting at Index, -1
// past its line end; *cut, when given, is set when that column is the
// second half of a wide unit (it shows blank).
int bx2inc(int count, int *cut = nullptr);
// With Index at a line start: that line from column BX in the row at y,
// interruptible or not; a line ending before BX clears the row.
void row_paint(int y, int interruptible);
void paint_buffer_row();   // the cursor row as the buffer has it, nothing composed on it; borrows Index
void scroll_up();          // the rows move up one, the bottom row cleared
void scroll_down();        // the rows move down one, the top row cleared
void scroll_up_xy(int y);  // the rows from y down move up one
// The cursor row from the cursor on, repainted `a` pixels to the right:
// room opened for a new cell at X.
void scroll_right_one(int a);
// The cursor row from the cursor on, repainted at X: what followed a
// deleted cell closes up.
void scroll_left_one();
// The cursor row repainted as it will show once the view has moved `a`
// pixels to the left (BX itself stays); borrows Index.
void scroll_left_one_line(int a);
void scroll_left(int a);   // the view moves `a` pixels on (BX grows), the whole area repainted
void scroll_right(int a);  // the view moves `a` pixels back, never before column 0, repainted
void show_cursor();        // the cursor mark under the cell at Index, as wide as that cell
void hide_cursor();        // the mark wiped in the background colour
int cell_width(int p);     // pixels of the cell at buffer position p: 12 or 24
