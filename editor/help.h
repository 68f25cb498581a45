// Help viewer, about and version screens: read-only boxes over the text area,
// which is repainted from the document when they close.
//
// The help file "rivo.hlp" (found like the fonts) is text in johab: a line
// beginning with '#' starts a page, the lines after it up to the next such
// line are the page. The reader keeps at most HELP_PAGES pages of
// HELP_LINES lines of HELP_LINE_BYTES bytes (longer ones are cut, never
// splitting a character); the viewer shows HELP_PAGE_LINES lines of
// HELP_PAGE_BYTES bytes, what its page area holds. A file without a page
// shows one empty page.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  HELP_PAGES = 30,
  HELP_LINES = 30,
  HELP_LINE_BYTES = 82,
  HELP_PAGE_LINES = 10,
  HELP_PAGE_BYTES = 50,
  ABOUT_LINES = 11,
  VERSION_LINES = 4,
};

extern int16_t Numparag, Curparag, Numline;
extern long Filepos[HELP_PAGES];
extern char Screen[HELP_LINES][HELP_LINE_BYTES + 1];
extern const char *const about_text[ABOUT_LINES];
extern const char *const version_text[VERSION_LINES];

void help();                       // F1: pages through rivo.hlp until Esc
void screeninit(FILE *file);       // indexes the pages
void getscreen(FILE *file);        // reads page Curparag into Screen
void displayscreen(int x, int y);  // paints the page area
int getprevfp();                   // 0 moved back a page, -1 on the first
int getnextfp();                   // 0 moved on a page, -1 on the last
void about_box();                  // waits for a key
void regist();                     // Shift-F6: shows the version after Alt-F7
void help_reset_state();           // no page indexed or read
