// Document files and the command keys.
#include "function.h"

#include <cstdio>
#include <cstring>

#include "dos.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"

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
  print_screen(80);
  return 1;
}

// The command keys come with their own module; until then every other key is ignored.
int hot_key(int) { return 0; }
