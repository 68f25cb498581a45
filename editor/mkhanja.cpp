// mkhanja IN OUT: writes the hanja table OUT (common/hanja_table.h) from a
// `reading:hanja:meaning` list IN such as libhangul-data's hanja.txt: the
// entries of one syllable and one hanja with their meanings, and the words
// of 2..MAX_WORD syllables written with as many hanja (their meanings are
// left out: most have none, and the list shows the reading). Lines starting
// with '#' are comments; a meaning keeps what the editor's units can hold,
// anything beyond U+FFFF becomes '?'.
#include <algorithm>
#include <cstdio>
#include <map>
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

static void put_count(FILE *f, size_t count) {
  put(f, uint32_t(count >> 16));
  put(f, uint32_t(count & 0xFFFF));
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
  // Words by (length, reading): the hanja words, each once, in source order.
  std::map<std::pair<size_t, std::vector<uint16_t>>, std::vector<std::vector<uint16_t>>> words;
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
    bool all_hanja = true, all_syllables = true;
    for (uint32_t h : hanja) all_hanja &= h <= 0xFFFF && is_hanja(uint16_t(h));
    for (uint32_t r : reading) all_syllables &= johab::is_syllable(r);
    if (!all_hanja || !all_syllables || reading.size() != hanja.size() || reading.empty()) continue;
    if (reading.size() > 1) {
      if (reading.size() > size_t(hanja_table::MAX_WORD)) continue;
      std::vector<uint16_t> r(reading.begin(), reading.end()), w(hanja.begin(), hanja.end());
      auto &group = words[{r.size(), r}];
      if (std::find(group.begin(), group.end(), w) == group.end()) group.push_back(w);
      continue;
    }
    Entry e{uint16_t(reading[0]), uint16_t(hanja[0]), {}};
    for (uint32_t m : meaning) e.meaning.push_back(m == '\r' ? 0 : m > 0xFFFF ? '?' : uint16_t(m));
    while (!e.meaning.empty() && e.meaning.back() == 0) e.meaning.pop_back();
    entries.push_back(e);
  }
  fclose(in);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry &x, const Entry &y) { return x.reading < y.reading; });
  size_t text = 0, group_units = 0;
  for (const Entry &e : entries) text += e.meaning.size() + 1;
  for (const auto &g : words) group_units += 2 + g.first.first * (1 + g.second.size());
  if (entries.empty() || entries.size() > hanja_table::MAX_ENTRIES || text > hanja_table::MAX_TEXT_UNITS ||
      words.size() > hanja_table::MAX_GROUPS || group_units > hanja_table::MAX_GROUP_UNITS) {
    fprintf(stderr, "mkhanja: %s gives %zu entries, %zu text units, %zu word groups\n", argv[1],
            entries.size(), text, words.size());
    return 1;
  }
  FILE *out = fopen(argv[2], "wb");
  if (!out) {
    fprintf(stderr, "mkhanja: cannot write %s\n", argv[2]);
    return 1;
  }
  for (size_t count : {entries.size(), text, words.size(), group_units}) put_count(out, count);
  size_t at = 0;
  for (const Entry &e : entries) {
    put(out, e.reading);
    put(out, e.hanja);
    put_count(out, at);
    at += e.meaning.size() + 1;
  }
  for (const Entry &e : entries) {
    for (uint16_t m : e.meaning) put(out, m);
    put(out, 0);
  }
  at = 0;
  for (const auto &g : words) {
    put_count(out, at);
    at += 2 + g.first.first * (1 + g.second.size());
  }
  for (const auto &g : words) {
    put(out, uint32_t(g.first.first));
    for (uint16_t r : g.first.second) put(out, r);
    put(out, uint32_t(g.second.size()));
    for (const auto &w : g.second)
      for (uint16_t h : w) put(out, h);
  }
  if (fclose(out) != 0) {
    fprintf(stderr, "mkhanja: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
