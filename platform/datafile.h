// Finds a data file (fonts, title glyphs, help) by its DOS name: in the
// current directory first, then in the installed data directory, then the
// copy built into the program. Returns a stream opened for binary reading,
// or null when none of the three has it, or when the first file found under
// that name cannot be used (not a regular file, or unreadable): a FIFO or a
// device is never opened for reading, so it cannot hang the program.
#pragma once
#include <cstdio>

FILE *datafile_open(const char *name);

// Where the file was found by the last datafile_open: "current directory",
// the data directory's path, "built-in copy", or "" when it was not found.
const char *datafile_origin();

// The file the last datafile_open found or refused, e.g. "./HAN24-2.FNT" or
// "/usr/share/rivo/han24-2.fnt" ("built-in han24-2.fnt" for the built-in
// copy); "" when nothing had the name.
const char *datafile_path();

// Why the last datafile_open refused the file it found ("not a regular
// file (a FIFO)", "Permission denied"); "" when it opened one or found none.
const char *datafile_error();
