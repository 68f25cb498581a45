// Start-up and end of a run on this platform: the command-line options that
// choose the window or headless mode, and what is written when a run ends.
#pragma once
#include <cstdio>
#include <string>

struct PlatformOptions {
  int headless;            // --headless, or no display available to a script run
  const char *keys;        // --keys FILE: the key script
  const char *screenshot;  // --screenshot FILE: PNG of the screen at exit
  const char *dump;        // --dump FILE: the document at exit
  int scale;               // --scale N: window pixels per screen pixel
  const char *file;        // the document named on the command line
  int layout;              // --layout N or RIVO_LAYOUT: 2 or 3, 0 when neither says
  const char *clipboard;   // --clipboard FILE: a UTF-8 file that stands for the clipboard
};
extern PlatformOptions platform_options;

// Parses the options of `prog`; on a bad one prints the usage and exits with 2,
// on a missing or bad key script prints why and exits with 2. A bad
// RIVO_LAYOUT is passed over with one line on stderr.
void platform_init(int argc, char **argv);

void platform_set_dumper(void (*dump)(FILE *out));  // writes the document for --dump
void platform_set_quit_handler(void (*quit)());     // the window was closed

// Writes the --screenshot and --dump files (once; later calls repeat the
// result): 1 when all went well, -1 when something could not be written
// (each failure is reported on stderr, as are failed script screenshots).
// Each file is written whole or not at all: a failure leaves what the file
// held before.
int platform_finish();
int platform_finished();                  // the run is ending as it chose (platform_finish ran)
[[noreturn]] void platform_script_end();  // the key script ran out: finish, exit 0
void platform_quit_request();             // called by a backend when the window closes
unsigned long platform_quit_requests();   // how many times the window was asked to close

// The clipboard as UTF-8 text: the --clipboard file when one is named, else
// the desktop's through the window, else one the run keeps for itself.
// 1, or -1 (errno says why) when the file cannot be read or written; a
// clipboard file that does not exist yet reads as empty. A file is written
// whole or not at all.
int platform_clipboard_read(std::string &text);
int platform_clipboard_write(const std::string &text);
void platform_set_title(const char *utf8);  // the window's title, where there is a window
