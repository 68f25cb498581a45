// Builds the KS C 5601 and complete-syllable tables from the two syllable
// lists kept beside this file, checks them, and writes them as C++ arrays.
//   make_tables ksc5601_syllables.txt iso_c_more.txt ksc5601_table.inc iso_c_table.inc
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "johab.h"

// Syllables that open the third block ahead of ascending order, and the one
// syllable that block leaves out.
static const char *third_block_head = "믃혻뽙뿥쮔웘";
static const char *third_block_gap = "뫟";
static const char *third_block_last = "뭝";

static int fail(const char *what) {
  std::fprintf(stderr, "make_tables: %s\n", what);
  return 1;
}

// The Hangul syllables of a UTF-8 text, in order; other characters are skipped.
static std::vector<uint32_t> syllables_of(const std::string &text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    if (i + len > text.size()) break;
    uint32_t u = len == 1 ? c : c & (0x3F >> (len - 1));
    for (int k = 1; k < len; k++) u = u << 6 | (text[i + k] & 0x3F);
    if (johab::is_syllable(u)) out.push_back(u);
    i += len;
  }
  return out;
}

// Lines of a group list look like "ㄱ 104 갂갋...": the jamo and count are skipped.
static std::vector<uint32_t> listed_syllables(const std::string &text) {
  std::vector<uint32_t> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t space = line.rfind(' ');
    std::vector<uint32_t> part = syllables_of(space == std::string::npos ? line : line.substr(space + 1));
    out.insert(out.end(), part.begin(), part.end());
    start = end + 1;
  }
  return out;
}

static bool read_text(const char *path, std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

static void write_array(std::FILE *f, const char *name, const std::vector<uint16_t> &codes) {
  std::fprintf(f, "const std::uint16_t %s[%zu] = {\n", name, codes.size());
  for (size_t i = 0; i < codes.size(); i++) std::fprintf(f, "0x%04X,%s", codes[i], i % 12 == 11 ? "\n" : " ");
  std::fprintf(f, "\n};\n");
}

// The table and its reverse: for every johab code, what the first entry
// holding it gives (found(index)), or missing.
template <class Found>
static bool write_tables(const char *path, const char *name, const std::vector<uint16_t> &codes,
                         const char *reverse_name, uint16_t missing, Found found) {
  std::vector<uint16_t> reverse(0x10000, missing);
  for (size_t i = codes.size(); i-- > 0;) reverse[codes[i]] = found(i);
  std::FILE *f = std::fopen(path, "w");
  if (!f) return false;
  std::fprintf(f, "// Made by make_tables; do not edit.\n");
  write_array(f, name, codes);
  write_array(f, reverse_name, reverse);
  return std::fclose(f) == 0;
}

int main(int argc, char **argv) {
  if (argc != 5) return fail("usage: make_tables KSC-LIST MORE-LIST KSC-OUT ISO-OUT");
  std::string ksc_text, more_text;
  if (!read_text(argv[1], ksc_text) || !read_text(argv[2], more_text))
    return fail("cannot read a syllable list");

  std::vector<uint16_t> ksc;
  for (uint32_t u : syllables_of(ksc_text)) ksc.push_back(johab::of_syllable(u));
  if (ksc.size() != 2350) return fail("the KS C 5601 list must hold 2350 syllables");

  std::vector<uint16_t> more;
  for (uint32_t u : listed_syllables(more_text)) more.push_back(johab::of_syllable(u));
  if (more.size() != 1930) return fail("the further list must hold 1930 syllables");
  for (size_t i = 1; i < more.size(); i++)
    if (more[i] <= more[i - 1]) return fail("the further list is not in ascending order");
  for (size_t i = 1; i < ksc.size(); i++)
    if (ksc[i] <= ksc[i - 1]) return fail("the KS C 5601 list is not in ascending order");

  std::vector<uint16_t> iso(ksc);
  iso.insert(iso.end(), more.begin(), more.end());
  std::set<uint16_t> taken(iso.begin(), iso.end());
  for (uint32_t u : syllables_of(third_block_head)) {
    iso.push_back(johab::of_syllable(u));
    taken.insert(johab::of_syllable(u));
  }
  uint16_t gap = johab::of_syllable(syllables_of(third_block_gap)[0]);
  uint32_t last = syllables_of(third_block_last)[0];
  for (uint32_t u = johab::SYLLABLE_FIRST; u <= last; u++) {
    uint16_t t = johab::of_syllable(u);
    if (t != gap && !taken.count(t)) iso.push_back(t);
  }
  iso.push_back(0x0000);
  if (iso.size() != 6656) return fail("the complete-syllable table must hold 6656 entries");
  if (std::set<uint16_t>(iso.begin(), iso.end()).size() != iso.size())
    return fail("the complete-syllable table repeats a code");

  auto ksc_code = [](size_t p) { return uint16_t((0xB0 + p / 94) << 8 | (0xA1 + p % 94)); };
  auto iso_index = [](size_t i) { return uint16_t(i); };
  if (!write_tables(argv[3], "KSC5601", ksc, "KSC5601_OF_TBJ", 0x2020, ksc_code) ||
      !write_tables(argv[4], "ISO_C", iso, "ISO_C_INDEX_OF_TBJ", 6656, iso_index))
    return fail("cannot write a table");
  return 0;
}
