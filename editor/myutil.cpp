// The status line, the line input dialog, the dialogs' key reader and the
// strip eraser.
#include "myutil.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "bios.h"
#include "dos.h"
#include "function.h"
#include "gwindow.h"
#include "hanlib.h"
#include "hgkit.h"
#include "johab.h"
#include "jstr.h"
#include "keymap.h"
#include "keys.h"
#include "layout2.h"
#include "rescue.h"
#include "rivo.h"
#include "text.h"

enum { STATUS_Y = 55, STATUS_COLOUR = 0 };

// ---- status line ----

// The line and column numbers share the strip from x 195 to the file name
// at 305, thirteen characters. Up to five digits each they stand at 195 and
// 235, as they always have; a line number of more digits pushes the column
// to one blank after it, and a column that would then cross into the file
// name is shown in thousands with a k ("1234k"). The whole strip is
// cleared, so a shorter number leaves no stale digit behind.
enum { NUMBERS_X = 195, COLUMN_X = 235, NUMBERS_END = 305, DIGIT_WIDTH = 8 };

void print_head() {
  char line[16], column[16];
  snprintf(line, sizeof line, "%4d", (Y - TEXT_TOP) / 24 + BY + 1);
  int col = (X - TEXT_LEFT) / 12 + BX + 1;
  snprintf(column, sizeof column, "%4d", col);
  int n = (int)strlen(line);
  int column_x = n <= 5 ? COLUMN_X : NUMBERS_X + DIGIT_WIDTH * (n + 1);
  if (column_x + DIGIT_WIDTH * (int)strlen(column) > NUMBERS_END)
    snprintf(column, sizeof column, "%dk", col / 1000);
  clearchar(NUMBERS_X, STATUS_Y, NUMBERS_END - NUMBERS_X);
  Print_s16(NUMBERS_X, STATUS_Y, line, 64, STATUS_COLOUR);
  Print_s16(column_x, STATUS_Y, column, 64, STATUS_COLOUR);
}

const char *fit_tail(const char *text, int fit, char *out) {
  int n = (int)strlen(text);
  if (n <= fit) return text;
  memcpy(out, text + n - fit, (size_t)fit + 1);
  if (fit >= 2) memcpy(out, "..", 2);
  return out;
}

// A path longer than its 300-pixel strip shows its end, after "..", so it
// never paints past the strip (where nothing would erase it).
// The document's name as the host has it (UTF-8): an alias as the name it
// stands for, a lower-case name in lower case; a file not made yet by its
// DOS name. Looked up again only when the name changes or a save may have
// given the file its host name.
const char *document_host_name() {
  static struct {
    char full[DIR_TEXT + sizeof File_name];  // the DOS path the name below was found for
    int16_t changed;                         // Change_flag then
    char name[256];
  } found;
  char full[sizeof found.full], host[4096];
  snprintf(full, sizeof full, "%s%s", Local_path, File_name);
  if (strcmp(full, found.full) != 0 || Change_flag != found.changed) {
    const char *slash;
    memcpy(found.full, full, sizeof full);
    found.changed = Change_flag;
    bool on_host = dos_host_path(full, host, sizeof host) == 0 && (slash = strrchr(host, '/')) && slash[1];
    snprintf(found.name, sizeof found.name, "%s", on_host ? slash + 1 : File_name);
  }
  return found.name;
}

// The document's name as the status line shows it: its host name, in Hangul
// where johab can show it.
static const char *shown_name() {
  static char shown[60];
  host_name_shown(document_host_name(), shown, 40);
  return shown;
}

// A text file's form follows the name, so the user knows what F2 writes.
void print_fname() {
  enum { FIT = 300 / 8 };
  char text[DIR_TEXT + 70], line[sizeof text + 20];
  char shown[FIT + 1];
  const char *tag = document_form_tag();
  int tag_len = *tag ? (int)strlen(tag) + 1 : 0;
  snprintf(text, sizeof text, "%s%s", Local_path, shown_name());
  snprintf(line, sizeof line, "%s%s%s", fit_tail(text, FIT - tag_len, shown), *tag ? " " : "", tag);
  clearchar(305, STATUS_Y, 300);
  Print_s16(305, STATUS_Y, line, 64, STATUS_COLOUR);
}

