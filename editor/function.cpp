// Document files and the command keys: see function.h.
#include "function.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bios.h"
#include "dos.h"
#include "gwindow.h"
#include "hanja.h"
#include "hanlib.h"
#include "help.h"
#include "hgkit.h"
#include "jstr.h"
#include "kbd.h"
#include "keys.h"
#include "myutil.h"
#include "printer.h"
#include "rescue.h"
#include "select.h"
#include "rivo.h"
#include "scroll.h"
#include "shell.h"
#include "textfile.h"

char Local_path[DIR_TEXT];
char Path[DIR_TEXT];

static const char NONAME[] = "NONAME.UC2";
static const char PATTERN[] = "*.UC2";

enum { DIALOG_BG = 9, DIALOG_FRAME = 15, DIALOG_TEXT = 14 };

// A file is read whole before it replaces the document: room for the
// longest text a full document can come from (a character of four bytes is
// one unit, after a byte-order mark), and one byte more to tell a file too
// large.
enum { READ_LIMIT = 4 * MEMORY_UNITS + 5 };
static_assert(int(READ_LIMIT) >= int(DOCUMENT_BYTES_MAX));

// What the file commands keep.
static struct {
  uint8_t bytes[READ_LIMIT];          // the document as file bytes, or a file read whole
  char start_dir[DIR_TEXT];           // `rivo FILE`: the file's directory text
  char start_name[sizeof File_name];  // ... and its name
  int start_given;                    // a file was named on the command line
  // The file the document is kept in, as F2 must know it.
  FileForm form;  // what F2 writes
  long lost;      // places of the file the document could not hold: F2 asks before it replaces it
  int reshaped;   // F2 would write the file otherwise than it is, though nothing is lost: it asks too
  int tracked;    // the document was opened from the file: `hash` is its content
  uint64_t hash;  // FNV-1a of the file's bytes as loaded or last saved
} files;

static uint64_t content_hash(const void *data, size_t n) {
  const uint8_t *b = (const uint8_t *)data;
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  return h ^ n;
}

const char *document_form_tag() { return form_tag(files.form); }

// ---- messages ----

static void open_error() { error("  -  파일을 열수 없습니다.  -  "_j); }

// Why a file could not be written or read, in the error box.
static void file_error(int dos_reason, int writing) {
  if (dos_reason == DOS_EFULL)
    error("  -  디스크가 가득 찼습니다.  -  "_j);
  else if (dos_reason == DOS_ERANGE && !writing)
    error("  -  파일이 너무 큽니다.  -  "_j);
  else if (dos_reason == DOS_EIO)
    error(writing ? "  -  파일을 쓸수 없습니다.  -  "_j : "  -  파일을 읽을수 없습니다.  -  "_j);
  else
    open_error();
}

// ---- the save question ----

// The save question's window and keys over `title`; a long title widens
// the window about the same centre.
static int ask(const char *title) {
  enum { H = 70, Y0 = 120, YES_X = 217, NO_X = 347, BUTTON_Y = 150 };
  int W = 300, title_w = 8 * (int)strlen(title) + 44;
  if (title_w > W) W = title_w < 630 ? title_w : 630;
  const int X0 = 317 - W / 2;
  if (Open_window(X0 - 5, Y0 - 5, W + 10, H + 10) == -1) return -1;
  draw_bar(X0, Y0, X0 + W, Y0 + H, DIALOG_BG);
  Shadow(X0, Y0, X0 + W, Y0 + H);
  draw_box(X0 + 6, Y0 + 6, X0 + W - 6, Y0 + H - 6, DIALOG_FRAME);
  draw_box(X0 + 8, Y0 + 8, X0 + W - 8, Y0 + H - 8, DIALOG_FRAME);

  draw_bar(X0 + 20, Y0 + 1, X0 + 22 + 8 * (int)strlen(title), Y0 + 17, DIALOG_BG);
  Print_s16(X0 + 20, Y0 + 1, title, 64, DIALOG_FRAME);
  Print_s16(YES_X, BUTTON_Y, "  예  "_j, 64, DIALOG_TEXT);
  Print_s16(NO_X, BUTTON_Y, "아니요"_j, 64, DIALOG_TEXT);

  int yes = 1;
  for (;;) {
    int bx = yes ? YES_X : NO_X;
    Shadow(bx - 10, 145, bx + 60, 170);
    int key = get_key();
    UnShadow(bx - 10, 145, bx + 60, 170, DIALOG_BG);
    if (key == KEY_LEFT || key == KEY_RIGHT) {
      yes = !yes;
    } else if (key == KEY_ENTER) {
      Close_window();
      return yes ? 1 : 0;
    } else if (key == KEY_ESC) {
      Close_window();
      return KEY_ESC;
    }
  }
}

