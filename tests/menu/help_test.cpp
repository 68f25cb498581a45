// The help file reader and viewer, and the version screen.
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "../editor_core/fixture.h"
#include "help.h"
#include "keys.h"
#include "myutil.h"
#include "scroll.h"

using Help = Editor;
using Pages = std::vector<std::vector<std::string>>;

// Every page of the help text `text` as the reader keeps it.
static Pages read_pages(const std::string &text) {
  std::string copy = text;
  FILE *f = fmemopen(copy.data(), copy.size(), "rb");
  if (!f) f = tmpfile();  // fmemopen refuses an empty buffer
  screeninit(f);
  Pages pages;
  for (Curparag = 0; Curparag < Numparag; Curparag++) {
    getscreen(f);
    pages.emplace_back(Screen, Screen + Numline);
  }
  if (Numparag == 0) {  // the one empty page of a file without markers
    Curparag = 0;
    getscreen(f);
    EXPECT_EQ(Numline, 0);
    EXPECT_EQ(getnextfp(), -1);
    EXPECT_EQ(getprevfp(), -1);
  }
  fclose(f);
  return pages;
}

static std::string repeat(const std::string &s, int n) {
  std::string r;
  while (n-- > 0) r += s;
  return r;
}

TEST_F(Help, ReaderKeepsPagesWithinItsLimits) {
  const std::string han = "\x88\x61";  // one syllable, two bytes
  std::string many_pages, long_page = "#\n";
  for (int p = 0; p < 32; p++) many_pages += "#\np" + std::to_string(p) + "\n";
  Pages thirty;
  for (int p = 0; p < 30; p++) thirty.push_back({"p" + std::to_string(p)});
  for (int k = 0; k < 35; k++) long_page += "l" + std::to_string(k) + "\n";
  std::vector<std::string> thirty_lines;
  for (int k = 0; k < 30; k++) thirty_lines.push_back("l" + std::to_string(k));

  const struct {
    const char *what;
    std::string text;
    Pages want;
  } cases[] = {
      {"three pages, DOS line ends, no final line end",
       "#1\r\none\r\n#2\r\ntwo\r\n2b\r\n#3\r\nthree",
       {{"one"}, {"two", "2b"}, {"three"}}},
      {"text before the first marker is not shown", "intro\n#\nbody\n", {{"body"}}},
      {"a marker's note is not shown", "# note for the author\nbody\n", {{"body"}}},
      {"empty pages and empty lines", "#\n#\n\nx\n\n#", {{}, {"", "x", ""}, {}}},
      {"no marker at all", "just text\nmore\n", {}},
      {"an empty file", "", {}},
      {"a long line is cut", "#\n" + std::string(100, 'a') + "\nnext\n", {{std::string(82, 'a'), "next"}}},
      {"a long line keeps its CR out", "#\r\n" + std::string(82, 'a') + "\r\n", {{std::string(82, 'a')}}},
      {"a cut never splits a character", "#\na" + repeat(han, 41) + "\n", {{"a" + repeat(han, 40)}}},
      {"a lead byte without its second half is dropped", "#\nab\x88", {{"ab"}}},
      {"pages past the 30th are dropped", many_pages, thirty},
      {"lines past the 30th are dropped", long_page, {thirty_lines}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_pages(c.text), c.want);
  }
}

// The page area shows ten lines of 50 bytes; nothing reaches past it.
TEST_F(Help, PageAreaHoldsWhatItShows) {
  fill_pattern(EF, 256, 16);
  hgBoxFill(0, 0, 639, 479, 3);
  Numline = HELP_LINES;
  for (auto &line : Screen) snprintf(line, sizeof line, "%s", std::string(HELP_LINE_BYTES, 'M').c_str());
  displayscreen(111, 170);
  EXPECT_EQ(count_colour(0, 0, 639, 169, 3) + count_colour(0, 371, 639, 479, 3) +
                count_colour(0, 170, 110, 370, 3) + count_colour(512, 170, 639, 370, 3),
            640 * 170 + 640 * 109 + 111 * 201 + 128 * 201);
  EXPECT_GT(count_colour(111, 350, 511, 370, 14), 0);  // the tenth line
}

