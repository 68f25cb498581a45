// mkfont: makes rivo's five data files from freely licensed fonts that
// Debian packages (see fonts/README):
//   han24-2.fnt  one 24x24 glyph per conjoining jamo, from Noto Sans CJK KR
//   eng24.fnt    12x24 ASCII from Terminus Bold, plus marks of our own
//   han16.fnt    16x16 johab pieces, taken apart from GNU Unifont's syllables
//   eng16.fnt    8x16 ASCII from GNU Unifont
//   head.img     the title word 새김누리 from Noto Sans CJK KR Bold
//   hanja24.fnt  24x24 hanja from Noto Sans CJK KR (its Korean forms)
//   hanja16.fnt  16x16 hanja from GNU Unifont
// The output depends only on the source files, so runs are reproducible.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "font_layout.h"
#include "mkfont.h"

static std::string noto_path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
static std::string noto_bold_path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
static std::string terminus_path = "/usr/share/fonts/X11/misc/ter-u24b_unicode.pcf.gz";
static std::string unifont_path = "/usr/share/unifont/unifont.hex";
static std::string out_dir = ".";
bool verbose = false;

static FT_Library library;

static void write_file(const char *name, const std::vector<uint8_t> &data, size_t expected) {
  if (data.size() != expected) {
    std::fprintf(stderr, "mkfont: %s came out %zu bytes, not %zu\n", name, data.size(), expected);
    std::exit(1);
  }
  std::string path = out_dir + "/" + name;
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "mkfont: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  if (verbose) std::printf("wrote %s (%zu bytes)\n", path.c_str(), data.size());
}

static void usage() {
  std::fprintf(
      stderr,
      "usage: mkfont [-v] [-o DIR] [--noto FILE] [--noto-bold FILE] [--terminus FILE] [--unifont FILE]\n"
      "writes han24-2.fnt eng24.fnt han16.fnt eng16.fnt head.img hanja24.fnt hanja16.fnt into DIR (default "
      ".)\n");
  std::exit(2);
}

int main(int argc, char **argv) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    std::string *target = a == "-o"            ? &out_dir
                          : a == "--noto"      ? &noto_path
                          : a == "--noto-bold" ? &noto_bold_path
                          : a == "--terminus"  ? &terminus_path
                          : a == "--unifont"   ? &unifont_path
                                               : nullptr;
    if (a == "-v")
      verbose = true;
    else if (target && i + 1 < argc)
      *target = argv[++i];
    else
      usage();
  }
  if (FT_Init_FreeType(&library)) {
    std::fprintf(stderr, "mkfont: cannot start FreeType\n");
    return 1;
  }
  FT_Face noto = open_face(library, noto_path, "Noto Sans CJK KR");
  FT_Face noto_bold = open_face(library, noto_bold_path, "Noto Sans CJK KR");
  FT_Face terminus = open_face(library, terminus_path, nullptr);
  FT_Set_Pixel_Sizes(noto, 0, 24);
  FT_Set_Pixel_Sizes(noto_bold, 0, 24);
  if (FT_Set_Pixel_Sizes(terminus, 0, 24)) {
    std::fprintf(stderr, "mkfont: %s has no 24-pixel strike\n", terminus_path.c_str());
    return 1;
  }
  load_unifont(unifont_path);

  write_file("han24-2.fnt", make_han24(noto), font::HAN24_SIZE);
  write_file("eng24.fnt", make_eng24(terminus, noto), font::ENG24_SIZE);
  write_file("han16.fnt", make_han16(), font::HAN16_SIZE);
  write_file("eng16.fnt", make_eng16(), font::ENG16_SIZE);
  write_file("head.img", make_head(noto_bold), font::HEAD_SIZE);
  write_file("hanja24.fnt", make_hanja24(noto), font::HANJA24_SIZE);
  write_file("hanja16.fnt", make_hanja16(), font::HANJA16_SIZE);

  FT_Done_Face(noto);
  FT_Done_Face(noto_bold);
  FT_Done_Face(terminus);
  FT_Done_FreeType(library);
  return 0;
}
