// DOS drives and files on the host: see dos.h for the rules.
#include "dos.h"

#include "hostfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int dos_error;

namespace {

struct Drive {
  bool mapped;
  std::string root;              // host directory without trailing '/'; "" for '/'
  std::vector<std::string> cwd;  // host names of the current directory's components
};

Drive drives[26];
int current_drive = 2;
bool initialised = false;
// Host names given to DOS names not made yet (`rivo notes.uc2`, a backup of
// "my letter.uc2"): host directory + '/' + DOS name -> the name to make.
std::map<std::string, std::string> bound;

using Names = std::vector<std::string>;

int fail(int error) {
  dos_error = error;
  return -1;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string upper(std::string s) {
  for (char &c : s) c = upper(c);
  return s;
}

bool same_nocase(const std::string &a, const std::string &b) {
  return a.size() == b.size() && upper(a) == upper(b);
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

// Characters DOS accepts in a file name: no control characters, none of its
// separators and wildcards. Bytes above 0x7F pass, as in DOS, so that a start
// directory with such names still resolves; listings show ASCII names only.
bool dos_char(unsigned char c) { return c >= 0x20 && c != 0x7F && !std::strchr("\"*+,/:;<=>?[\\]|", c); }

int from_errno(int e) {
  switch (e) {
    case ENOENT: return fail(DOS_ENOFILE);
    case ENOTDIR: return fail(DOS_ENOPATH);
    case EEXIST: return fail(DOS_EEXIST);
    case ENOTEMPTY:
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case EINVAL: return fail(DOS_EACCES);
    case ENAMETOOLONG: return fail(DOS_EINVAL);
    case EXDEV: return fail(DOS_EDEVICE);
    case ENOSPC:
    case EDQUOT: return fail(DOS_EFULL);
    case EFBIG: return fail(DOS_ERANGE);
    default: return fail(DOS_EIO);
  }
}

std::string host_join(const std::string &root, const Names &names) {
  std::string path = root;
  for (const std::string &n : names) path += "/" + n;
  return path.empty() ? "/" : path;
}

// Splits a real host path into its components.
Names host_components(const char *path) {
  Names out;
  std::string part;
  for (const char *p = path;; p++) {
    if (*p == '/' || *p == 0) {
      if (!part.empty()) out.push_back(part);
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  return out;
}

// The start directory as components below `root`, or none when it lies outside.
Names start_dir_below(const std::string &root) {
  char *cwd = host_call([] { return getcwd(nullptr, 0); });
  char *real_root = host_call([&] { return realpath(root.empty() ? "/" : root.c_str(), nullptr); });
  Names out;
  if (cwd && real_root) {
    Names c = host_components(cwd), r = host_components(real_root);
    if (c.size() >= r.size() && std::equal(r.begin(), r.end(), c.begin()))
      out.assign(c.begin() + long(r.size()), c.end());
  }
  free(cwd);
  free(real_root);
  return out;
}

void init_once() {
  if (!initialised) dos_init();
}

bool host_dir(const std::string &path) {
  struct stat st;
  return host_call([&] { return stat(path.c_str(), &st); }) == 0 && S_ISDIR(st.st_mode);
}

// The host name in directory `dir` that the DOS name `name` (upper case)
// stands for: the name itself when it exists, else the first, by byte order,
// of the names that equal it but for case. Empty when there is none.
std::string find_host_name(const std::string &dir, const std::string &name) {
  struct stat st;
  std::string own = (dir == "/" ? "" : dir) + "/" + name;
  if (host_call([&] { return lstat(own.c_str(), &st); }) == 0) return name;
  std::string found;
  if (DIR *d = host_call([&] { return opendir(dir.c_str()); })) {
    while (struct dirent *e = readdir(d)) {
      std::string n = e->d_name;
      if (same_nocase(n, name) && (found.empty() || n < found)) found = n;
    }
    closedir(d);
  }
  return found;
}

std::string alias_host(const std::string &dir, const std::string &name);

// One DOS path, resolved to host names.
struct Resolved {
  int drive;
  Names names;       // host names of all components, the last maybe new
  bool exists;       // the last component exists
  std::string host;  // the host path
  struct stat st;    // its status when it exists
};

enum { MUST_EXIST, MAY_BE_NEW };

// A typed component as DOS reads it: trailing blanks and dots do not count.
// Returns false for a name DOS refuses.
bool clean_component(std::string &c) {
  while (!c.empty() && c.back() == ' ') c.pop_back();
  if (c == "." || c == "..") return true;
  if (!c.empty() && c.find_first_not_of('.') == std::string::npos) return false;
  while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
  for (char ch : c)
    if (!dos_char((unsigned char)ch)) return false;
  c = upper(c);
  return true;
}

int resolve(const char *path, Resolved &r, int how) {
  init_once();
  if (!path) return fail(DOS_EINVAL);
  const char *p = path;
  r.drive = current_drive;
  if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') {
    r.drive = upper(p[0]) - 'A';
    p += 2;
  }
  const Drive &drive = drives[r.drive];
  if (!drive.mapped || !host_dir(host_join(drive.root, {}))) return fail(DOS_EDRIVE);

  // Names first, as DOS does: "." and ".." go by name and stop at the root.
  Names names;
  std::vector<bool> typed;
  if (!is_sep(*p)) {
    names = drive.cwd;
    typed.assign(names.size(), false);
  }
  size_t length = std::strlen(p);
  bool dir_wanted = length > 0 && is_sep(p[length - 1]);
  std::string part;
  for (;; p++) {
    if (is_sep(*p) || *p == 0) {
      if (!clean_component(part)) return fail(DOS_EINVAL);
      if (part == "..") {
        if (!names.empty()) names.pop_back(), typed.pop_back();
      } else if (!part.empty() && part != ".") {
        names.push_back(part);
        typed.push_back(true);
      }
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  if (names.empty()) dir_wanted = true;

  // Then each name to the host's spelling, directory by directory.
  std::string dir = host_join(drive.root, {});
  r.exists = true;
  for (size_t i = 0; i < names.size(); i++) {
    bool last = i + 1 == names.size();
    if (typed[i]) {
      std::string host = find_host_name(dir, names[i]);
      if (host.empty() && names[i].find('~') != std::string::npos) host = alias_host(dir, names[i]);
      auto b = last && host.empty() ? bound.find((dir == "/" ? "" : dir) + "/" + names[i]) : bound.end();
      if (b != bound.end()) {
        if (how == MUST_EXIST) return fail(DOS_ENOFILE);
        names[i] = b->second;  // a name given at start, not made yet
        r.exists = false;
      } else if (host.empty()) {
        if (!last) return fail(DOS_ENOPATH);
        if (how == MUST_EXIST) return fail(DOS_ENOFILE);
        r.exists = false;
      } else {
        names[i] = host;
      }
    }
    dir = (dir == "/" ? "" : dir) + "/" + names[i];
    if (!last && !host_dir(dir)) return fail(DOS_ENOPATH);
  }
  r.names = names;
  r.host = dir;
  if (r.exists && host_call([&] { return stat(dir.c_str(), &r.st); }) != 0) {
    if (!names.empty() && how == MAY_BE_NEW && errno == ENOENT) {
      r.exists = false;  // a dangling link counts as free
    } else {
      return from_errno(errno);
    }
  }
  if (dir_wanted && (!r.exists || !S_ISDIR(r.st.st_mode))) return fail(DOS_ENOPATH);
  return 0;
}

// The attribute byte of an existing entry, or -1 for what DOS has no name for
// (devices, sockets, pipes).
int attrib_of(const std::string &name, const std::string &host, const struct stat &st) {
  int a = name.size() > 1 && name[0] == '.' && name != ".." ? DOS_HIDDEN : 0;
  if (S_ISDIR(st.st_mode)) return a | DOS_SUBDIR;
  if (!S_ISREG(st.st_mode)) return -1;
  a |= DOS_ARCH;
  // No write bit is the host's form of the read-only attribute; a file the
  // user may not write is read-only to this user as well.
  if ((st.st_mode & 0222) == 0 || host_call([&] { return access(host.c_str(), W_OK); }) != 0) a |= DOS_RDONLY;
  return a;
}

int copy_out(const std::string &s, char *buf, size_t size) {
  if (!buf || s.size() + 1 > size) return fail(DOS_ERANGE);
  std::memcpy(buf, s.c_str(), s.size() + 1);
  return 0;
}

std::string dos_dir_text(const Names &names) {
  std::string s;
  for (const std::string &n : names) s += (s.empty() ? "" : "\\") + upper(n);
  return s;
}

// The 11-character form DOS matches on: name and extension, blank-padded,
// '*' turned into '?' up to the end of its field.
std::string fcb_form(const std::string &s) {
  std::string out(11, ' ');
  size_t dot = s == "." || s == ".." ? std::string::npos : s.find('.', s[0] == '.' ? 1 : 0);
  std::string fields[2] = {s.substr(0, dot), dot == std::string::npos ? "" : s.substr(dot + 1)};
  size_t start[2] = {0, 8}, width[2] = {8, 3};
  for (int f = 0; f < 2; f++) {
    for (size_t i = 0; i < width[f] && i < fields[f].size(); i++) {
      if (fields[f][i] == '*') {
        std::fill(out.begin() + long(start[f] + i), out.begin() + long(start[f] + width[f]), '?');
        break;
      }
      out[start[f] + i] = upper(fields[f][i]);
    }
  }
  return out;
}

// The DOS name of a host name, or "" when it does not fit 8.3 in ASCII.
std::string dos_name(const std::string &host) {
  std::string s = host[0] == '.' ? host.substr(1) : host;
  size_t dot = s.find('.');
  std::string base = s.substr(0, dot), ext = dot == std::string::npos ? "" : s.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return "";
  if (dot != std::string::npos && ext.empty()) return "";
  for (char c : base + ext)
    if (c == ' ' || c == '.' || (unsigned char)c > 0x7E || !dos_char((unsigned char)c)) return "";
  return upper(host);
}

// Aliases, as DOS programs met them on long-name file systems: every host
// name without a DOS form of its own (too long, a space, a character
// outside ASCII, a case twin of a name that keeps the form) is reached by
// BASE~N.EXT, BASE the first letters DOS takes from the name (or four hex
// digits of it when none are left), EXT the first three of its extension.
// The names of a directory take their forms in byte order, so an alias
// stays the same while the directory's names do.
std::string alias_of(const std::string &host, int n) {
  bool hidden = host.size() > 1 && host[0] == '.';
  std::string s = hidden ? host.substr(1) : host;
  size_t dot = s.rfind('.');
  if (dot == 0) dot = std::string::npos;
  auto clean = [](const std::string &t, size_t most) {
    std::string out;
    for (char c : t)
      if ((unsigned char)c < 0x7F && c != ' ' && c != '.' && c != '~' && dos_char((unsigned char)c) &&
          out.size() < most)
        out += upper(c);
    return out;
  };
  std::string suffix = "~" + std::to_string(n);
  std::string base = clean(s.substr(0, dot), 8 - suffix.size());
  if (base.empty()) {
    unsigned h = 0;
    for (unsigned char c : host) h = h * 31 + c;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", h & 0xFFFF);
    base = std::string(hex).substr(0, 8 - suffix.size());
  }
  std::string ext = dot == std::string::npos ? "" : clean(s.substr(dot + 1), 3);
  return (hidden ? "." : "") + base + suffix + (ext.empty() ? "" : "." + ext);
}

struct Named {
  std::string dos, host;
};

// The DOS name of every entry of host directory `dir` (and of `extra`, a
// name not made yet, as if it were there), sorted by host name.
std::vector<Named> dos_names_of(const std::string &dir, const std::string &extra = "") {
  std::vector<std::string> hosts;
  if (DIR *d = opendir(dir.c_str())) {
    while (struct dirent *e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") hosts.push_back(n);
    }
    closedir(d);
  }
  if (!extra.empty() && std::find(hosts.begin(), hosts.end(), extra) == hosts.end()) hosts.push_back(extra);
  std::sort(hosts.begin(), hosts.end());
  // Own forms first; of twins, the one a path opens keeps it (find_host_name).
  std::map<std::string, std::string> claimed;
  for (const std::string &h : hosts) {
    std::string d = dos_name(h);
    if (d.empty()) continue;
    auto it = claimed.find(d);
    if (it == claimed.end() || h == d) claimed[d] = h;
  }
  std::vector<Named> out;
  std::set<std::string> taken;
  for (const auto &[d, h] : claimed) taken.insert(d);
  for (const std::string &h : hosts) {
    std::string d = dos_name(h);
    if (!d.empty() && claimed[d] == h) {
      out.push_back({d, h});
      continue;
    }
    for (int n = 1;; n++) {
      std::string a = alias_of(h, n);
      if (taken.insert(a).second) {
        out.push_back({a, h});
        break;
      }
    }
  }
  return out;
}

std::string alias_host(const std::string &dir, const std::string &name) {
  for (const Named &n : dos_names_of(dir))
    if (n.dos == name) return n.host;
  return "";
}

struct Entry {
  std::string name;
  unsigned char attrib;
  long size;
  std::string host;
};
using Search = std::vector<Entry>;  // kept in reverse: the next entry is at the back

int next_entry(DosFind *f) {
  Search *s = static_cast<Search *>(f->search);
  if (!s || s->empty()) {
    delete s;
    f->search = nullptr;
    return fail(DOS_ENOFILE);
  }
  const Entry &e = s->back();
  std::memcpy(f->name, e.name.c_str(), e.name.size() + 1);
  f->attrib = e.attrib;
  f->size = e.size;
  std::snprintf(f->host, sizeof f->host, "%s", e.host.c_str());
  s->pop_back();
  return 0;
}

}  // namespace

void dos_init() {
  initialised = true;
  bound.clear();
  current_drive = 2;
  for (int i = 0; i < 26; i++) {
    Drive &d = drives[i];
    char var[] = "RIVO_DRIVE_?";
    var[11] = char('A' + i);
    const char *value = std::getenv(var);
    d.mapped = (value && *value) || i == 2;
    d.root.clear();
    d.cwd.clear();
    if (!d.mapped) continue;
    std::string root = value && *value ? value : "/";
    if (root[0] != '/') {
      char *cwd = host_call([] { return getcwd(nullptr, 0); });
      root = std::string(cwd ? cwd : "") + "/" + root;
      free(cwd);
    }
    while (!root.empty() && root.back() == '/') root.pop_back();
    d.root = root;
    d.cwd = start_dir_below(root);
  }
}

const char *dos_strerror(int error) {
  switch (error) {
    case DOS_EDRIVE: return "drive not ready or invalid";
    case DOS_ENOPATH: return "path not found";
    case DOS_ENOFILE: return "file not found";
    case DOS_EEXIST: return "file exists";
    case DOS_EACCES: return "access denied";
    case DOS_EINVAL: return "invalid name";
    case DOS_EDEVICE: return "not the same drive";
    case DOS_ERANGE: return "name too long";
    case DOS_EIO: return "device error";
    case DOS_EFULL: return "disk full";
    default: return "no error";
  }
}

int dos_get_drive() {
  init_once();
  return current_drive;
}

int dos_drive_mapped(int drive) {
  init_once();
  return drive >= 0 && drive < 26 && drives[drive].mapped ? 1 : 0;
}

int dos_set_drive(int drive) {
  if (!dos_drive_mapped(drive)) return fail(DOS_EDRIVE);
  current_drive = drive;
  return 0;
}

int dos_get_dir(int drive, char *buf, size_t size) {
  if (!dos_drive_mapped(drive)) return fail(DOS_EDRIVE);
  return copy_out(dos_dir_text(drives[drive].cwd), buf, size);
}

int dos_chdir(const char *path) {
  Resolved r;
  if (resolve(path, r, MUST_EXIST) != 0) return dos_error == DOS_ENOFILE ? fail(DOS_ENOPATH) : -1;
  if (!S_ISDIR(r.st.st_mode)) return fail(DOS_ENOPATH);
  drives[r.drive].cwd = r.names;
  return 0;
}

int dos_mkdir(const char *path) {
  Resolved r;
  if (resolve(path, r, MAY_BE_NEW) != 0) return -1;
  if (r.exists) return fail(r.names.empty() ? DOS_EACCES : DOS_EEXIST);
  return host_call([&] { return mkdir(r.host.c_str(), 0777); }) == 0 ? 0 : from_errno(errno);
}

int dos_rmdir(const char *path) {
  Resolved r;
  if (resolve(path, r, MUST_EXIST) != 0) return dos_error == DOS_ENOFILE ? fail(DOS_ENOPATH) : -1;
  if (!S_ISDIR(r.st.st_mode) || r.names.empty()) return fail(DOS_EACCES);
  // DOS refuses to remove a current directory; so does this layer, for any drive.
  for (const Drive &d : drives)
    if (d.mapped && host_join(d.root, d.cwd) == r.host) return fail(DOS_EACCES);
  return host_call([&] { return rmdir(r.host.c_str()); }) == 0 ? 0 : from_errno(errno);
}

int dos_rename(const char *from, const char *to) {
  Resolved a, b;
  if (resolve(from, a, MUST_EXIST) != 0) return -1;
  if (resolve(to, b, MAY_BE_NEW) != 0) return -1;
  if (a.drive != b.drive) return fail(DOS_EDEVICE);
  if (a.names.empty() || b.names.empty()) return fail(DOS_EACCES);
  if (b.exists) return a.host == b.host ? 0 : fail(DOS_EEXIST);
  return host_call([&] { return rename(a.host.c_str(), b.host.c_str()); }) == 0 ? 0 : from_errno(errno);
}

int dos_delete(const char *path) {
  Resolved r;
  if (resolve(path, r, MUST_EXIST) != 0) return -1;
  int a = attrib_of(r.names.empty() ? "" : r.names.back(), r.host, r.st);
  if (a < 0 || (a & (DOS_SUBDIR | DOS_RDONLY))) return fail(DOS_EACCES);
  return host_call([&] { return unlink(r.host.c_str()); }) == 0 ? 0 : from_errno(errno);
}

int dos_stat(const char *path, DosStat *st) {
  Resolved r;
  if (!st) return fail(DOS_EINVAL);
  if (resolve(path, r, MUST_EXIST) != 0) return -1;
  int a = attrib_of(r.names.empty() ? "" : r.names.back(), r.host, r.st);
  if (a < 0) return fail(DOS_EACCES);  // a device or pipe: something is there, but no file
  st->attrib = (unsigned char)a;
  st->size = a & DOS_SUBDIR ? 0 : long(r.st.st_size);
  return 0;
}

FILE *dos_fopen(const char *path, const char *mode) {
  std::string m;
  for (const char *c = mode ? mode : ""; *c; c++) {
    if (!std::strchr("rwab+t", *c)) {
      fail(DOS_EINVAL);
      return nullptr;
    }
    if (*c != 't') m += *c;
  }
  if (m.empty() || !std::strchr("rwa", m[0])) {
    fail(DOS_EINVAL);
    return nullptr;
  }
  bool writes = m[0] != 'r' || m.find('+') != std::string::npos;
  Resolved r;
  if (resolve(path, r, m[0] == 'r' ? MUST_EXIST : MAY_BE_NEW) != 0) return nullptr;
  if (r.exists) {
    int a = attrib_of(r.names.empty() ? "" : r.names.back(), r.host, r.st);
    if (a < 0 || (a & DOS_SUBDIR) || (writes && (a & DOS_RDONLY))) {
      fail(DOS_EACCES);
      return nullptr;
    }
  }
  FILE *f = host_call([&] { return std::fopen(r.host.c_str(), m.c_str()); });
  if (!f) from_errno(errno);
  return f;
}

// An existing regular file that may be replaced, or a free name.
static int replaceable(const char *path, Resolved &r) {
  if (resolve(path, r, MAY_BE_NEW) != 0) return -1;
  if (r.names.empty()) return fail(DOS_EACCES);
  if (!r.exists) return 0;
  int a = attrib_of(r.names.back(), r.host, r.st);
  if (a < 0 || (a & (DOS_SUBDIR | DOS_RDONLY))) return fail(DOS_EACCES);
  return 0;
}

// Copies the content of the host file `from` into `to`.
static int copy_content(const std::string &from, FILE *to) {
  int fd = host_call([&] { return open(from.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd < 0) return from_errno(errno);
  char chunk[1 << 16];
  ssize_t n;
  while ((n = host_call([&] { return read(fd, chunk, sizeof chunk); })) > 0)
    if (std::fwrite(chunk, 1, (size_t)n, to) != (size_t)n) break;
  int bad = n < 0 || std::ferror(to);
  int e = errno;
  host_close(fd);
  return bad ? from_errno(e ? e : EIO) : 0;
}

int dos_backup_error;

// With `optional`, a backup that is refused (its name a directory or
// read-only, no permission to make it) is left out and the reason kept in
// dos_backup_error; a disk that fails while it is written still stops the save.
static int save_file(const char *path, const void *data, size_t n, const char *backup, bool optional) {
  dos_backup_error = 0;
  Resolved doc, bak;
  if (replaceable(path, doc) != 0) return -1;
  bool keep_old = backup && doc.exists;
  if (keep_old && replaceable(backup, bak) != 0) {
    if (!optional) return -1;
    dos_backup_error = dos_error;
    keep_old = false;
  }
  // A backup name that is the document itself, by name or through a link,
  // would put the old content back over the new one.
  if (keep_old && bak.exists && bak.st.st_dev == doc.st.st_dev && bak.st.st_ino == doc.st.st_ino)
    keep_old = false;

  HostReplace w, b;
  if (host_replace_open(doc.host.c_str(), &w) != 0) return from_errno(errno);
  if ((n && std::fwrite(data, 1, n, w.file) != n) || host_replace_finish(&w) != 0) {
    int e = errno;
    host_replace_abort(&w);
    return from_errno(e ? e : EIO);
  }
  // The old content is copied, and put in place as the backup, before the
  // new file takes its place: at every moment the last saved content is
  // under the document's name or the backup's, whatever cuts the save short.
  if (keep_old) {
    // The backup is the old document: it keeps the document's permission
    // bits, so a private document's backup stays private.
    int bad = host_replace_open(bak.host.c_str(), &b) != 0 ? from_errno(errno)
              : b.temp.size() && host_call([&] { return fchmod(b.fd, doc.st.st_mode & 07777); }) != 0
                  ? from_errno(errno)
              : copy_content(doc.host, b.file) != 0 ? -1
              : host_replace_finish(&b) != 0        ? from_errno(errno)
                                                    : 0;
    if (bad && optional && dos_error == DOS_EACCES) {
      host_replace_abort(&b);
      dos_backup_error = DOS_EACCES;
      keep_old = false;
    } else if (bad) {
      host_replace_abort(&b);
      host_replace_abort(&w);
      return -1;
    }
  }
  // The older backup is swapped aside, to be put back should the document
  // not take its name; a file system that cannot swap loses it then.
  bool swapped = false, made = false;
  if (keep_old && bak.exists) {
    swapped = host_replace_exchange(&b) == 0;
    if (!swapped && (errno == EINVAL || errno == ENOSYS)) made = host_replace_rename(&b) == 0;
  } else if (keep_old) {
    made = host_replace_rename(&b) == 0;
  }
  // A backup that cannot take its name leaves the older one in place.
  if (host_replace_rename(&w) != 0) {
    int e = errno;
    if (swapped) host_replace_exchange(&b);
    if (made && !bak.exists) host_call([&] { return unlink(bak.host.c_str()); });
    host_replace_abort(&b);
    return from_errno(e);
  }
  host_replace_abort(&b);  // the older backup, swapped aside
  return 0;
}

int dos_save_file(const char *path, const void *data, size_t n, const char *backup) {
  return save_file(path, data, n, backup, false);
}

int dos_save_file_backup_optional(const char *path, const void *data, size_t n, const char *backup) {
  return save_file(path, data, n, backup, true);
}

int dos_read_file(const char *path, void *buf, size_t size, size_t *got) {
  Resolved r;
  *got = 0;
  if (resolve(path, r, MUST_EXIST) != 0) return -1;
  if (!S_ISREG(r.st.st_mode)) return fail(DOS_EACCES);  // a directory, a device or a pipe
  return host_read_file(r.host.c_str(), buf, size, got) == 0 ? 0 : from_errno(errno);
}

int dos_fullpath(const char *path, char *buf, size_t size) {
  Resolved r;
  if (resolve(path, r, MAY_BE_NEW) != 0) return -1;
  std::string s = std::string(1, char('A' + r.drive)) + ":\\" + dos_dir_text(r.names);
  return copy_out(s, buf, size);
}

int dos_host_path(const char *path, char *buf, size_t size) {
  Resolved r;
  if (resolve(path, r, MAY_BE_NEW) != 0) return -1;
  return copy_out(r.host, buf, size);
}

// The drive that holds host path `host` most closely, and the host names
// below its root.
static int drive_holding(const char *host, int *drive, Names *names) {
  init_once();
  if (!host || !*host) return fail(DOS_EINVAL);
  std::string path = host;
  if (path[0] != '/') {
    char *cwd = host_call([] { return getcwd(nullptr, 0); });
    if (!cwd) return from_errno(errno);
    path = std::string(cwd) + "/" + path;
    free(cwd);
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  std::string parent = slash == 0 ? "/" : path.substr(0, slash), last = path.substr(slash + 1);
  char *real = host_call([&] { return realpath(parent.c_str(), nullptr); });
  if (!real) return from_errno(errno);
  Names want = host_components(real);
  free(real);
  if (last == "..") {
    if (!want.empty()) want.pop_back();
  } else if (!last.empty() && last != ".") {
    want.push_back(last);
  }
  int best = -1;
  size_t best_depth = 0;
  for (int i = 0; i < 26; i++) {
    if (!drives[i].mapped) continue;
    char *root = host_call([&] { return realpath(host_join(drives[i].root, {}).c_str(), nullptr); });
    if (!root) continue;
    Names r = host_components(root);
    free(root);
    if (r.size() <= want.size() && std::equal(r.begin(), r.end(), want.begin()) &&
        (best < 0 || r.size() > best_depth))
      best = i, best_depth = r.size();
  }
  if (best < 0) return fail(DOS_EINVAL);
  *drive = best;
  names->assign(want.begin() + long(best_depth), want.end());
  return 0;
}

int dos_from_host(const char *host, char *buf, size_t size) {
  int best;
  Names below;
  if (drive_holding(host, &best, &below) != 0) return -1;
  std::string dos = std::string(1, char('A' + best)) + ":\\" + dos_dir_text(below);
  // The way back must lead to the same place.
  Resolved r;
  if (resolve(dos.c_str(), r, MAY_BE_NEW) != 0) return fail(DOS_EINVAL);
  for (size_t i = 0; i < below.size(); i++)
    if (r.names[i] != below[i] && (i + 1 < below.size() || r.exists)) return fail(DOS_EINVAL);
  return copy_out(dos, buf, size);
}

// The DOS name of `host` in host directory `dir`: its own form or its
// alias; a name not there yet gets the one it will have, and is bound to it,
// so that making that DOS name makes `host`.
static std::string reach_name(const std::string &dir, const std::string &host) {
  struct stat st;
  bool there = lstat(((dir == "/" ? "" : dir) + "/" + host).c_str(), &st) == 0;
  for (const Named &n : dos_names_of(dir, there ? "" : host)) {
    if (n.host != host) continue;
    if (!there) bound[(dir == "/" ? "" : dir) + "/" + n.dos] = host;
    return n.dos;
  }
  return "";
}

int dos_reach_host(const char *host, char *buf, size_t size) {
  int drive;
  Names below;
  if (drive_holding(host, &drive, &below) != 0) return -1;
  std::string dir = host_join(drives[drive].root, {}), dos = std::string(1, char('A' + drive)) + ":\\";
  for (size_t i = 0; i < below.size(); i++) {
    // A directory DOS can type, and a file name of 8.3, go as they are, upper
    // case, when they lead back to themselves (as dos_from_host and the
    // current directory make them); any other by its alias.
    std::string name = upper(below[i]), typed = name;
    bool last = i + 1 == below.size();
    bool own = clean_component(typed) && typed == name && (!last || !dos_name(below[i]).empty());
    std::string found = own ? find_host_name(dir, name) : "";
    if (own && found.empty() && last)
      bound[(dir == "/" ? "" : dir) + "/" + name] = below[i];  // not made yet: made under its own spelling
    else if (!own || found != below[i])
      name = reach_name(dir, below[i]);
    if (name.empty()) return fail(DOS_EINVAL);
    dos += (i ? "\\" : "") + name;
    dir = (dir == "/" ? "" : dir) + "/" + below[i];
    if (i + 1 < below.size() && !host_dir(dir)) return fail(DOS_ENOPATH);
  }
  // The way back must lead to the same place.
  Resolved r;
  if (resolve(dos.c_str(), r, MAY_BE_NEW) != 0 || r.host != dir) return fail(DOS_EINVAL);
  return copy_out(dos, buf, size);
}

int dos_backup_path(const char *path, char *buf, size_t size) {
  Resolved r;
  if (resolve(path, r, MAY_BE_NEW) != 0) return -1;
  if (r.names.empty()) return fail(DOS_EACCES);
  std::string name = r.names.back();
  size_t dot = name.rfind('.');
  std::string backup = (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".BAK";
  std::string dir = r.host.substr(0, r.host.size() - name.size() - 1);
  if (dir.empty()) dir = "/";
  std::string dos_dir = path, bak = reach_name(dir, backup);
  size_t cut = dos_dir.find_last_of("\\/:");
  dos_dir = cut == std::string::npos ? "" : dos_dir.substr(0, cut + 1);
  if (bak.empty()) return fail(DOS_EINVAL);
  return copy_out(dos_dir + bak, buf, size);
}

int dos_match(const char *pattern, const char *name) {
  if (!pattern || !name || !*pattern || !*name) return 0;
  std::string p = fcb_form(pattern), n = fcb_form(name);
  for (int i = 0; i < 11; i++)
    if (p[i] != '?' && p[i] != n[i]) return 0;
  return 1;
}

int dos_findfirst(const char *pattern, int attrib, DosFind *f) {
  if (!f) return fail(DOS_EINVAL);
  f->search = nullptr;
  if (!pattern) return fail(DOS_EINVAL);
  // The pattern is the text after the last separator (or the drive's colon).
  std::string full = pattern;
  size_t cut = full.find_last_of("\\/");
  if (cut == std::string::npos) cut = full.size() > 1 && full[1] == ':' ? 1 : std::string::npos;
  std::string dir = cut == std::string::npos ? "" : full.substr(0, cut + 1);
  std::string mask = cut == std::string::npos ? full : full.substr(cut + 1);
  if (mask.empty()) return fail(DOS_ENOFILE);
  Resolved r;
  if (resolve((dir.empty() ? "." : dir).c_str(), r, MUST_EXIST) != 0)
    return fail(dos_error == DOS_ENOFILE ? DOS_ENOPATH : dos_error);
  if (!S_ISDIR(r.st.st_mode)) return fail(DOS_ENOPATH);

  int hidden_from = ~attrib & (DOS_HIDDEN | DOS_SYSTEM | DOS_SUBDIR);
  Search found;
  if (!r.names.empty() && !(hidden_from & DOS_SUBDIR)) {
    for (const char *own : {".", ".."})
      if (dos_match(mask.c_str(), own)) found.push_back({own, DOS_SUBDIR, 0});
  }
  // Host names by DOS name; of names that differ only in case, the one a
  // path would open is the one listed.
  // A directory that cannot be read is refused, not shown as empty.
  std::vector<std::pair<std::string, std::string>> names;
  DIR *d = host_call([&] { return opendir(r.host.c_str()); });
  if (!d) return from_errno(errno);
  if (attrib & DOS_ALIASES) {
    closedir(d);
    for (const Named &n : dos_names_of(r.host))
      if (dos_match(mask.c_str(), n.dos.c_str())) names.push_back({n.dos, n.host});
  } else {
    while (struct dirent *e = readdir(d)) {
      std::string host = e->d_name;
      if (host == "." || host == "..") continue;
      std::string name = dos_name(host);
      if (!name.empty() && dos_match(mask.c_str(), name.c_str())) names.push_back({name, host});
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) {
    if (a.first != b.first) return a.first < b.first;
    if ((a.second == a.first) != (b.second == b.first)) return a.second == a.first;
    return a.second < b.second;
  });
  std::string base = r.host == "/" ? "" : r.host;
  for (size_t i = 0; i < names.size(); i++) {
    if (i > 0 && names[i].first == names[i - 1].first) continue;
    std::string host = base + "/" + names[i].second;
    struct stat st;
    if (host_call([&] { return stat(host.c_str(), &st); }) != 0) {
      if (errno == EACCES) return fail(DOS_EACCES);  // names seen, entries not: no search permission
      continue;
    }
    int a = attrib_of(names[i].second, host, st);
    if (a < 0 || (a & hidden_from)) continue;
    found.push_back(
        {names[i].first, (unsigned char)a, a & DOS_SUBDIR ? 0 : long(st.st_size), names[i].second});
  }
  std::reverse(found.begin(), found.end());
  f->search = new Search(std::move(found));
  return next_entry(f);
}

int dos_findnext(DosFind *f) {
  if (!f) return fail(DOS_EINVAL);
  return next_entry(f);
}

void dos_findclose(DosFind *f) {
  if (!f) return;
  delete static_cast<Search *>(f->search);
  f->search = nullptr;
}