int ask_save() {
  // A name too long for the title shows its end, as on the status line.
  enum { NAME_FIT = (300 - 40) / 8 - 18 };
  char shown[NAME_FIT + 1], title[100];
  snprintf(title, sizeof title, "  %s를 저장할까요?  "_j, fit_tail(File_name, NAME_FIT, shown));
  return ask(title);
}

// A question that goes on only with yes: 1 yes, -1 no, Esc or no window.
static int ask_yes(const char *title) { return ask(title) == 1 ? 1 : -1; }

// The save question before a command discards unsaved changes: 1 to go on.
// A question that cannot be shown (no memory for its window, which the
// error box has said) stops the command as Esc does: unsaved changes are
// never dropped unasked.
static int may_discard() {
  if (Change_flag != CHANGED) return 1;
  int answer = ask_save();
  if (answer == KEY_ESC || answer == -1) return -1;
  if (answer == 1 && save() == -1) return -1;
  return 1;
}

// ---- save ----

int check_exist(const char *path) {
  FILE *f = dos_fopen(path, "r");
  if (!f) return -1;
  fclose(f);
  return 1;
}

// The backup of `path`: up to and including the last '.' of its name, then BAK.
static void backup_name(const char *path, char *out, size_t size) {
  const char *name = strrchr(path, '\\');
  const char *dot = strrchr(name ? name : path, '.');
  int keep = dot ? (int)(dot - path) + 1 : (int)strlen(path);
  snprintf(out, size, "%.*s%sBAK", keep, path, dot ? "" : ".");
}

enum { NO_BACKUP, BACKUP, BACKUP_IF_ALLOWED };

// Writes the document to `dir` + `name` in the form `form`. With BACKUP the
// old file becomes its .BAK (not for a .BAK document itself, which is
// replaced in place); with BACKUP_IF_ALLOWED a backup that is refused is
// left out, and the error box says so once the document is saved.
static int write_file(const char *dir, const char *name, int backup, const FileForm &form) {
  char full[DIR_TEXT + NAME_TEXT], bak[DIR_TEXT + NAME_TEXT + 4];
  snprintf(full, sizeof full, "%s%s", dir, name);
  if (dos_backup_path(full, bak, sizeof bak) != 0) backup_name(full, bak, sizeof bak);
  int keep =
      backup != NO_BACKUP && check_exist(full) == 1;  // dos_save_file keeps no backup that is the file itself
  std::string text;
  const void *bytes = files.bytes;
  size_t n;
  if (form.form == FORM_UC2 || form.form == FORM_BINARY) {
    n = document_bytes(files.bytes, 0);
  } else {
    text = form_bytes(Memory, (size_t)End_index + 1, form);
    bytes = text.data();
    n = text.size();
  }
  int r = backup == BACKUP_IF_ALLOWED ? dos_save_file_backup_optional(full, bytes, n, keep ? bak : nullptr)
                                      : dos_save_file(full, bytes, n, keep ? bak : nullptr);
  if (r != 0) {
    file_error(dos_error, 1);
    return -1;
  }
  files.hash = content_hash(bytes, n);
  if (keep && dos_backup_error) {
    const char *cut = strrchr(bak, '\\');
    char message[100], shown[21];
    snprintf(message, sizeof message, " 저장했지만 %s 백업은 못 만들었습니다. "_j,
             fit_tail(cut ? cut + 1 : bak, 20, shown));
    error(message);
  }
  return 1;
}

