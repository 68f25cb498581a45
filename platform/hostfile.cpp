// Replacing and reading whole host files: see hostfile.h.
#include "hostfile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The temporary files not yet renamed or removed (a save has two at most:
// the document's and its backup's), kept where a signal handler can reach them.
enum { PENDING = 4, PENDING_PATH = 4096 };
static char pending[PENDING][PENDING_PATH];

// The first byte is written last: a handler never sees half a name.
static void remember(const std::string &temp) {
  for (char *p : pending)
    if (!p[0] && temp.size() < PENDING_PATH) {
      memcpy(p + 1, temp.c_str() + 1, temp.size());
      std::atomic_signal_fence(std::memory_order_seq_cst);
      p[0] = temp[0];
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

void host_call_signal() {
  if (host_fault == HOST_FAULT_SIGNAL && fault(HOST_FAULT_SIGNAL, errno)) raise(SIGTERM);
}

int host_close(int fd) {
  // The descriptor is gone even when close is cut short; trying again could
  // close another one.
  return close(fd) == 0 || errno == EINTR ? 0 : -1;
}

// A cookie stream over a descriptor, whose writes are made again when a
// signal cuts them short (stdio would give up and lose the bytes).
static ssize_t cookie_write(void *fd, const char *buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = host_call([&] { return write((int)(intptr_t)fd, buf + done, n - done); });
    if (w <= 0) return done ? (ssize_t)done : -1;
    done += (size_t)w;
  }
  return (ssize_t)done;
}
static int cookie_close(void *fd) { return host_close((int)(intptr_t)fd); }

static FILE *open_stream(int fd) {
  cookie_io_functions_t io = {nullptr, cookie_write, nullptr, cookie_close};
  return fopencookie((void *)(intptr_t)fd, "wb", io);
}

// A rename is on the disk once its directory is: the directory of `path`
// is synced. A file system that cannot sync a directory is let be.
static int sync_directory_of(const std::string &path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = host_call([&] { return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return -1;
  int r = host_call([&] { return fsync(fd); });
  int e = errno;
  host_close(fd);
  errno = e;
  return r == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : -1;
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
    if (host_call([&] { return lstat(path.c_str(), &st); }) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hop == HOPS) {
      errno = ELOOP;
      return -1;
    }
    std::string to(PATH_MAX, '\0');
    ssize_t n = host_call([&] { return readlink(path.c_str(), to.data(), to.size()); });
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
  if (host_call([&] { return fchown(fd, st.st_uid, st.st_gid); }) == 0) return 0;
  return host_call([&] { return fchown(fd, (uid_t)-1, st.st_gid); }) == 0 ? 1 : -1;
}

int host_replace_open(const char *path, HostReplace *r) {
  r->file = nullptr;
  r->fd = -1;
  r->temp.clear();
  r->target = path;
  struct stat st;
  bool exists = host_call([&] { return stat(path, &st); }) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    r->fd = host_call([&] { return open(path, O_WRONLY | O_TRUNC | O_CLOEXEC); });
    if (r->fd < 0) return -1;
    if (!(r->file = open_stream(r->fd))) {
      int e = errno;
      host_close(r->fd);
      r->fd = -1;
      errno = e;
      return -1;
    }
    return 0;
  }
  if (exists) {
    char *real = host_call([&] { return realpath(path, nullptr); });  // the file a link points to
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
  // The temporary file is recorded for clean-up the moment it exists: no
  // signal is taken between its making and its record.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  int fd = host_call([&] { return mkstemp(temp.data()); });
  if (fd >= 0) remember(temp);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) return -1;
  r->temp = temp;
  r->fd = fd;
  if (exists) keep_owner(fd, st);  // before the mode, which a change of owner may clear
  mode_t mode = exists ? st.st_mode & 07777 : new_file_mode();
  if (host_call([&] { return fchmod(fd, mode); }) != 0 || !(r->file = open_stream(fd))) {
    int e = errno;
    host_close(fd);
    r->fd = -1;
    host_call([&] { return unlink(temp.c_str()); });
    forget(temp);
    r->temp.clear();
    errno = e;
    return -1;
  }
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
  else if (!r->temp.empty() && (fault(HOST_FAULT_SYNC, EIO) || host_call([&] { return fsync(r->fd); }) != 0))
    e = errno;
  r->fd = -1;  // closed with the stream
  if (fault(HOST_FAULT_CLOSE, EIO)) {
    fclose(f);
    if (!e) e = EIO;
  } else if (fclose(f) != 0 && !e) {
    e = errno;
  }
  if (!e) return 0;
  if (!r->temp.empty()) host_call([&] { return unlink(r->temp.c_str()); });
  forget(r->temp);
  r->temp.clear();
  errno = e;
  return -1;
}

int host_replace_rename(HostReplace *r) {
  if (r->temp.empty()) return 0;
  if (fault(HOST_FAULT_RENAME, EACCES) ||
      host_call([&] { return rename(r->temp.c_str(), r->target.c_str()); }) != 0) {
    int e = errno;
    host_call([&] { return unlink(r->temp.c_str()); });
    forget(r->temp);
    r->temp.clear();
    errno = e;
    return -1;
  }
  forget(r->temp);
  r->temp.clear();
  return sync_directory_of(r->target);
}

int host_replace_exchange(HostReplace *r) {
  if (r->temp.empty() || fault(HOST_FAULT_RENAME, EACCES)) {
    if (r->temp.empty()) errno = EINVAL;
    return -1;
  }
  int done = host_call(
      [&] { return renameat2(AT_FDCWD, r->temp.c_str(), AT_FDCWD, r->target.c_str(), RENAME_EXCHANGE); });
  return done == 0 ? sync_directory_of(r->target) : -1;
}

int host_replace_commit(HostReplace *r) {
  if (host_replace_finish(r) != 0) return -1;
  return host_replace_rename(r);
}

void host_replace_abort(HostReplace *r) {
  int e = errno;
  if (r->file) fclose(r->file);
  r->file = nullptr;
  r->fd = -1;
  if (!r->temp.empty()) host_call([&] { return unlink(r->temp.c_str()); });
  forget(r->temp);
  r->temp.clear();
  errno = e;
}

int host_read_file(const char *path, void *buf, size_t size, size_t *got) {
  *got = 0;
  int fd = host_call([&] { return open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) return -1;
  struct stat st;
  int refused = host_call([&] { return fstat(fd, &st); }) != 0 ? errno
                : S_ISREG(st.st_mode)                          ? 0
                : S_ISDIR(st.st_mode)                          ? EISDIR
                                                               : EINVAL;
  if (refused) {
    host_close(fd);
    errno = refused;
    return -1;
  }
  size_t n = 0;
  char spare;
  for (;;) {
    // One byte more than fits tells a file that is too long.
    char *to = n < size ? (char *)buf + n : &spare;
    size_t want = n < size ? size - n : 1;
    ssize_t r = fault(HOST_FAULT_READ, EIO) ? -1 : host_call([&] { return read(fd, to, want); });
    if (r < 0) {
      int e = errno;
      host_close(fd);
      errno = e;
      return -1;
    }
    if (r == 0) break;
    if (n >= size) {
      host_close(fd);
      errno = EFBIG;
      return -1;
    }
    n += (size_t)r;
  }
  host_close(fd);
  *got = n;
  return 0;
}
