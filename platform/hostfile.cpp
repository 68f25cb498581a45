// Replacing and reading whole host files: see hostfile.h.
#include "hostfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The temporary files not yet renamed or removed (a save has two at most:
// the document's and its backup's), kept where a signal handler can reach them.
enum { PENDING = 4, PENDING_PATH = 4096 };
static char pending[PENDING][PENDING_PATH];

static void remember(const std::string &temp) {
  for (char *p : pending)
    if (!p[0] && temp.size() < PENDING_PATH) {
      memcpy(p, temp.c_str(), temp.size() + 1);
      return;
    }
}

static void forget(const std::string &temp) {
  for (char *p : pending)
    if (p[0] && temp == p) p[0] = 0;
}

void host_replace_remove_pending() {
  for (char *p : pending)
    if (p[0]) unlink(p), p[0] = 0;
}

// Whether the step `kind` is to fail now; sets errno as the real failure would.
static bool fault(int kind, int error) {
  if (host_fault != kind) return false;
  if (--host_fault_after > 0) return false;
  host_fault = HOST_FAULT_NONE;
  host_fault_after = 1;
  errno = error;
  return true;
}

static mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A link to a file not made yet: `path` becomes the file it names, as far
// as links lead, so that the new file is made there and the link stays.
static int follow_dangling_link(std::string &path) {
  enum { HOPS = 40 };  // the system's own limit on a chain of links
  for (int hop = 0;; hop++) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hop == HOPS) {
      errno = ELOOP;
      return -1;
    }
    std::string to(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), to.data(), to.size());
    if (n < 0) return -1;
    if (n == 0 || (size_t)n >= to.size()) {
      errno = ENAMETOOLONG;
      return -1;
    }
    to.resize((size_t)n);
    size_t slash = path.rfind('/');
    path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
}

// The old file's owner and group as far as the system allows: root keeps
// both, a member of the file's group the group; else the new file is the
// saver's, as any file they make. 0 both kept, 1 the group alone, -1 neither.
static int keep_owner(int fd, const struct stat &st) {
  if (fchown(fd, st.st_uid, st.st_gid) == 0) return 0;
  return fchown(fd, (uid_t)-1, st.st_gid) == 0 ? 1 : -1;
}

int host_replace_open(const char *path, HostReplace *r) {
  r->file = nullptr;
  r->temp.clear();
  r->target = path;
  struct stat st;
  bool exists = stat(path, &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    r->file = fopen(path, "wb");
    return r->file ? 0 : -1;
  }
  if (exists) {
    char *real = realpath(path, nullptr);  // the file a link points to
    if (!real) return -1;
    r->target = real;
    free(real);
  } else if (follow_dangling_link(r->target) != 0) {
    return -1;
  }
  size_t slash = r->target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : r->target.substr(0, slash);
  std::string temp = (dir == "/" ? "" : dir) + "/.rivo-XXXXXX";
  if (fault(HOST_FAULT_CREATE, EACCES)) return -1;
  int fd = mkstemp(temp.data());
  if (fd < 0) return -1;
  if (exists) keep_owner(fd, st);  // before the mode, which a change of owner may clear
  if (fchmod(fd, exists ? st.st_mode & 07777 : new_file_mode()) != 0 || !(r->file = fdopen(fd, "wb"))) {
    int e = errno;
    close(fd);
    unlink(temp.c_str());
    errno = e;
    return -1;
  }
  r->temp = temp;
  remember(temp);
  return 0;
}

int host_replace_finish(HostReplace *r) {
  if (!r->file) {
    errno = EBADF;
    return -1;
  }
  FILE *f = r->file;
  r->file = nullptr;
  int e = 0;
  if (fflush(f) != 0 || ferror(f))
    e = errno ? errno : EIO;
  else if (fault(HOST_FAULT_WRITE, ENOSPC))
    e = ENOSPC;
  // A device or FIFO written directly has nothing to sync.
  else if (!r->temp.empty() && (fault(HOST_FAULT_SYNC, EIO) || fsync(fileno(f)) != 0))
    e = errno;
  if (fault(HOST_FAULT_CLOSE, EIO)) {
    fclose(f);
    if (!e) e = EIO;
  } else if (fclose(f) != 0 && !e) {
    e = errno;
  }
  if (!e) return 0;
  if (!r->temp.empty()) unlink(r->temp.c_str());
  forget(r->temp);
  r->temp.clear();
  errno = e;
  return -1;
}

int host_replace_rename(HostReplace *r) {
  if (r->temp.empty()) return 0;
  if (fault(HOST_FAULT_RENAME, EACCES) || rename(r->temp.c_str(), r->target.c_str()) != 0) {
    int e = errno;
    unlink(r->temp.c_str());
    forget(r->temp);
    r->temp.clear();
    errno = e;
    return -1;
  }
  forget(r->temp);
  r->temp.clear();
  return 0;
}

int host_replace_commit(HostReplace *r) {
  if (host_replace_finish(r) != 0) return -1;
  return host_replace_rename(r);
}

void host_replace_abort(HostReplace *r) {
  int e = errno;
  if (r->file) fclose(r->file);
  r->file = nullptr;
  if (!r->temp.empty()) unlink(r->temp.c_str());
  forget(r->temp);
  r->temp.clear();
  errno = e;
}

int host_read_file(const char *path, void *buf, size_t size, size_t *got) {
  *got = 0;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  int refused = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (refused) {
    close(fd);
    errno = refused;
    return -1;
  }
  size_t n = 0;
  char spare;
  for (;;) {
    // One byte more than fits tells a file that is too long.
    char *to = n < size ? (char *)buf + n : &spare;
    size_t want = n < size ? size - n : 1;
    ssize_t r = fault(HOST_FAULT_READ, EIO) ? -1 : read(fd, to, want);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      int e = errno;
      close(fd);
      errno = e;
      return -1;
    }
    if (r == 0) break;
    if (n >= size) {
      close(fd);
      errno = EFBIG;
      return -1;
    }
    n += (size_t)r;
  }
  close(fd);
  *got = n;
  return 0;
}