// A notice stands where the file name does, until the next key.
static struct { int shown; } notice;

void print_notice(const char *text) {
  clearchar(305, STATUS_Y, 300);
  Print_s16(305, STATUS_Y, text, 64, STATUS_COLOUR);
  notice.shown = 1;
}

void notice_end() {
  if (!notice.shown) return;
  notice.shown = 0;
  print_fname();
}

void print_mode() {
  clearchar(35, STATUS_Y, 150);
  const char *mode = Mode == 0 ? "[영문]"_j : Layout == LAYOUT_TWO ? "[두벌옛]"_j : "[옛한글]"_j;
  Print_s16(35, STATUS_Y, mode, 64, STATUS_COLOUR);
  Print_s16(145, STATUS_Y, Edit_mode == 0 ? "삽입"_j : "수정"_j, 64, STATUS_COLOUR);
}

void clearchar(int x, int y, int width) {
  hgEnableBoxFill(hgVBoxFill);
  hgBoxFill(x, y, x + width - 1, y + 24, bk_color);
}

// ---- keys for dialogs ----

// Dialogs take keys only: a mouse event is passed over.
int get_key() {
  rescue_rest();
  unsigned k;
  do {
    while (!bios_key_ready()) bios_idle();
  } while ((k = bios_key_read()) == 0);
  rescue_busy();
  return keymap_key_code(k);
}

void show_eng_cursor(int x, int y, int colour) { Print_s16(x, y, "_", 64, colour); }
void hide_eng_cursor(int x, int y, int colour) { Print_s16(x, y, "_", 64, colour); }

// ---- line input ----

// Every caller hands in a buffer of at least this many bytes; a long prompt
// widens the field, but never beyond what the buffer holds.
enum { GETS_LIMIT = 79 };

// The text being typed and where it is painted.
struct Field {
  char *text;
  int len, x, y, text_colour, bg_colour;
};

static void paint_from(const Field &f, int from, int colour) {
  Print_s16(f.x + 8 * from, f.y, f.text + from, 64, colour);
}

// Puts `c` in at `at`, or takes the character at `at` out when c is 0; the
// tail is erased first and painted again after.
static void field_edit(Field &f, int at, char c) {
  paint_from(f, at, f.bg_colour);
  if (c) {
    memmove(f.text + at + 1, f.text + at, (size_t)(f.len - at + 1));
    f.text[at] = c;
    f.len++;
  } else {
    memmove(f.text + at, f.text + at + 1, (size_t)(f.len - at));
    f.len--;
  }
  paint_from(f, at, f.text_colour);
}

int window_gets(char *text, int x, int y, const char *prompt, int min_width, int text_colour, int bg_colour,
                int selected) {
  int plen = (int)strlen(prompt);
  int w = 8 * plen + 40;
  if (w < min_width) w = min_width;
  if (Open_window(x, y, w, 70) == -1) return -1;

  draw_bar(x, y, x + w, y + 70, bg_colour);
  draw_box(x + 6, y + 6, x + w - 6, y + 64, 15);
  draw_box(x + 8, y + 8, x + w - 8, y + 62, 15);
  draw_bar(x + 20, y + 1, x + 22 + 8 * plen, y + 17, bg_colour);
  Print_s16(x + 20, y + 1, prompt, 64, 15);
  Shadow(x + w - 20, y + 45, x + 20, y + 20);

  int capacity = (w - 70) / 8 + 1;
  if (capacity > GETS_LIMIT) capacity = GETS_LIMIT;
  if (capacity < 0) capacity = 0;
  Field f{text, (int)strlen(text), x + 30, y + 24, text_colour, bg_colour};
  if (f.len > GETS_LIMIT) f.len = GETS_LIMIT, text[f.len] = 0;
  int cur = 0;
  paint_from(f, 0, text_colour);
  selected = selected && f.len > 0;

  for (;;) {
    int cx = f.x + 8 * cur;
    show_eng_cursor(cx, y + 27, text_colour);
    int key = get_key();
    hide_eng_cursor(cx, y + 27, bg_colour);
    if (text_key(key) == 1 && selected) {
      paint_from(f, 0, bg_colour);  // the first character typed takes the prefilled text's place
      f.len = 0;
      text[0] = 0;
      cur = 0;
    }
    if (key != KEY_ENTER && key != KEY_ESC) selected = 0;
    if (text_key(key) == 1) {
      if (cx <= x + w - 40 && f.len < capacity) field_edit(f, cur++, (char)key);
    } else if (key == KEY_BACKSPACE) {
      if (cur > 0) field_edit(f, --cur, 0);
    } else if (key == KEY_DEL) {
      if (cur < f.len) field_edit(f, cur, 0);
    } else if (key == KEY_LEFT) {
      if (cur > 0) cur--;
    } else if (key == KEY_RIGHT) {
      if (cur < f.len) cur++;
    } else if (key == KEY_HOME) {
      cur = 0;
    } else if (key == KEY_END) {
      cur = f.len;
    } else if (key == KEY_ENTER) {
      Close_window();
      return 1;
    } else if (key == KEY_ESC) {
      text[0] = 0;
      Close_window();
      return -1;
    }
  }
}