static void name_document(const char *dir, const char *name) {
  snprintf(Local_path, sizeof Local_path, "%s", dir);
  size_t n = strnlen(name, sizeof File_name - 1);  // names are made to fit
  memcpy(File_name, name, n);
  File_name[n] = 0;
  rescue_name_changed();
  print_fname();
}

static int save_named(const char *dir, const char *name, int backup, const FileForm &form) {
  if (write_file(dir, name, backup, form) == -1) return -1;
  files.form = form;
  files.lost = 0;  // the file now holds what the document holds
  files.reshaped = 0;
  name_document(dir, name);
  Change_flag = UNCHANGED;
  return 1;
}

// Before F2 replaces the document's own file: a file the document could
// not hold whole, or one another program changed since it was opened,
// is replaced only when the user says yes.
static int may_replace_source(const char *dir, const char *name) {
  char full[DIR_TEXT + NAME_TEXT];
  snprintf(full, sizeof full, "%s%s", dir, name);
  if (files.lost > 0) {
    char title[100];
    snprintf(title, sizeof title, "  담지 못한 글자 %ld곳이 없어집니다. 저장할까요?  "_j, files.lost);
    if (ask_yes(title) == -1) return -1;
  } else if (files.reshaped && ask_yes("  파일과 다른 모양으로 씁니다. 저장할까요?  "_j) == -1) {
    return -1;
  }
  if (!files.tracked) return 1;
  size_t got = 0;
  int read = dos_read_file(full, files.bytes, sizeof files.bytes, &got);
  if (read != 0 && dos_error == DOS_ENOFILE) return 1;  // gone: nothing to keep
  if (read == 0 && content_hash(files.bytes, got) == files.hash) return 1;
  return ask_yes("  다른 프로그램이 파일을 바꾸었습니다. 덮어쓸까요?  "_j);
}

int save() {
  char dir[DIR_TEXT], name[NAME_TEXT];
  snprintf(dir, sizeof dir, "%s", Local_path);
  snprintf(name, sizeof name, "%s", File_name);
  if (!strcmp(File_name, NONAME)) {
    if (get_file_name(name) == -1) return -1;
    split_filename(dir, name);
    // A new document takes the form its name asks for.
    bool text = files.form.form != FORM_UC2 && files.form.form != FORM_BINARY;
    return save_named(dir, name, BACKUP, text ? files.form : new_file_form(name));
  }
  if (may_replace_source(dir, name) == -1) return -1;
  return save_named(dir, name, BACKUP_IF_ALLOWED, files.form);
}

int save_as() {
  char dir[DIR_TEXT], name[NAME_TEXT];
  if (get_file_name(name) == -1) return -1;
  split_filename(dir, name);
  char full[DIR_TEXT + NAME_TEXT];
  snprintf(full, sizeof full, "%s%s", dir, name);
  DosStat st;
  if (dos_stat(full, &st) == 0 && !(st.attrib & DOS_SUBDIR)) {
    enum { NAME_FIT = 24 };
    char shown[NAME_FIT + 1], title[100];
    snprintf(title, sizeof title, "  %s 파일이 있습니다. 바꿀까요?  "_j, fit_tail(name, NAME_FIT, shown));
    if (ask_yes(title) == -1) return -1;
  }
  return save_named(dir, name, NO_BACKUP, files.form.form == FORM_BINARY ? FileForm() : files.form);
}

// ---- load ----

// `units` as the document, through the one reader of the document's bytes.
static int load_units(const std::vector<uint16_t> &units) {
  std::vector<uint8_t> bytes(2 * units.size());
  for (size_t i = 0; i < units.size(); i++)
    bytes[2 * i] = (uint8_t)(units[i] >> 8), bytes[2 * i + 1] = (uint8_t)units[i];
  return load_bytes(bytes.data(), bytes.size());
}

