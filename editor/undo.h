// The undo history. Every change to the document is found by comparing the
// buffer with a copy of it as it last stood, within the stretch its writers
// said they wrote (undo_touch): a change is one replacement (where, the units that
// were there, the units there now) with the cursor before and after it.
//
// A step is what the user thinks of as one action: the characters and
// syllables typed without moving the cursor form one step up to a space or
// line end, a run of Backspaces is one step, and every other key that
// changes the document (Del, Enter, Ctrl+Y, cut, paste, replace) is a step
// of its own. The history keeps every step of the session within
// UNDO_MEMORY bytes, dropping the oldest first; new and load start a fresh
// one.
//
// Results: 1 done, -1 nothing to undo or redo.
#pragma once

enum { UNDO_MEMORY = 8 << 20 };

enum UndoKind {
  UNDO_TYPING,     // a printable key: merges with the typing before it
  UNDO_BACKSPACE,  // merges with the Backspaces before it
  UNDO_OTHER,      // a step of its own
};

void undo_reset();  // a fresh history for the buffer as it is after new or load
// Around each key of the main loop: whether the document is the saved one
// is read before, and what the key changed is recorded after.
void undo_key_begin();
void undo_key_end(UndoKind kind);
// What changed since the last record, recorded now as `kind` (the syllable
// commit of a key records the syllable as typed before the key goes on).
void undo_note(UndoKind kind);
// Every writer of the buffer says where it wrote: units from..to - 1 of
// the document as it now is (a deletion at p is p..p). A wider stretch is
// never wrong, only slower.
void undo_touch(int from, int to);
void undo_verify(int on);  // tests: check that every writer said so, until the next undo_reset
int undo();
int redo();
long undo_memory();  // bytes the history holds
int undo_steps();    // steps that can be undone
