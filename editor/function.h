// Document files and the command keys: the current document's identity, the
// .UC2 file commands with their save question, the file chooser, the change
// of directory, quitting, and the key table of the commands.
//
// A .UC2 file is the document's byte form (document_bytes, rivo.h). Saving
// never destroys the old file: the new one is written whole beside it and
// takes its place only when it is safely on the disk, the old one becoming
// NAME.BAK. Every failure shows the error box and leaves the document, the
// file and its backup as they were.
//
// A text file (editor/textfile.h) is opened and saved in place in its own
// form. F2 asks before it replaces a file the document could not hold
// whole, or one another program changed since it was opened; Alt-V asks
// before it replaces any file. A backup that is refused does not stop F2
// on a named document: it is saved, and the error box says the backup was
// not made.
//
// Results: 1 done (or yes), -1 cancelled or failed; the save question also
// answers 0 (no) and 27 (Esc).
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  DIR_TEXT = 4096,  // a directory text: C:\DOC\ and deeper, as deep as the host allows
  NAME_TEXT = 100,  // a name text, large enough for the line input's whole field
};

// File_name (rivo.h) is LETTER.UC2, or NONAME.UC2 for a document without a name.
extern char Local_path[DIR_TEXT];  // the document's directory
extern char Path[DIR_TEXT];        // the working directory, where a new document starts

// The form F2 writes the document in, as the status line shows it beside
// the name: "" for a .UC2 document, "UTF-8", "UTF-16LE" ... for text.
const char *document_form_tag();

int save();
int save_as();
int load();
int new_();
int ask_save();  // 1 yes, 0 no, 27 Esc, -1 when the dialog cannot open
int finish();    // 1 when the editor may end
int check_exist(const char *path);
void change_dir();
int hot_key(int key);  // the command of a key; 1 go on editing, -1 quit
int os_shell();        // the DOS shell; everything is repainted after it
void print_kbd();      // the keyboard layout screen

// The file prompt and the chooser.
int get_file_name(char *name);         // name: NAME_TEXT bytes
int file_list(char *dir, char *name);  // dir: DIR_TEXT, name: NAME_TEXT bytes
void print_file_list(int count);
void list_scroll_up();
void list_scroll_down();
void show_list_cursor(int x, int y, int n);
void hide_list_cursor(int x, int y, int n);

// `rivo FILE`: -1, with the reason on stderr, when FILE can have no DOS name;
// then open_start_file loads it (or names the empty document after it).
int start_file_name(const char *host_path);
void open_start_file();
void files_reset_state();  // no directory yet, no file named on the command line

// printing: the job, and the printer and margin dialogs over the settings of printer.h
int print_out();        // checks the printer and prints the document; 1
void select_printer();  // PCL or KSSM, the choice taking effect at once
void select_margin();   // the four margins, stored when the dialog is left