// Reads dir + name whole; the document is replaced only when the file fits.
// A text file becomes the document by utfuni's rules; what it held that
// the document cannot is reported now, and F2 asks before it is lost. A
// file that is neither is shown as units in an unnamed document, so that
// only a save under a name the user gives writes anything.
static int read_document(const char *dir, const char *name) {
  char full[DIR_TEXT + NAME_TEXT];
  snprintf(full, sizeof full, "%s%s", dir, name);
  size_t got = 0;
  if (dos_read_file(full, files.bytes, READ_LIMIT, &got) != 0) {
    file_error(dos_error, 0);
    return -1;
  }
  FileForm form = file_form(files.bytes, got, name);
  TextLoss loss;
  std::vector<uint16_t> units;
  int fits;
  if (form.form == FORM_UTF8 || form.form == FORM_UTF16LE || form.form == FORM_UTF16BE) {
    units = text_units(files.bytes, got, form, MEMORY_UNITS, loss);
    fits = !loss.full && load_units(units) == 1;
  } else {
    fits = load_bytes(files.bytes, got) == 1;
  }
  if (!fits) {
    file_error(DOS_ERANGE, 0);
    return -1;
  }
  print_screen(TEXT_TOP);
  files.form = form;
  files.lost = loss.count;
  files.reshaped = !file_kept_as_is(files.bytes, got, form, name, units);
  files.tracked = 1;
  files.hash = content_hash(files.bytes, got);
  if (form.form == FORM_BINARY) {
    files.tracked = 0;
    name_document(dir, NONAME);
    error(" 문서도 글 파일도 아닙니다. 다른 이름으로만 저장합니다. "_j);
    return 1;
  }
  name_document(dir, name);
  if (loss.count) {
    char text[100];
    snprintf(text, sizeof text, " 못 담은 글자 %ld곳이 ?로: 첫째는 %ld줄 %ld칸 "_j, loss.count, loss.line,
             loss.column);
    error(text);
  }
  return 1;
}

int load() {
  char dir[DIR_TEXT], name[NAME_TEXT];
  if (get_file_name(name) == -1) return -1;
  split_filename(dir, name);
  if (isdir(dir, name) == -1) {
    error(" 경로명에 잘못되었습니다. "_j);
    return -1;
  }
  if (name[0] == '*' && file_list(dir, name) == -1) return -1;
  if (may_discard() == -1) return -1;
  return read_document(dir, name);
}

// A document not opened from a file: F2 has nothing to compare with.
static void no_source(const char *name) {
  files.form = new_file_form(name);
  files.lost = 0;
  files.reshaped = 0;
  files.tracked = 0;
  files.hash = 0;
}

int new_() {
  if (may_discard() == -1) return -1;
  init_pointer();
  no_source(NONAME);
  snprintf(Path, sizeof Path, "%s", get_path());
  name_document(Path, NONAME);
  print_mode();
  print_screen(TEXT_TOP);
  return 1;
}

int finish() { return may_discard(); }

// ---- `rivo FILE` ----

void files_reset_state() {
  Local_path[0] = Path[0] = 0;
  files.start_dir[0] = files.start_name[0] = 0;
  files.start_given = 0;
  no_source(NONAME);
}

int start_file_name(const char *host_path) {
  char dos[DIR_TEXT + sizeof File_name];
  if (dos_reach_host(host_path, dos, sizeof dos) != 0) {
    fprintf(stderr, "rivo: %s: %s\n", host_path,
            dos_error == DOS_ERANGE ? "the path is too long"
            : dos_error == DOS_ENOFILE || dos_error == DOS_ENOPATH
                ? "the directory does not exist"
                : "not a path rivo can reach by a DOS name");
    return -1;
  }
  const char *cut = strrchr(dos, '\\') + 1;
  if (!*cut || is_directory(dos)) {
    fprintf(stderr, "rivo: %s: is a directory\n", host_path);
    return -1;
  }
  if ((size_t)(cut - dos) >= sizeof files.start_dir || strlen(cut) >= sizeof files.start_name) {
    fprintf(stderr, "rivo: %s: the path is too long\n", host_path);
    return -1;
  }
  snprintf(files.start_dir, sizeof files.start_dir, "%.*s", (int)(cut - dos), dos);
  snprintf(files.start_name, sizeof files.start_name, "%s", cut);
  DosStat st;
  if (dos_stat(files.start_dir, &st) != 0) {
    fprintf(stderr, "rivo: %s: the directory does not exist\n", host_path);
    return -1;
  }
  files.start_given = 1;
  return 1;
}

