// Key scripts: the keys a headless run types, written as text (the format is
// described in docs/platform.md). A script is parsed whole before the editor
// starts, so a mistake in it is reported before anything runs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum { SCRIPT_KEY, SCRIPT_SCREENSHOT, SCRIPT_MOUSE };

struct ScriptItem {
  int kind;                     // SCRIPT_KEY, SCRIPT_SCREENSHOT or SCRIPT_MOUSE
  uint8_t ascii, scan, shift;   // the keystroke as the BIOS gives it
  int repeat;                   // how many times the key is typed
  std::string file;             // the PNG a screenshot item writes
  int line, column;             // where the item starts in the script
  int mouse = 0, x = 0, y = 0;  // SCRIPT_MOUSE: the MOUSE_... event of bios.h at screen pixel (x, y)
};

enum { SCRIPT_MAX_REPEAT = 10000, SCRIPT_MAX_BYTES = 16 << 20 };

// Parses a script; 1 when it is good, else -1 with `error` saying
// "LINE:COLUMN: what is wrong".
int keyscript_parse(std::string_view text, std::vector<ScriptItem> &items, std::string &error);

// Reads and parses the script file and makes it the one that is played;
// -1 with `error` ("FILE: why" or "FILE:LINE:COLUMN: what") when it cannot.
int keyscript_load(const char *path, std::string &error);

// Makes these items the script that is played, from its start (for tests).
void keyscript_set(std::vector<ScriptItem> items);
int keyscript_loaded();  // a script was loaded or set

// Plays the script up to its next key: writes the screenshots that come
// first, then pushes the key into the BIOS queue. 1 when a key was pushed,
// 0 when the script has no more keys.
int keyscript_play();

// Screenshots of the script that could not be written (each was reported).
int keyscript_failures();
