// Finds a data file (fonts, title glyphs, help) by its DOS name: in the
// current directory first, then in the installed data directory, then the
// copy built into the program. Returns a stream opened for binary reading,
// or null when none of the three has it.
#pragma once
#include <cstdio>

FILE *datafile_open(const char *name);

// Where the file was found by the last datafile_open: "current directory",
// the data directory's path, "built-in copy", or "" when it was not found.
const char *datafile_origin();
