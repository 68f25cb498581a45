// mkhanja IN OUT: writes the hanja table OUT (common/hanja_table.h) from a
// `reading:hanja:meaning` list IN such as libhangul-data's hanja.txt. Only
// entries of one syllable and one hanja are kept: F9 converts a syllable at
// a time. Lines starting with '#' are comments; a meaning keeps what the
// editor's units can hold, anything beyond U+FFFF becomes '?'.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cell.h"
#include "hanja_table.h"
#include "johab.h"

struct Entry {
  uint16_t reading, hanja;
  std::vector<uint16_t> meaning;
};

// The code points of UTF-8 text; false when it is not valid UTF-8.
static bool decode(const std::string &s, std::vector<uint32_t> &out) {
  for (size_t i = 0; i < s.size();) {
    unsigned char b = (unsigned char)s[i];
    int n = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : -1;
    if (n < 0 || i + n >= s.size() + (n ? 0 : 1)) return false;
    uint32_t c = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; k++) {
      unsigned char t = (unsigned char)s[i + k];
      if ((t & 0xC0) != 0x80) return false;
      c = c << 6 | (t & 0x3F);
    }
    out.push_back(c);
    i += n + 1;
  }
  return true;
}

static void put(FILE *f, uint32_t unit) {
  putc(int(unit >> 8 & 0xFF), f);
  putc(int(unit & 0xFF), f);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: mkhanja IN OUT\n");
    return 2;
  }
  FILE *in = fopen(argv[1], "rb");
  if (!in) {
    fprintf(stderr, "mkhanja: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<Entry> entries;
  std::string line;
  int number = 0, c;
  for (bool eof = false; !eof;) {
    line.clear();
    while ((c = getc(in)) != EOF && c != '\n') line += (char)c;
    eof = c == EOF;
    number++;
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    std::vector<uint32_t> reading, hanja, meaning;
    if (b == std::string::npos || !decode(line.substr(0, a), reading) ||
        !decode(line.substr(a + 1, b - a - 1), hanja) || !decode(line.substr(b + 1), meaning)) {
      fprintf(stderr, "%s:%d: not a reading:hanja:meaning line\n", argv[1], number);
      return 1;
    }
    if (reading.size() != 1 || hanja.size() != 1 || !johab::is_syllable(reading[0]) || hanja[0] > 0xFFFF ||
        !is_hanja(uint16_t(hanja[0])))
      continue;
    Entry e{uint16_t(reading[0]), uint16_t(hanja[0]), {}};
    for (uint32_t m : meaning) e.meaning.push_back(m == '\r' ? 0 : m > 0xFFFF ? '?' : uint16_t(m));
    while (!e.meaning.empty() && e.meaning.back() == 0) e.meaning.pop_back();
    entries.push_back(e);
  }
  fclose(in);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry &x, const Entry &y) { return x.reading < y.reading; });
  size_t text = 0;
  for (const Entry &e : entries) text += e.meaning.size() + 1;
  if (entries.empty() || entries.size() > hanja_table::MAX_ENTRIES || text > hanja_table::MAX_TEXT_UNITS) {
    fprintf(stderr, "mkhanja: %s gives %zu entries, %zu text units\n", argv[1], entries.size(), text);
    return 1;
  }
  FILE *out = fopen(argv[2], "wb");
  if (!out) {
    fprintf(stderr, "mkhanja: cannot write %s\n", argv[2]);
    return 1;
  }
  put(out, uint32_t(entries.size() >> 16));
  put(out, uint32_t(entries.size() & 0xFFFF));
  put(out, uint32_t(text >> 16));
  put(out, uint32_t(text & 0xFFFF));
  size_t at = 0;
  for (const Entry &e : entries) {
    put(out, e.reading);
    put(out, e.hanja);
    put(out, uint32_t(at >> 16));
    put(out, uint32_t(at & 0xFFFF));
    at += e.meaning.size() + 1;
  }
  for (const Entry &e : entries) {
    for (uint16_t m : e.meaning) put(out, m);
    put(out, 0);
  }
  if (fclose(out) != 0) {
    fprintf(stderr, "mkhanja: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