// An existing file is loaded; a missing one names the empty document, which
// its first save creates. A file that cannot be loaded leaves the document
// unnamed, so no save can overwrite it unasked.
void open_start_file() {
  if (!files.start_given) return;
  char full[DIR_TEXT + sizeof File_name];
  snprintf(full, sizeof full, "%s%s", files.start_dir, files.start_name);
  DosStat st;
  if (dos_stat(full, &st) == 0)
    read_document(files.start_dir, files.start_name);
  else if (dos_error == DOS_ENOFILE) {
    no_source(files.start_name);
    name_document(files.start_dir, files.start_name);
  } else
    open_error();
}

// ---- the file prompt and the chooser ----

enum {
  LIST_X = 173,
  LIST_TOP = 165,
  LIST_ROW = 18,
  LIST_ROWS = 9,
  LIST_BOTTOM = LIST_TOP + LIST_ROW * (LIST_ROWS - 1),
};

// Typed names and paths are DOS's: upper case.
static void upper_case(char *text) {
  for (char *c = text; *c; c++)
    if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
}

int get_file_name(char *name) {
  char text[NAME_TEXT];
  strcpy(text, PATTERN);
  if (window_gets(text, 100, 100, " 화일 이름을 입력하세요. "_j, 400, DIALOG_FRAME, DIALOG_BG, 1) == -1)
    return -1;
  upper_case(text);
  strcpy(name, text);
  return 1;
}

void show_list_cursor(int x, int y, int n) { draw_box(x - 2, y - 1, x + 8 * n + 5, y + 17, DIALOG_FRAME); }
void hide_list_cursor(int x, int y, int n) { draw_box(x - 2, y - 1, x + 8 * n + 5, y + 17, DIALOG_BG); }

void print_file_list(int count) {
  for (int k = 0; k < count && k < LIST_ROWS; k++)
    Print_s16(LIST_X, LIST_TOP + LIST_ROW * k, File_list[k].shown, 64, DIALOG_FRAME);
}

void list_scroll_up() {
  hgEnableScrUp(hgVScrUp);
  hgScrUp(LIST_X, LIST_TOP, 432, 332, LIST_ROW, DIALOG_BG);
}

void list_scroll_down() {
  hgEnableScrDown(hgVScrDown);
  hgScrDown(LIST_X, LIST_TOP, 432, 329, LIST_ROW, DIALOG_BG);
}

// The header shows the directory and pattern; a long one shows its end.
static void print_list_header(const char *dir, const char *name) {
  enum { FIT = (430 - 175) / 8 };
  char text[DIR_TEXT + NAME_TEXT];
  char shown[FIT + 1];
  snprintf(text, sizeof text, "%s%s", dir, name);
  draw_bar(170, 141, 430, 157, DIALOG_BG);
  Print_s16(175, 141, fit_tail(text, FIT, shown), 64, DIALOG_FRAME);
}

// The parent of a directory text: C:\DOC\LETTERS\ becomes C:\DOC\; a root stays.
static void parent_dir(char *dir) {
  int i = (int)strlen(dir) - 2;
  while (i >= 0 && dir[i] != '\\') i--;
  if (i >= 0) dir[i + 1] = 0;
}

int file_list(char *dir, char *name) {
  int count = get_file_list(dir, name);
  open_file_list_window();
  print_file_list(count);
  print_list_header(dir, name);
  int s = 0, y = LIST_TOP;
  for (;;) {
    int len = count ? (int)strlen(File_list[s].shown) : 0;
    show_list_cursor(LIST_X, y, len);
    int key = get_key();
    hide_list_cursor(LIST_X, y, len);
    if (key == KEY_UP && s > 0) {
      s--;
      if (y - LIST_ROW < LIST_TOP) {
        list_scroll_down();
        Print_s16(LIST_X, y, File_list[s].shown, 64, DIALOG_FRAME);
      } else {
        y -= LIST_ROW;
      }
    } else if (key == KEY_DOWN && s < count - 1) {
      s++;
      if (y + LIST_ROW > LIST_BOTTOM) {
        list_scroll_up();
        Print_s16(LIST_X, y, File_list[s].shown, 64, DIALOG_FRAME);
      } else {
        y += LIST_ROW;
      }
    } else if (key == KEY_ESC) {
      close_file_list_window();
      return -1;
    } else if (key == KEY_ENTER && count > 0) {
      const FileEntry &e = File_list[s];
      if (e.attrib != ATTR_DIR) {
        strcpy(name, e.name);
        close_file_list_window();
        return 1;
      }
      if (!strcmp(e.name, ".\\")) {
        s = 0, y = LIST_TOP;
        continue;
      }
      if (!strcmp(e.name, "..\\")) {
        parent_dir(dir);
      } else if (strlen(dir) + strlen(e.name) < DIR_TEXT) {
        strcat(dir, e.name);
      } else {
        continue;  // deeper than a directory text can say
      }
      print_list_header(dir, name);
      draw_bar(LIST_X, LIST_TOP, 432, 329, DIALOG_BG);
      count = get_file_list(dir, name);
      print_file_list(count);
      s = 0, y = LIST_TOP;
    }
  }
}

