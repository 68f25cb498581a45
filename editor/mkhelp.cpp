// mkhelp IN OUT: writes the help file OUT in johab from its UTF-8 source IN.
// The text before the first page marker is the source's own note and is
// left out; lines end in CR LF. A character without a johab code, a '#'
// anywhere but at the start of a line, or a page the viewer cannot show
// whole stops the build with the line it is on.
#include <cstdio>
#include <string>

#include "help.h"
#include "jstr.h"

static int fail(const char *in, int line, const char *why) {
  fprintf(stderr, "%s:%d: %s\n", in, line, why);
  return 1;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: mkhelp IN OUT\n");
    return 2;
  }
  FILE *in = fopen(argv[1], "rb");
  if (!in) return fail(argv[1], 0, "cannot be read");
  std::string out, line;
  int number = 0, pages = 0, lines = 0, c;
  bool eof = false;
  while (!eof) {
    line.clear();
    while ((c = getc(in)) != EOF && c != '\n') line += (char)c;
    eof = c == EOF;
    if (eof && line.empty()) break;
    number++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool marker = !line.empty() && line[0] == '#';
    if (marker) {
      if (++pages > HELP_PAGES) return fail(argv[1], number, "too many pages");
      lines = 0;
    } else if (pages == 0) {
      continue;
    } else if (++lines > HELP_PAGE_LINES) {
      return fail(argv[1], number, "too many lines on the page");
    }
    std::string johab;
    for (size_t i = 0; i < line.size();) {
      unsigned char b = (unsigned char)line[i];
      if (b < 0x80) {
        if (b == '#' && i > 0) return fail(argv[1], number, "'#' starts page markers only");
        if (b < 0x20) return fail(argv[1], number, "a control character");
        johab += (char)b;
        i++;
        continue;
      }
      int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
      if (extra < 0 || i + extra >= line.size()) return fail(argv[1], number, "not UTF-8");
      unsigned cp = b & (0x3F >> extra);
      for (int k = 1; k <= extra; k++) {
        unsigned char t = (unsigned char)line[i + k];
        if ((t & 0xC0) != 0x80) return fail(argv[1], number, "not UTF-8");
        cp = cp << 6 | (t & 0x3F);
      }
      i += 1 + extra;
      unsigned j;
      try {
        j = jstr::johab_of(cp);
      } catch (const char *) {
        return fail(argv[1], number, "a character without a johab code");
      }
      johab += (char)(j >> 8);
      johab += (char)(j & 0xFF);
    }
    if (!marker && johab.size() > HELP_PAGE_BYTES) return fail(argv[1], number, "too wide for the page");
    out += johab + "\r\n";
  }
  fclose(in);
  if (pages == 0) return fail(argv[1], number, "no page");
  FILE *o = fopen(argv[2], "wb");
  if (!o || fwrite(out.data(), 1, out.size(), o) != out.size() || fclose(o) != 0)
    return fail(argv[2], 0, "cannot be written");
  return 0;
}
