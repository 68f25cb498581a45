// Help viewer, about and version screens. They save nothing beneath their
// boxes: each ends by repainting the text area from the document.
#include "help.h"

#include <cstdio>
#include <cstring>

#include "bios.h"
#include "datafile.h"
#include "gwindow.h"
#include "hanlib.h"
#include "jstr.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"

enum { BOX_COLOUR = 9, TEXT_COLOUR = 14, CENTRE_X = 317 };

int16_t Numparag, Curparag, Numline;
long Filepos[HELP_PAGES];
char Screen[HELP_LINES][HELP_LINE_BYTES + 1];

void help_reset_state() { Numparag = Curparag = Numline = 0; }

// Copies at most `limit` bytes of `from` without splitting a two-byte
// character; returns the bytes copied.
static int fit_bytes(char *to, const char *from, int limit) {
  const unsigned char *s = (const unsigned char *)from;
  int n = 0;
  while (s[n]) {
    int w = s[n] >= 0x80 ? 2 : 1;
    if (w == 2 && !s[n + 1]) break;  // a lead byte without its second half
    if (n + w > limit) break;
    n += w;
  }
  memcpy(to, from, (size_t)n);
  to[n] = 0;
  return n;
}

void screeninit(FILE *file) {
  Numparag = 0;
  rewind(file);
  int c;
  while ((c = getc(file)) != EOF) {
    if (c != '#') continue;
    while ((c = getc(file)) != EOF && c != '\n') {
    }
    if (Numparag < HELP_PAGES) Filepos[Numparag++] = ftell(file);
  }
}

// One line up to its end into `line` (a CR before the LF is dropped, as a
// DOS text read drops it); bytes past the limit are read and thrown away.
static void read_line(FILE *file, int first, char *line) {
  char raw[HELP_LINE_BYTES + 2];
  int n = 0;
  for (int c = first; c != EOF && c != '\n'; c = getc(file))
    if (n < (int)sizeof raw - 1) raw[n++] = (char)c;
  raw[n] = 0;
  if (n > 0 && raw[n - 1] == '\r') raw[--n] = 0;
  fit_bytes(line, raw, HELP_LINE_BYTES);
}

void getscreen(FILE *file) {
  Numline = 0;
  if (Curparag < 0 || Curparag >= Numparag) return;  // no page: an empty one
  fseek(file, Filepos[Curparag], SEEK_SET);
  while (Numline < HELP_LINES) {
    int c = getc(file);
    if (c == EOF || c == '#') break;
    read_line(file, c, Screen[Numline++]);
  }
}

// The page area holds HELP_PAGE_LINES lines of HELP_PAGE_BYTES bytes; what
// lies beyond would paint over the box's frame and the main window's.
void displayscreen(int x, int y) {
  draw_bar(x, y, x + 400, y + 200, BOX_COLOUR);
  for (int k = 0; k < Numline && k < HELP_PAGE_LINES; k++) {
    char shown[HELP_PAGE_BYTES + 1];
    fit_bytes(shown, Screen[k], HELP_PAGE_BYTES);
    Print_s16(x, y + 20 * k, shown, 64, TEXT_COLOUR);
  }
}

int getprevfp() {
  if (Curparag <= 0) return -1;
  Curparag--;
  return 0;
}

int getnextfp() {
  if (Curparag + 1 >= Numparag) return -1;
  Curparag++;
  return 0;
}

static int centred(const char *text) { return CENTRE_X - 4 * (int)strlen(text); }

static const char *const help_title = "< 옛한글 문서 편집기 도움말 (단축 키) >"_j;
static const char help_footer[] = "                       - pgdn/pgup -";

void help() {
  FILE *file = datafile_open("rivo.hlp");
  if (!file) {
    error(" rivo.hlp 화일이 없습니다. "_j);
    return;
  }
  info_box(117, 140, 400, 260);
  int left = centred(help_title);
  Print_s16(left, 140, help_title, 64, TEXT_COLOUR);
  Print_s16(left, 140 + 260 - 28, help_footer, 64, TEXT_COLOUR);
  screeninit(file);
  Curparag = 0;
  getscreen(file);
  displayscreen(left - 50, 170);
  for (;;) {
    int key = get_key();
    if (key == KEY_ESC) break;
    int moved = -1;
    if (key == KEY_UP || key == KEY_PGUP) moved = getprevfp();
    if (key == KEY_DOWN || key == KEY_PGDN) moved = getnextfp();
    if (moved == 0) {
      getscreen(file);
      displayscreen(left - 50, 170);
    }
  }
  fclose(file);
  print_screen(TEXT_TOP);
}

const char *const about_text[ABOUT_LINES] = {
    " 옛한글 문서 편집기 - 새김누리 -"_j,
    "  옛한글 문서 편집기 새김누리은"_j,
    " 국제 표준 한글 부호계를 사용하여  옛한글"_j,
    " 문서를 만들 수 있는 문서 편집기 입니다."_j,
    "   보다 나은 미래를 위하여......"_j,
    " ",
    " 만든 해   : 2026년"_j,
    " 만든 곳   : rivo 프로젝트"_j,
    " 사용 허가 : GNU GPL 2판 이상"_j,
    " 문제 알림 : rivo 저장소의 이슈 게시판"_j,
    " 글꼴 바탕 : Noto, Terminus, Unifont"_j,
};

const char *const version_text[VERSION_LINES] = {
    " 옛한글 문서 편집기 - 새김누리 -"_j,
    "  버젼   : 1.2 "_j,
    "  작성일 :1994년 6월 24 일 "_j,
    "  보냄   : anonymous ftp "_j,
};

void about_box() {
  info_box(142, 140, 350, 265);
  Print_s16(centred(about_text[0]), 145, about_text[0], 64, TEXT_COLOUR);
  for (int k = 1; k < ABOUT_LINES; k++) Print_s16(142, 165 + 20 * k, about_text[k], 64, TEXT_COLOUR);
  get_key();
  print_screen(TEXT_TOP);
}

void regist() {
  if (get_key() != KEY_ALT_F7) return;
  info_box(142, 140, 350, 140);
  Print_s16(centred(version_text[0]), 145, version_text[0], 64, TEXT_COLOUR);
  for (int k = 1; k < VERSION_LINES; k++) Print_s16(142, 165 + 20 * k, version_text[k], 64, TEXT_COLOUR);
  bios_bell();
  bios_bell();
  get_key();
  print_screen(TEXT_TOP);
}
