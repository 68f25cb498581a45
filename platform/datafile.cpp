#include "datafile.h"

#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

#include "builtin_files.h"

#ifndef RIVO_DATADIR
#define RIVO_DATADIR "/usr/local/share/rivo"
#endif

static std::string origin;

// DOS names carry no case: try the name as given, then lower and upper case.
static FILE *open_any_case(const std::string &dir, const char *name) {
  std::string n = name, lower = n, upper = n;
  for (char &c : lower) c = (char)tolower((unsigned char)c);
  for (char &c : upper) c = (char)toupper((unsigned char)c);
  for (const std::string &v : {n, lower, upper}) {
    FILE *f = fopen((dir.empty() ? v : dir + "/" + v).c_str(), "rb");
    if (f) return f;
  }
  return nullptr;
}

// The data directory of an installation that was moved: <prefix>/bin/prog -> <prefix>/share/rivo.
static std::string exe_datadir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  std::string p = buf;
  for (int up = 0; up < 2; up++) {
    size_t s = p.rfind('/');
    if (s == std::string::npos) return "";
    p.erase(s);
  }
  return p + "/share/rivo";
}

FILE *datafile_open(const char *name) {
  origin.clear();
  if (FILE *f = open_any_case("", name)) {
    origin = "current directory";
    return f;
  }
  const char *env = getenv("RIVO_DATADIR");
  for (const std::string &dir : {std::string(env ? env : ""), exe_datadir(), std::string(RIVO_DATADIR)}) {
    if (dir.empty()) continue;
    if (FILE *f = open_any_case(dir, name)) {
      origin = dir;
      return f;
    }
  }
  for (const BuiltinFile *b = builtin_files; b->name; b++) {
    if (strcasecmp(b->name, name) == 0 && *b->size > 0) {
      FILE *f = fmemopen((void *)b->data, *b->size, "rb");
      if (f) origin = "built-in copy";
      return f;
    }
  }
  return nullptr;
}

const char *datafile_origin() { return origin.c_str(); }