// The help file the build makes: every page is shown whole by the viewer.
TEST_F(Help, BuiltHelpFileFitsTheViewer) {
  FILE *f = fopen(RIVO_HELP_FILE, "rb");
  ASSERT_TRUE(f) << RIVO_HELP_FILE;
  screeninit(f);
  EXPECT_GE(Numparag, 1);
  EXPECT_LE(Numparag, HELP_PAGES);
  for (Curparag = 0; Curparag < Numparag; Curparag++) {
    SCOPED_TRACE(Curparag);
    getscreen(f);
    EXPECT_LE(Numline, HELP_PAGE_LINES);
    for (int k = 0; k < Numline; k++) EXPECT_LE(strlen(Screen[k]), (size_t)HELP_PAGE_BYTES) << Screen[k];
  }
  fclose(f);
}

// Shift-F6 reads one more key: Alt-F7 shows the version with two bells,
// any other key is eaten and shows nothing.
TEST_F(Help, VersionScreenNeedsAltF7) {
  const struct {
    const char *what;
    uint8_t ascii, scan;
    unsigned long bells;
  } cases[] = {{"Alt-F7", 0, 0x6E, 2}, {"x", 'x', 0x2D, 0}, {"F7", 0, 0x41, 0}, {"Esc", 27, 0x01, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    print_screen(TEXT_TOP);
    auto before = screen();
    unsigned long bells = bios_bell_count();
    bios_push_key(c.ascii, c.scan, 0);
    bios_push_key(27, 0x01, 0);  // closes the screen when it shows
    int closing_keys = c.bells ? 0 : 1;
    regist();
    EXPECT_EQ(bios_bell_count() - bells, c.bells);
    EXPECT_EQ(bios_keys_waiting(), closing_keys);
    EXPECT_EQ(screen(), before);
    bios_clear_keys();
  }
}

// The help's typing examples ("k f w  -> 갈": keys, then the syllables they
// make) make what they show when typed on the layout.
TEST_F(Help, TypingExamplesMakeTheirSyllables) {
  std::ifstream in(RIVO_HELP_SOURCE);
  ASSERT_TRUE(in) << RIVO_HELP_SOURCE;
  const std::wregex example(L"((?:[!-~] )*[!-~]) +-> ([\uAC00-\uD7A3]+)(?=  |$)");
  int examples = 0;
  for (std::string raw; std::getline(in, raw);) {
    std::wstring line;  // the UTF-8 line as code points
    for (size_t i = 0; i < raw.size();) {
      unsigned char b = (unsigned char)raw[i];
      int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
      wchar_t c = extra ? b & (0x3F >> extra) : b;
      for (int k = 1; k <= extra && i + k < raw.size(); k++) c = c << 6 | (raw[i + k] & 0x3F);
      line += c;
      i += 1 + extra;
    }
    for (std::wsregex_iterator m(line.begin(), line.end(), example), end; m != end; ++m) {
      std::wstring keys = (*m)[1], shown = (*m)[2];
      SCOPED_TRACE(std::string(keys.begin(), keys.end()));
      rivo_reset_state();
      std::vector<uint16_t> want;
      for (wchar_t s : shown) {
        int n = s - 0xAC00;
        want.push_back((uint16_t)(0x1100 + n / 588));
        want.push_back((uint16_t)(0x1161 + n % 588 / 28));
        if (n % 28) want.push_back((uint16_t)(0x11A7 + n % 28));
      }
      want.push_back(CR);
      for (wchar_t k : keys)
        if (k != ' ') dispatch_key(k);
      dispatch_key(KEY_ESC);  // stores the last syllable
      EXPECT_EQ(std::vector<uint16_t>(Memory, Memory + End_index + 1), want);
      examples++;
    }
  }
  EXPECT_GT(examples, 0);  // the pattern still finds the examples
}