// ---- paths ----

// The current drive and directory as a directory text, e.g. C:\WORK\. A
// directory too deep even for DIR_TEXT is named by its drive alone (C:),
// which DOS reads as that drive's current directory: never another one.
char *get_path() {
  static char path[DIR_TEXT];
  char dir[DIR_TEXT - 4];  // room for "C:\", the closing '\' and NUL
  int drive = dos_get_drive();
  if (dos_get_dir(drive, dir, sizeof dir) != 0)
    snprintf(path, sizeof path, "%c:", 'A' + drive);
  else
    snprintf(path, sizeof path, "%c:\\%s%s", 'A' + drive, dir, dir[0] ? "\\" : "");
  return path;
}

static int is_sep(char c) { return c == '\\' || c == '/'; }

void split_filename(char *dir, char *name) {
  enum { NAME_PART = 8, EXT_PART = 4, DIR_PART = 65 };
  const char *p = name;
  while (*p == ' ') p++;
  char drive[3] = {0};
  if (p[0] && p[1] == ':') {
    drive[0] = p[0];
    drive[1] = ':';
    p += 2;
  } else {
    drive[0] = (char)('A' + dos_get_drive());
    drive[1] = ':';
  }
  const char *file = p;
  for (const char *q = p; *q; q++)
    if (is_sep(*q)) file = q + 1;
  char typed[DIR_PART + 1];
  int typed_len = (int)(file - p) < DIR_PART ? (int)(file - p) : DIR_PART;
  memcpy(typed, p, (size_t)typed_len);
  typed[typed_len] = 0;
  for (char *c = typed; *c; c++)
    if (*c == '/') *c = '\\';

  // The file part: its extension starts at its last dot; . and .. are names.
  char base[NAME_PART + 1], ext[EXT_PART + 1];
  int dots = !strcmp(file, ".") || !strcmp(file, "..");
  const char *dot = dots ? nullptr : strrchr(file, '.');
  int base_len = dot ? (int)(dot - file) : (int)strlen(file);
  snprintf(base, sizeof base, "%.*s", base_len, file);
  // An empty file part stays empty (isdir lists the directory), and . and ..
  // stay directory names.
  if (dot)
    snprintf(ext, sizeof ext, "%s", dot);
  else
    strcpy(ext, file[0] && !dots ? "." : "");

  // Room for the drive, the typed directory and the separators besides.
  char current[(int)DIR_TEXT - (int)DIR_PART - 8];
  int d = drive[0] >= 'a' ? drive[0] - 'a' : drive[0] - 'A';
  // A directory typed from the root needs only the drive before it, and so
  // does one below a current directory too deep to name: C:SUB\ is below
  // C:'s current directory, however deep.
  if (typed[0] == '\\' || dos_get_dir(d, current, sizeof current) != 0)
    snprintf(dir, DIR_TEXT, "%s%s", drive, typed);
  else
    snprintf(dir, DIR_TEXT, "%s\\%s%s%s", drive, current, current[0] ? "\\" : "", typed);
  snprintf(name, NAME_TEXT, "%s%s", base, ext);
}

