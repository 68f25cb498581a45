#include "printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <sys/wait.h>
#include <termios.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "bios.h"
#include "print_preview.h"

enum {
  PRN_TIME_OUT = 0x01,
  PRN_IO_ERROR = 0x08,
  PRN_SELECTED = 0x10,
  PRN_NOT_BUSY = 0x80,
  PRN_READY = PRN_NOT_BUSY | PRN_SELECTED,
  DEVICE_CHARACTER = 0x80,  // DOS device information bits
  DEVICE_RAW = 0x20,
};

enum PortKind { PORT_PATH, PORT_COMMAND, PORT_PREVIEW };

enum {
  WAIT_SLICE_MS = 50,    // a silent printer is looked at, and the waiting hook asked, this often
  STOP_GRACE_MS = 1000,  // a cancelled print command's time to end after SIGTERM
};

static struct {
  FILE *open;  // what prn_open returned last, until prn_close
  PortKind kind;
  int fd;                         // the device, file or command's pipe under `open`; -1 for the preview
  pid_t command;                  // the print command's process, until it is reaped
  bool cancelled;                 // the waiting hook gave up: nothing more is written
  int (*waiting)(int waited_ms);  // asked while the printer takes nothing
  struct sigaction pipe_action;   // SIGPIPE's handling before the port opened
} prn = {nullptr, PORT_PATH, -1, 0, false, nullptr, {}};

void prn_set_waiting(int (*waiting)(int waited_ms)) { prn.waiting = waiting; }

static long now_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000;
}

// One slice of waiting for `fd` to take bytes (events POLLOUT) or, with
// fd -1, of plain waiting; false when the hook gives up.
static bool wait_slice(int fd, long since) {
  struct pollfd p = {fd, POLLOUT, 0};
  if (fd >= 0 ? poll(&p, 1, WAIT_SLICE_MS) > 0 : poll(nullptr, 0, WAIT_SLICE_MS) > 0) return true;
  if (prn.waiting && prn.waiting((int)(now_ms() - since)) != 0) {
    prn.cancelled = true;
    return false;
  }
  return true;
}

// The port's write: all of `n` bytes, waiting while the printer takes none
// (the descriptor does not block, so the window lives on meanwhile).
static ssize_t port_write(void *, const char *bytes, size_t n) {
  size_t done = 0;
  long since = now_ms();
  while (done < n) {
    if (prn.cancelled) {
      errno = ECANCELED;
      return 0;
    }
    ssize_t w = write(prn.fd, bytes + done, n - done);
    if (w > 0) {
      done += (size_t)w;
      since = now_ms();
    } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
      return 0;  // the stream marks the error; the job fails
    } else if (w < 0 && errno == EAGAIN) {
      wait_slice(prn.fd, since);
    }
  }
  return (ssize_t)n;
}

// Reaps the print command: its exit status, or -1 when it was stopped.
// A command that never ends is waited for like a silent printer.
static int reap_command(pid_t pid) {
  long since = now_ms();
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0 && errno != EINTR) return -1;
    if (r == 0 && !prn.cancelled) wait_slice(-1, since);
    if (prn.cancelled) break;
  }
  kill(-pid, SIGTERM);  // the command's whole group: the shell and what it started
  for (long start = now_ms(); now_ms() - start < STOP_GRACE_MS;) {
    if (waitpid(pid, &status, WNOHANG) != 0) return -1;
    poll(nullptr, 0, 10);
  }
  kill(-pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return -1;
}

// Starts COMMAND under /bin/sh reading a pipe: its write end, or -1.
static int start_command(const char *command, pid_t *pid) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  fflush(nullptr);  // the command's own output comes after ours
  pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return -1;
  }
  if (child == 0) {
    setpgid(0, 0);                // a group of its own, so that stopping it stops all of it
    dup2(ends[0], STDIN_FILENO);  // dup2 clears close-on-exec on the copy
    execl("/bin/sh", "sh", "-c", command, (char *)nullptr);
    _exit(127);
  }
  close(ends[0]);
  *pid = child;
  return ends[1];
}

static const char *const default_devices[] = {"/dev/usb/lp0", "/dev/lp0"};

const char *prn_path() {
  const char *env = getenv("RIVO_PRN");
  if (env && *env) return env;
  struct stat st;
  for (const char *dev : default_devices)
    if (stat(dev, &st) == 0) return dev;
  return "";
}

static const char *preview_path() {
  const char *env = getenv("RIVO_PRN_PREVIEW");
  return env && *env ? env : nullptr;
}

// The command of a "|COMMAND" path; null when it names none.
static const char *command_of(const char *path) {
  if (path[0] != '|') return nullptr;
  path++;
  while (*path == ' ' || *path == '\t') path++;
  return *path ? path : nullptr;
}

// Opens without waiting: a FIFO with no reader fails at once instead of
// stopping the editor. The descriptor stays non-blocking: port_write waits
// for a busy printer itself.
static int open_device(const char *path) { return open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }

// A file not there yet is made by the job when its directory takes files.
// Under /dev only devices are printers: a mistyped device is reported, not
// made into a file.
static bool can_make(const char *path) {
  if (strncmp(path, "/dev/", 5) == 0) return false;
  const char *slash = strrchr(path, '/');
  if (!slash) return access(".", W_OK) == 0;
  char dir[PATH_MAX];
  size_t n = slash == path ? 1 : (size_t)(slash - path);
  if (n >= sizeof dir) return false;
  memcpy(dir, path, n);
  dir[n] = 0;
  return access(dir, W_OK) == 0;
}

