// Completes the converters' two file names with default extensions.
#pragma once
#include <string>

extern std::string in_fn;
extern std::string out_fn;

// The completed form of one name: its directory part kept as typed, then
// the first dot-free run of the last component, a dot, and that
// component's next dot-free run or ext when it has none.
std::string complete_name(const std::string &name, const char *ext);
void chk_fname(const char *fn1, const char *fn2, const char *e1, const char *e2);
