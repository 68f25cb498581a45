/*
 * Finds the settings file from the environment, reads the layout out of it and writes it back.
 * Reading and writing both start from settings_path, and an empty path ends either before any file
 * is touched. Nothing is cached, so each call looks at the environment and the disk afresh.
 */
#include "settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hostfile.h"

enum { SETTINGS_BYTES = 4096 };  // far more than the file ever holds

static std::string config_home() {
  const char *x = getenv("XDG_CONFIG_HOME");
  if (x && *x) return x;
  const char *home = getenv("HOME");
  if (home && *home) return std::string(home) + "/.config";
  return "";
}

std::string settings_path() {
  std::string dir = config_home();
  // An empty base stays empty; joining it would give "/rivo/settings", a path at the root.
  return dir.empty() ? dir : dir + "/rivo/settings";
}

int settings_read_layout() {
  std::string path = settings_path();
  if (path.empty()) return 0;
  // The extra byte leaves room for the terminator when the read fills all 4096.
  char text[SETTINGS_BYTES + 1];
  size_t got = 0;
  if (host_read_file(path.c_str(), text, SETTINGS_BYTES, &got) != 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      fprintf(stderr, "rivo: settings file %s ignored: %s\n", path.c_str(), strerror(errno));
    return 0;
  }
  text[got] = '\0';
  int layout = 0;
  // Lines are cut in place, and the last "layout=" line wins: "layout=3 \r" is trimmed to
  // "layout=3" and gives '3' - '0' = 3, while a later "layout=9" turns that into -1.
  for (char *line = text; line && *line;) {
    char *end = strchr(line, '\n');
    if (end) *end = '\0';
    // A file written on another system may end its lines with CR.
    for (size_t n = strlen(line); n && (line[n - 1] == '\r' || line[n - 1] == ' '); n--) line[n - 1] = '\0';
    if (!strncmp(line, "layout=", 7)) {
      const char *v = line + 7;
      layout = (!strcmp(v, "2") || !strcmp(v, "3")) ? v[0] - '0' : -1;
    }
    line = end ? end + 1 : nullptr;
  }
  if (layout == -1) {
    fprintf(stderr, "rivo: settings file %s ignored: its layout is neither 2 nor 3\n", path.c_str());
    return 0;
  }
  return layout;
}

// Makes the directories above `path` that are missing.
static int make_parents(const std::string &path) {
  // Starting at 1 skips the root slash; for "/a/b/settings" this makes "/a", then "/a/b", and
  // never the last part.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  }
  return 0;
}

int settings_write_layout(int layout) {
  std::string path = settings_path();
  if (path.empty()) {
    fprintf(stderr, "rivo: the layout is not kept: neither XDG_CONFIG_HOME nor HOME is set\n");
    return -1;
  }
  HostReplace out;
  if (make_parents(path) != 0 || host_replace_open(path.c_str(), &out) != 0) {
    fprintf(stderr, "rivo: cannot write settings file %s: %s\n", path.c_str(), strerror(errno));
    return -1;
  }
  fprintf(out.file, "layout=%d\n", layout);
  if (host_replace_commit(&out) != 0) {
    fprintf(stderr, "rivo: cannot write settings file %s: %s\n", path.c_str(), strerror(errno));
    return -1;
  }
  return 0;
}
