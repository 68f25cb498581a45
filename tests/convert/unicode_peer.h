// Python's unicodedata as a peer for Unicode normalisation.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// text in the normalisation form ("NFC", "NFD"); false when python3 fails.
inline bool python_normalize(const char *form, const std::string &text, std::string &out) {
  char name[] = "/tmp/rivo-unicode-peer-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return false;
  bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  std::string command =
      std::string("python3 -c 'import sys, unicodedata; "
                  "sys.stdout.buffer.write(unicodedata.normalize(sys.argv[1], "
                  "open(sys.argv[2], encoding=\"utf-8\", newline=\"\").read()).encode())' ") +
      form + " " + name;
  std::FILE *p = written ? popen(command.c_str(), "r") : nullptr;
  out.clear();
  if (p) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  }
  bool ok = p && pclose(p) == 0;
  std::remove(name);
  return ok;
}