// ---- change of directory ----

void change_dir() {
  char text[DIR_TEXT];
  // A working directory longer than the field starts the field empty.
  snprintf(text, sizeof text, "%s", strlen(Path) <= 42 ? Path : "");
  if (window_gets(text, 100, 100, " 경로를 입력하세요. "_j, 400, DIALOG_FRAME, DIALOG_BG, 1) == -1) return;
  upper_case(text);
  const char *p = text;
  while (*p == ' ') p++;
  if (p[0] && p[1] == ':') dos_set_drive(p[0] - 'A');
  int end = (int)strlen(text);
  while (end > 0 && text[end - 1] == ' ') end--;
  if (end >= 2 && text[end - 1] == '\\' && text[end - 2] != ':') text[end - 1] = 0;
  if (dos_chdir(p) != 0) {
    error("경로가 발견되지 않습니다."_j);
    return;
  }
  snprintf(Path, sizeof Path, "%s", get_path());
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
  print_screen(TEXT_TOP);
  if (ran == SHELL_NO_TERMINAL) error(" 터미널 프로그램을 찾을 수 없습니다. "_j);
  return 1;
}

void print_kbd() {
  draw_kbd();
  print_screen(TEXT_TOP);
}

// ---- the command keys ----

int hot_key(int key) {
  switch (key) {
    // the file commands
    case KEY_ALT_O:
    case KEY_F3: load(); break;
    case KEY_ALT_S:
    case KEY_F2: save(); break;
    case KEY_ALT_V: save_as(); break;
    case KEY_ALT_N: new_(); break;
    case KEY_ALT_X: return finish() == 1 ? -1 : 1;

    // printing
    case KEY_ALT_P: print_out(); break;
    case KEY_CTRL_P: select_printer(); break;

    case KEY_F9:
    case KEY_HANJA: hanja_convert(); break;
    case KEY_F1: help(); break;
    case KEY_ALT_F1: print_kbd(); break;
    case KEY_ALT_F10: os_shell(); break;
    default: edit_command(key); break;  // the editing commands of select.h
  }
  return 1;
}

// ---- printing ----

int print_out() {
  if (set_printer() == 1) print_prn();
  return 1;
}

enum {
  DIALOG_X = 200,
  DIALOG_Y = 100,
  DIALOG_W = 200,
  DIALOG_ROW_X = 220,
  DIALOG_ROW_Y = 130,
  DIALOG_ROW_STEP = 25,
  DIALOG_HIGHLIGHT = 20,
  MARK_X = 328,
  VALUE_X = 350,
};

static const char *const printer_names[2] = {" PCL  프린터 "_j, " KSSM 프린터 "_j};
static const char *const selected_mark = "*선택*"_j;
// In row order: top, bottom, left, right.
static const char *const margin_labels[4] = {"위     여백 "_j, "아래   여백 "_j, "왼쪽   여백 "_j,
                                             "오른쪽 여백 "_j};

static int row_y(int row) { return DIALOG_ROW_Y + DIALOG_ROW_STEP * row; }

