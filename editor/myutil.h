// The status line, the line input dialog, the dialogs' key reader and the
// strip eraser; and the path and directory-scan routines of the file
// commands.
//
// A directory text is absolute and ends in '\': C:\ or C:\DOC\LETTERS\. A
// name text is NAME.EXT in upper case, a name without extension ending in a
// lone '.' (LETTER.).
#pragma once
#include <cstddef>

void print_head();
void print_fname();
void print_mode();
void print_notice(const char *text);  // a johab text in the file name's place until notice_end
void notice_end();                    // the file name back, when a notice hides it
void clearchar(int x, int y, int width);
// The dialogs' key reader: waits for a key and gives its code (keys.h), with
// no repaint and no chord; the main loop reads with getkey (hanlib.h).
int get_key();
// The line input over `text`, which comes prefilled; with `selected` the
// first printable key replaces the prefilled text, while any other key
// first keeps it to edit. 1 on Enter, -1 (and text emptied) on Esc.
int window_gets(char *text, int x, int y, const char *prompt, int min_width, int text_colour, int bg_colour,
                int selected = 0);
void show_eng_cursor(int x, int y, int colour);
void hide_eng_cursor(int x, int y, int colour);

// The last `fit` bytes of `text`, the first two shown as "..", when it is
// longer: how a path too long for its strip is shown. `out` holds fit + 1.
const char *fit_tail(const char *text, int fit, char *out);

// Paths.
char *get_path();  // the current drive and directory (a static text)
// Splits a typed name into a directory text (DIR_TEXT bytes) and a name text
// (NAME_TEXT bytes): the drive and directory default to the current ones, a
// relative directory is below the current one; the name is cut to 8.3.
void split_filename(char *dir, char *name);
// -1 when dir is no directory. Otherwise it rewrites both its arguments in
// place: dir becomes its own absolute form, an empty name becomes *.UC2, and
// a name that is a subdirectory moves into dir, the name becoming *.UC2.
int isdir(char *dir, char *name);
int is_directory(const char *path);  // 1 when path names an existing directory, else 0

// The directory scan of the chooser: the subdirectories, then the files
// matching the pattern, at most FILE_LIST_MAX (a full list beeps).
enum { FILE_LIST_MAX = 100, ATTR_DIR = 0x10, ATTR_FILE = 0x20 };
struct FileEntry {
  char name[14];  // a directory's ends in '\\': the DOS name or alias that opens it
  unsigned char attrib;
  char shown[34];  // the host name as the chooser shows it (host_name_shown), cut to its row
};
extern FileEntry File_list[FILE_LIST_MAX];
int get_file_list(const char *dir, const char *pattern);

// A host name (UTF-8) as johab screen text: ASCII and the syllables johab
// holds as they are (through utfuni's units and the johab tables), any
// other character as the substitute mark '?'; cut to `size` - 1 bytes.
void host_name_shown(const char *host, char *out, size_t size);
// The document's name as the host has it (UTF-8), for the status line and
// the window's title.
const char *document_host_name();