int is_directory(const char *dir) {
  DosStat st;
  return dos_stat(dir, &st) == 0 && (st.attrib & DOS_SUBDIR);
}

// The directory's own absolute form: C:\DOC\..\ becomes C:\, so that the
// chooser's "..\" always leads to the parent.
static void tidy_dir(char *dir) {
  char full[DIR_TEXT];
  if (dos_fullpath(dir, full, sizeof full - 1) != 0) return;
  size_t n = strlen(full);
  if (full[n - 1] != '\\') strcpy(full + n, "\\");
  strcpy(dir, full);
}

int isdir(char *dir, char *name) {
  if (!is_directory(dir)) return -1;
  tidy_dir(dir);
  if (name[0] == 0) strcpy(name, "*.UC2");
  if (name[0] != '*') {
    char sub[DIR_TEXT + NAME_TEXT + 1];
    snprintf(sub, sizeof sub, "%s%s\\", dir, name);
    if (strlen(sub) < DIR_TEXT && is_directory(sub)) {
      strcpy(dir, sub);
      tidy_dir(dir);
      strcpy(name, "*.UC2");
    }
  }
  return 1;
}

// ---- directory scan ----

void host_name_shown(const char *host, char *out, size_t size) {
  TextLoss loss;
  std::vector<uint16_t> u =
      utf8_to_units((const unsigned char *)host, strlen(host), 4 * (long)size, false, loss);
  u.push_back(0);
  u.push_back(0);
  size_t n = 0;
  for (size_t i = 0; i + 2 < u.size() && n + 2 < size;) {
    int c = cluster_length(&u[i]);
    uint16_t cho = u[i], jung = c ? u[i + 1] : 0, jong = c == 3 ? u[i + 2] : 0;
    bool modern = c && cho >= 0x1100 && cho <= 0x1112 && jung >= 0x1161 && jung <= 0x1175 &&
                  (c == 2 || (jong >= 0x11A8 && jong <= 0x11C2));
    if (modern) {
      uint16_t code = johab::code_of(cho - 0x1100, jung - 0x1161, c == 3 ? jong - 0x11A7 : 0);
      out[n++] = (char)(code >> 8);
      out[n++] = (char)(code & 0xFF);
    } else {
      out[n++] = c == 0 && u[i] >= 0x20 && u[i] <= 0x7E && u[i] != '?' ? (char)u[i] : '?';
    }
    i += c ? (size_t)c : 1;
  }
  out[n] = 0;
}

FileEntry File_list[FILE_LIST_MAX];

// Adds the entries of one search whose attribute is exactly `attrib`; 0 when
// the list is full.
static int scan(const char *dir, const char *pattern, int attrib, int *count) {
  char search[DIR_TEXT + NAME_TEXT];
  snprintf(search, sizeof search, "%s%s", dir, pattern);
  DosFind f;
  for (int r = dos_findfirst(search, DOS_RDONLY | DOS_SUBDIR | DOS_ALIASES, &f); r == 0;
       r = dos_findnext(&f)) {
    if (f.attrib != attrib) continue;
    FileEntry &e = File_list[*count];
    size_t n = strnlen(f.name, sizeof e.name - 2);
    memcpy(e.name, f.name, n);
    if (attrib == ATTR_DIR) e.name[n++] = '\\';
    e.name[n] = 0;
    // "." and ".." have no host name of their own
    host_name_shown(f.host[0] ? f.host : f.name, e.shown, sizeof e.shown - 1);
    if (attrib == ATTR_DIR) strcat(e.shown, "\\");
    e.attrib = (unsigned char)attrib;
    if (++*count == FILE_LIST_MAX) {
      bios_bell();
      dos_findclose(&f);
      return 0;
    }
  }
  return 1;
}

int get_file_list(const char *dir, const char *pattern) {
  int count = 0;
  if (scan(dir, "*.*", ATTR_DIR, &count)) scan(dir, pattern, ATTR_FILE, &count);
  return count;
}
