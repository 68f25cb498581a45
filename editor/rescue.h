// Rescue of unsaved work. When the editor is ended by something it cannot
// ask about (SIGTERM, SIGHUP, SIGINT, or an exit it did not choose, such as
// the X server going away) while the document holds unsaved changes, the
// document, with a syllable still being composed, is written to a new file
// and one line on stderr says where:
//   1. beside the document: its name with the extension SAV (LETTER.SAV for
//      C:\DOC\LETTER.UC2, NONAME.SAV in the working directory);
//   2. when that name is taken or cannot be written there:
//      $XDG_STATE_HOME/rivo/ (default ~/.local/state/rivo/) as NAME.SAV,
//      or NAME1.SAV ... NAME9.SAV (NAME cut to 7 letters) should that be
//      taken too: 8.3 names, which F3 can type and list.
// A rescue never writes over an existing file. Deliberate ends (a confirmed
// quit, a key script that runs out) rescue nothing; an exit not chosen ends
// with status 1 once the rescue is written.
//
// A key in progress may have the buffer half changed, the cursor lent to a
// painter as a walking position, or a syllable stored but still marked as
// being composed. So a signal acts only where the editor rests between keys:
// at once while a key reader waits, else when the next key is read.
#pragma once

// The signal handlers and the exit hook: called once the screen is set up,
// so that the hook runs before the window's own clean-up.
void rescue_install();
void rescue_name_changed();  // the document's name or directory changed
void rescue_reset_state();   // nothing rescued; the names follow the reset document
// Writes the rescue file now when there are unsaved changes: 1 written,
// 0 nothing to rescue, -1 no place could take it. Async-signal-safe.
int rescue_now();
const char *rescue_written();  // where the last rescue went ("" when none)

// The key readers: rest while a key is waited for and read, the document as
// the user sees it; busy again once a key is taken.
void rescue_rest();
void rescue_busy();