// The port's status register as Linux lp gives it holds acknowledge and
// error active low; the BIOS hands them over inverted, without the low bits.
int prn_bios_status(int lp_status) { return ((lp_status & 0xF8) ^ 0x48) & 0xF8; }

int bios_printer_status(int port) {
  if (port != 0) return PRN_TIME_OUT;
  if (prn_status_override >= 0) return prn_status_override;
  if (preview_path()) return PRN_READY;
  const char *path = prn_path();
  if (path[0] == '|') return command_of(path) ? PRN_READY : PRN_TIME_OUT;
  struct stat st;
  if (!*path) return PRN_TIME_OUT;
  if (stat(path, &st) != 0) return errno == ENOENT && can_make(path) ? PRN_READY : PRN_TIME_OUT;
  if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) return access(path, W_OK) == 0 ? PRN_READY : PRN_TIME_OUT;
  if (!S_ISCHR(st.st_mode)) return PRN_TIME_OUT;
  int fd = open_device(path);
  if (fd < 0) return PRN_TIME_OUT;
  int lp_status = 0;
  int r = ioctl(fd, LPGETSTATUS, &lp_status);
  int saved_errno = errno;
  close(fd);
  if (r == 0) return prn_bios_status(lp_status);
  // A character device without a port status (such as /dev/null) takes data.
  return saved_errno == ENOTTY || saved_errno == EINVAL ? PRN_READY : PRN_IO_ERROR;
}

static ssize_t preview_write(void *, const char *bytes, size_t n) {
  preview_bytes((const uint8_t *)bytes, n);
  return (ssize_t)n;
}
static int preview_close(void *) { return preview_end() == 1 ? 0 : -1; }

static FILE *port_stream(int fd) {
  prn.fd = fd;
  FILE *f = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, port_write, nullptr, nullptr});
  if (!f) {
    close(fd);
    prn.fd = -1;
  }
  return f;
}

static FILE *open_port(PortKind *kind) {
  if (const char *preview = preview_path()) {
    *kind = PORT_PREVIEW;
    if (preview_begin(preview) != 1) {
      errno = ENOMEM;
      return nullptr;
    }
    FILE *f =
        fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, preview_write, nullptr, preview_close});
    if (!f) preview_end();
    return f;
  }
  const char *path = prn_path();
  if (!*path) {
    errno = ENOENT;
    return nullptr;
  }
  if (path[0] == '|') {
    *kind = PORT_COMMAND;
    const char *command = command_of(path);
    if (!command) {
      errno = ENOENT;
      return nullptr;
    }
    int fd = start_command(command, &prn.command);
    if (fd < 0) return nullptr;
    fcntl(fd, F_SETFL, O_NONBLOCK);
    FILE *f = port_stream(fd);
    if (!f) reap_command(prn.command);
    return f;
  }
  *kind = PORT_PATH;
  struct stat st;
  int fd;
  if (stat(path, &st) != 0 ? errno == ENOENT && can_make(path) : S_ISREG(st.st_mode))
    fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  else
    fd = open_device(path);
  return fd < 0 ? nullptr : port_stream(fd);
}

FILE *prn_open() {
  if (prn.open) prn_close(prn.open);  // one port at a time
  PortKind kind = PORT_PATH;
  prn.cancelled = false;
  prn.command = 0;
  FILE *f = open_port(&kind);
  if (!f) return nullptr;
  // A buffer of the port's own, so that writing a job allocates nothing.
  static char buffer[BUFSIZ];
  setvbuf(f, buffer, _IOFBF, sizeof buffer);
  prn.open = f;
  prn.kind = kind;
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &prn.pipe_action);
  return f;
}

int prn_close(FILE *f) {
  if (!f) return -1;
  bool ours = f == prn.open;
  bool ok = fclose(f) == 0;  // flushes through port_write, which may still wait
  if (ours && prn.fd >= 0) {
    if (close(prn.fd) != 0 && errno != EINTR) ok = false;
    prn.fd = -1;
  }
  if (ours && prn.kind == PORT_COMMAND && prn.command > 0) {
    if (reap_command(prn.command) != 0) ok = false;
    prn.command = 0;
  }
  if (ours) {
    if (prn.cancelled) ok = false;
    sigaction(SIGPIPE, &prn.pipe_action, nullptr);
    prn.open = nullptr;
  }
  return ok ? 1 : -1;
}

static int port_fd(FILE *f) { return f == prn.open ? prn.fd : fileno(f); }  // -1 for the preview

int prn_device_info(FILE *f) {
  int fd = port_fd(f);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  struct termios t;
  // Only a terminal line translates output; a parallel port never does.
  if (tcgetattr(fd, &t) != 0 || !(t.c_oflag & OPOST)) return DEVICE_CHARACTER | DEVICE_RAW;
  return DEVICE_CHARACTER;
}

void prn_set_device_info(FILE *f, int info) {
  int fd = port_fd(f);
  struct termios t;
  if (!(info & DEVICE_RAW) || fd < 0 || tcgetattr(fd, &t) != 0) return;
  t.c_oflag &= ~(tcflag_t)OPOST;
  tcsetattr(fd, TCSADRAIN, &t);
}
