// DOS drives and files on the host. Drive letters map to host directories:
// C: is the host root `/` and starts in the directory the program was started
// in; RIVO_DRIVE_A ... RIVO_DRIVE_Z map (or, for C:, remap) a letter to a host
// directory. Paths are DOS paths: an optional drive "X:", components separated
// by '\' or '/', each matched case-insensitively against the host's names,
// relative to the drive's current directory unless they begin with a
// separator; "." and ".." are resolved by name and ".." stops at the drive's
// root. No caller ever builds a host path.
//
// Results follow the C run-time library of DOS: 0 done, -1 failed, with the
// reason in `dos_error` (one of the DOS_E... codes).
#pragma once
#include <cstddef>
#include <cstdio>

// Attribute bits of a directory entry.
enum {
  DOS_RDONLY = 0x01,  // a regular file that may not be written
  DOS_HIDDEN = 0x02,  // a name beginning with '.'
  DOS_SYSTEM = 0x04,  // never set on the host
  DOS_SUBDIR = 0x10,
  DOS_ARCH = 0x20,  // every regular file
};

// Reasons for a failure, kept in dos_error.
enum {
  DOS_EDRIVE = 1,  // the letter is not mapped, or its directory is missing
  DOS_ENOPATH,     // a directory on the way does not exist
  DOS_ENOFILE,     // no such file, or no (more) entries in a search
  DOS_EEXIST,      // the name is taken already
  DOS_EACCES,      // refused: read-only, a directory, not empty, no permission
  DOS_EINVAL,      // not a DOS name: wildcards or characters DOS refuses
  DOS_EDEVICE,     // a rename from one drive to another
  DOS_ERANGE,      // the result does not fit the caller's buffer
  DOS_EIO,         // the host failed otherwise (an I/O error)
  DOS_EFULL,       // the disk is full
};
extern int dos_error;
const char *dos_strerror(int error);  // a short English text for a DOS_E... code

// Reads the drive mapping from the environment and the start directory again;
// every drive's current directory goes back to its start. The other functions
// call it themselves on first use.
void dos_init();

int dos_get_drive();              // the current drive, 0 = A:
int dos_set_drive(int drive);     // -1 when the letter is not mapped
int dos_drive_mapped(int drive);  // 1 when the letter is mapped, else 0

// The current directory of `drive` (0 = A:) without drive and without leading
// or trailing '\': "WORK\MAIN", or "" at the root. Upper case.
int dos_get_dir(int drive, char *buf, size_t size);
// Makes `path` the current directory of its drive (not the current drive).
int dos_chdir(const char *path);
int dos_mkdir(const char *path);
int dos_rmdir(const char *path);  // an empty directory
// Renames a file or directory within one drive; the new name must be free.
int dos_rename(const char *from, const char *to);
int dos_delete(const char *path);  // a file that is not read-only

struct DosStat {
  unsigned char attrib;  // DOS_SUBDIR, or DOS_ARCH with DOS_RDONLY/DOS_HIDDEN
  long size;             // bytes; 0 for a directory
};
// A device or pipe of that name is refused with DOS_EACCES, not reported missing.
int dos_stat(const char *path, DosStat *st);

// Opens a file with an fopen mode ('t' is accepted and ignored). Directories,
// and read-only files for writing, are refused as DOS refuses them.
FILE *dos_fopen(const char *path, const char *mode);

// Writes `n` bytes as the whole new content of the file `path`, replacing
// it only once they are safely on the disk (platform/hostfile.h): a failure
// leaves the old file as it was. With `backup` (null: none) and an existing
// file, the old content is kept under that name, replacing what was there,
// before the new content takes the file's name, so that the last saved
// content is always under one of the two names (a backup that cannot take
// its name leaves the older one). A read-only file, or a backup name that
// is a directory or read-only, is refused with DOS_EACCES; a full disk fails
// with DOS_EFULL.
int dos_save_file(const char *path, const void *data, size_t n, const char *backup);
// The same, but a backup that is refused (its name a directory or
// read-only, no permission) does not stop the save: the document is saved
// without it, the older backup stays as it was, and dos_backup_error holds
// the reason (0 when the backup was made or none was asked for).
int dos_save_file_backup_optional(const char *path, const void *data, size_t n, const char *backup);
extern int dos_backup_error;

// Reads a whole file of at most `size` bytes; DOS_ERANGE when it is longer.
int dos_read_file(const char *path, void *buf, size_t size, size_t *got);

// The absolute DOS form of `path`, e.g. C:\WORK\MAIN\X.UC2; the last
// component need not exist.
int dos_fullpath(const char *path, char *buf, size_t size);
// The host path `path` stands for (for handing a directory to the host's
// shell); the last component need not exist.
int dos_host_path(const char *path, char *buf, size_t size);

// The DOS path of the host path `host` (relative to the directory the
// program was started in), on the drive whose directory holds it most
// closely, e.g. /home/ann/doc/Letter.uc2 as C:\HOME\ANN\DOC\LETTER.UC2. The
// last component need not exist. DOS_EINVAL when no drive holds it or the DOS
// path would lead elsewhere (a name DOS refuses, or one that differs from a
// neighbour only in case).
int dos_from_host(const char *host, char *buf, size_t size);

// The DOS path that reaches the host path `host`, as dos_from_host, but
// every name reachable: a host name without a DOS form of its own goes by
// its alias (C:\HOME\ANN\MYLONG~1.UC2), and a last name not made yet is
// bound to its host spelling, so that saving under the DOS path makes
// "notes.uc2" or "my letter.uc2" and not NOTES.UC2.
int dos_reach_host(const char *host, char *buf, size_t size);

// The backup of the file `path` names: its host name up to the last '.',
// then .BAK ("my letter.uc2" -> "my letter.BAK"), as a DOS path in the same
// directory, bound like a new name of dos_reach_host.
int dos_backup_path(const char *path, char *buf, size_t size);

// Directory search. The last component of the pattern may hold the DOS
// wildcards '*' and '?' (matched on the 8-character name and 3-character
// extension as DOS does: "*.*" is everything, "*" only names without
// extension). Normal and read-only files are always found; directories and
// hidden entries only when their bit is in `attrib`. Only names that fit DOS
// 8.3 in ASCII are seen, in upper case, sorted by name; a directory other than
// a root begins with "." and "..". A search that runs out frees itself; one
// left early is ended with dos_findclose.
// With DOS_ALIASES in `attrib`, every entry is seen: a host name without a
// DOS form of its own (too long, a space, a character outside ASCII, the
// case twin of one that keeps the form) under its alias, e.g. MYLONG~1.UC2
// for "My long letter.uc2" (see dos_reach_host). `host` is the entry's host
// name, for showing it.
enum { DOS_ALIASES = 0x80 };
struct DosFind {
  char name[14];  // NAME.EXT, or .NAME.EXT for a hidden one
  char host[256];
  unsigned char attrib;
  long size;
  void *search;  // the entries still to come
};
int dos_findfirst(const char *pattern, int attrib, DosFind *f);
int dos_findnext(DosFind *f);
void dos_findclose(DosFind *f);

// DOS's own wildcard match of an 8.3 name against a pattern (both any case).
int dos_match(const char *pattern, const char *name);
