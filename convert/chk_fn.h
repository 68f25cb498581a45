// Completes the converters' two file names with default extensions and finds
// the input on the disk whatever the case of its name.
#pragma once
#include <string>

extern std::string in_fn;
extern std::string out_fn;

// The completed form of one name: its directory part kept as typed, then
// the first dot-free run of the last component, a dot, and that
// component's next dot-free run or ext when it has none.
std::string complete_name(const std::string &name, const char *ext);
// An input name as found on the disk: the name itself when it exists,
// else the first by byte order of the entries of its directory whose names
// differ from it only in case (DOS names ignore case, so LETTER finds
// LETTER.UC2 as well as LETTER.uc2), else the name unchanged.
std::string existing_name(const std::string &name);
// Sets in_fn (as found on the disk) and out_fn (as completed).
void chk_fname(const char *fn1, const char *fn2, const char *e1, const char *e2);