// The window, its frames and title; `h` is the window's height.
static void open_dialog(int h, const char *title) {
  Open_window(DIALOG_X, DIALOG_Y, DIALOG_W, h);  // it draws even without a saved background
  draw_bar(DIALOG_X, DIALOG_Y, DIALOG_X + DIALOG_W, DIALOG_Y + h, DIALOG_BG);
  draw_box(DIALOG_X + 6, DIALOG_Y + 6, DIALOG_X + DIALOG_W - 6, DIALOG_Y + h - 6, DIALOG_TEXT);
  draw_box(DIALOG_X + 8, DIALOG_Y + 8, DIALOG_X + DIALOG_W - 8, DIALOG_Y + h - 8, DIALOG_TEXT);
  draw_bar(DIALOG_ROW_X, DIALOG_Y + 1, 340, DIALOG_Y + 17, DIALOG_BG);
  Print_s16(DIALOG_ROW_X, DIALOG_Y + 1, title, 64, DIALOG_TEXT);
}

// Moves the highlighted row for the arrows, without wrapping; the key when
// it is another one, else 0.
static int choose_row(int *row, int rows) {
  show_list_cursor(DIALOG_ROW_X - 2, row_y(*row) - 1, DIALOG_HIGHLIGHT);
  int key = get_key();
  hide_list_cursor(DIALOG_ROW_X - 2, row_y(*row) - 1, DIALOG_HIGHLIGHT);
  if (key == KEY_UP) {
    if (*row > 0) --*row;
    return 0;
  }
  if (key == KEY_DOWN) {
    if (*row < rows - 1) ++*row;
    return 0;
  }
  return key;
}

void select_printer() {
  open_dialog(95, "  프린터 종류   "_j);
  for (int k = 0; k < 2; k++) Print_s16(DIALOG_ROW_X, row_y(k), printer_names[k], 64, DIALOG_TEXT);
  Print_s16(MARK_X, row_y(printer_kind), selected_mark, 64, DIALOG_TEXT);
  int row = printer_kind;
  for (;;) {
    int key = choose_row(&row, 2);
    if (key == KEY_ENTER) {
      Print_s16(MARK_X, row_y(printer_kind), selected_mark, 64, DIALOG_BG);
      Print_s16(MARK_X, row_y(row), selected_mark, 64, DIALOG_TEXT);
      printer_kind = (int16_t)row;
    } else if (key == KEY_ESC) {
      Close_window();
      return;
    }
  }
}

// The leading decimal number of a typed text (blanks and a sign before it),
// 0 when there is none, kept to its low 16 bits.
static int16_t margin_value(const char *text) {
  while (*text == ' ' || *text == '\t') text++;
  int sign = *text == '-' ? -1 : 1;
  if (*text == '-' || *text == '+') text++;
  uint32_t v = 0;
  for (; *text >= '0' && *text <= '9'; text++) v = v * 10 + (uint32_t)(*text - '0');  // wraps mod 2^32
  return (int16_t)(uint16_t)(sign < 0 ? 0u - v : v);
}

void select_margin() {
  open_dialog(150, "  프린트 여백  "_j);
  int16_t *const margins[4] = {&Top_margin, &Bottom_margin, &Left_margin, &Right_margin};
  int16_t value[4];
  char text[10];
  for (int k = 0; k < 4; k++) {
    value[k] = *margins[k];
    Print_s16(DIALOG_ROW_X, row_y(k), margin_labels[k], 64, DIALOG_TEXT);
    snprintf(text, sizeof text, "%d", value[k]);
    Print_s16(VALUE_X, row_y(k), text, 64, DIALOG_TEXT);
  }
  int row = 0;
  for (;;) {
    int key = choose_row(&row, 4);
    if (key == KEY_ENTER) {
      snprintf(text, sizeof text, "%d", value[row]);
      Print_s16(VALUE_X, row_y(row), text, 64, DIALOG_BG);
      if (window_gets(text, DIALOG_ROW_X - 2, row_y(row) - 1, margin_labels[row], 0, DIALOG_TEXT, DIALOG_BG,
                      0) == 1)
        value[row] = margin_value(text);
      snprintf(text, sizeof text, "%d", value[row]);
      Print_s16(VALUE_X, row_y(row), text, 64, DIALOG_TEXT);
    } else if (key == KEY_ESC) {
      Close_window();
      for (int k = 0; k < 4; k++) *margins[k] = value[k];
      return;
    }
  }
}
