// Document files and the command keys.
#include "function.h"

#include <cstring>

#include "myutil.h"
#include "rivo.h"
#include "scroll.h"

char Local_path[80];
char Path[80];

// The current drive and directory as a directory text, e.g. C:\WORK\.
char *get_path() {
  static char path[80];
  strcpy(path, "C:\\");  // the DOS drive layer fills this in
  return path;
}

int new_() {
  // The save question comes with the file commands; a clean document asks nothing.
  init_pointer();
  strcpy(File_name, "NONAME.UC2");
  strncpy(Path, get_path(), sizeof Path - 1);
  strcpy(Local_path, Path);
  print_fname();
  print_mode();
  print_screen(80);
  return 1;
}

// The command keys come with their own module; until then every other key is ignored.
int hot_key(int) { return 0; }
