// Document files and the command keys.
#include "function.h"

#include <cstdio>
#include <cstring>

#include "dos.h"
#include "gwindow.h"
#include "help.h"
#include "hgkit.h"
#include "jstr.h"
#include "kbd.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"
#include "shell.h"

char Local_path[80];
char Path[80];

// The current drive and directory as a directory text, e.g. C:\WORK\.
char *get_path() {
  static char path[80];
  char dir[sizeof path - 4];  // room for "C:\", the closing '\' and NUL
  int drive = dos_get_drive();
  if (dos_get_dir(drive, dir, sizeof dir) != 0) dir[0] = 0;  // too deep for a DOS path: the root
  snprintf(path, sizeof path, "%c:\\%s%s", 'A' + drive, dir, dir[0] ? "\\" : "");
  return path;
}

int new_() {
  // The save question comes with the file commands; a clean document asks nothing.
  init_pointer();
  strcpy(File_name, "NONAME.UC2");
  snprintf(Path, sizeof Path, "%s", get_path());
  strcpy(Local_path, Path);
  print_fname();
  print_mode();
  print_screen(TEXT_TOP);
  return 1;
}

int hot_key(int key) {
  switch (key) {
    case KEY_F1: help(); break;
    case KEY_ALT_F1: print_kbd(); break;
    case KEY_ALT_F10: os_shell(); break;
  }
  return 1;
}

// ---- DOS shell and layout screen ----

// The window hides while the shell runs; afterwards everything is painted
// anew from the document, which the shell cannot touch.
int os_shell() {
  char dir[4096];
  int have_dir = dos_host_path(get_path(), dir, sizeof dir) == 0;
  hgSetMode(0);
  int ran = shell_run(have_dir ? dir : nullptr);
  hgSetDisplay(0);
  hgSetMode(1);
  rgb_set();
  init_screen();
  print_fname();
  print_mode();
  print_screen(80);
  if (ran == SHELL_NO_TERMINAL) error(" 터미널 프로그램을 찾을 수 없습니다. "_j);
  return 1;
}

void print_kbd() {
  draw_kbd();
  print_screen(80);
}
