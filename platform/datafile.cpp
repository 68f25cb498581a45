/*
 * Looks for a data file on disk and falls back to the embedded table, handing back a stdio stream
 * in either case. Each place is tried in up to three spellings, and the first result other than
 * "nothing there" ends the search. The outcome is kept in one static record, which the three
 * accessors at the end read.
 */
#include "datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "builtin_files.h"

#ifndef RIVO_DATADIR
#define RIVO_DATADIR "/usr/local/share/rivo"
#endif

static struct { std::string origin, path, error; } found;

static const char *kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Opens `path` when it is a regular file. 1 opened, 0 nothing by that name,
// -1 there but unusable (found.error says why). Opening never blocks, so a
// FIFO's missing writer cannot stall it.
static int open_regular(const std::string &path, FILE **out) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return 0;
  // Recorded only after the not-found test, so a miss leaves the path empty while a refused file
  // is still named.
  found.path = path;
  if (fd < 0) {
    found.error = strerror(errno);
    return -1;
  }
  struct stat st;
  // Checks the open descriptor, not the name, so the file tested is the one that will be read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    found.error = std::string("not a regular file (") + kind_of(st.st_mode) + ")";
    close(fd);
    return -1;
  }
  // Non-blocking mode was needed only for the open; the stream gets ordinary reads.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *out = fdopen(fd, "rb");
  if (!*out) {
    found.error = strerror(errno);
    close(fd);
    return -1;
  }
  return 1;
}

// DOS names carry no case: try the name as given, then lower and upper case.
static int open_any_case(const std::string &dir, const char *name, FILE **out) {
  std::string n = name, lower = n, upper = n;
  for (char &c : lower) c = (char)tolower((unsigned char)c);
  for (char &c : upper) c = (char)toupper((unsigned char)c);
  // "Han16.fnt" is tried as Han16.fnt, han16.fnt, then HAN16.FNT.
  for (const std::string &v : {n, lower, upper}) {
    int r = open_regular(dir.empty() ? "./" + v : dir + "/" + v, out);
    if (r != 0) return r;
  }
  return 0;
}

// The data directory of an installation that was moved: <prefix>/bin/prog -> <prefix>/share/rivo.
static std::string exe_datadir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  std::string p = buf;
  // Cuts two components: /opt/x/bin/prog becomes /opt/x/bin, then /opt/x.
  for (int up = 0; up < 2; up++) {
    size_t s = p.rfind('/');
    if (s == std::string::npos) return "";
    p.erase(s);
  }
  return p + "/share/rivo";
}

FILE *datafile_open(const char *name) {
  found = {};
  FILE *f = nullptr;
  int r = open_any_case("", name, &f);
  if (r > 0) found.origin = "current directory";
  const char *env = getenv("RIVO_DATADIR");
  for (const std::string &dir : {std::string(env ? env : ""), exe_datadir(), std::string(RIVO_DATADIR)}) {
    if (r != 0) break;
    // An unset variable or unreadable link gives "", which open_any_case would take for the
    // current directory, already searched.
    if (dir.empty()) continue;
    if ((r = open_any_case(dir, name, &f)) > 0) found.origin = dir;
  }
  if (r < 0) return nullptr;
  if (r > 0) return f;
  for (const BuiltinFile *b = builtin_files; b->name; b++) {
    // An embedded entry of size 0 counts as absent.
    if (strcasecmp(b->name, name) == 0 && *b->size > 0) {
      f = fmemopen((void *)b->data, *b->size, "rb");
      if (f) {
        found.origin = "built-in copy";
        found.path = std::string("built-in ") + b->name;
      }
      return f;
    }
  }
  return nullptr;
}

// These pointers belong to the record and last only until the next datafile_open.
const char *datafile_origin() { return found.origin.c_str(); }
const char *datafile_path() { return found.path.c_str(); }
const char *datafile_error() { return found.error.c_str(); }
