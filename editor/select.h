// The selection and the commands on it: Shift with a movement key, Ctrl+A,
// cut, copy and paste through the desktop clipboard, undo and redo, and the
// mouse.
//
// The selection is the units [start, end) of the buffer, always whole
// cells, and a cluster is never parted from the tone marks after it. The
// cursor stands at one of its ends. It is painted inverted by every painter
// of the text area.
//
// The clipboard holds UTF-8 text: copy writes the selection as uniutf
// writes a document (modern clusters precomposed, line ends LF), paste reads
// it as utfuni reads a text file.
//
// Results: 1 done, -1 nothing done.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "text.h"

int selection_active();
int selection_get(int *start, int *end);  // 1 and the range when there is a selection
int is_selected(int p);                   // the cell at p is in the selection
void selection_forget();                  // no selection, nothing repainted (new, load)
void selection_clear();                   // no selection, its rows repainted
// Selects [start, end) with the cursor at `cursor` (one of the two ends,
// already placed) and repaints what changed.
void selection_set(int start, int end, int cursor);

// Before a key of the main loop acts: typing and Enter replace the
// selection, Del and Backspace delete it (-1: the key has done its work),
// the other editing and movement keys and Esc leave it.
int selection_before_key(int key);

// The `count` units at pos become the n units given, as one step of the
// undo history, the cursor after them and the screen repainted; -1, with
// the buffer-full message and nothing changed, when they do not fit.
int replace_range(int pos, int count, const uint16_t *units, int n);
extern const char *const BUFFER_FULL_MESSAGE;  // the error box's text for a change that does not fit

// The commands of the keys in keys.h that the command keys pass on; 1 when
// the key was one of them.
int edit_command(int key);

// The clipboard's text as units, what did not carry over in `loss`; and
// units as clipboard text: the conversions paste and copy use.
std::vector<uint16_t> units_from_clipboard_text(const std::string &text, TextLoss &loss);
std::string clipboard_text_from_units(const uint16_t *units, int n);
