#include "printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

static struct {
  FILE *open;  // what prn_open returned last, until prn_close
  PortKind kind;
  struct sigaction pipe_action;  // SIGPIPE's handling before the port opened
} prn;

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
// stopping the editor; writes block normally afterwards.
static int open_device(const char *path) {
  int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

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

int prn_status_override = -1;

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
    fflush(nullptr);  // the command's own output comes after ours
    return popen(command, "we");
  }
  *kind = PORT_PATH;
  struct stat st;
  if (stat(path, &st) != 0 ? errno == ENOENT && can_make(path) : S_ISREG(st.st_mode))
    return fopen(path, "ab");
  int fd = open_device(path);
  if (fd < 0) return nullptr;
  FILE *f = fdopen(fd, "wb");
  if (!f) close(fd);
  return f;
}

FILE *prn_open() {
  if (prn.open) prn_close(prn.open);  // one port at a time
  PortKind kind = PORT_PATH;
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
  bool ok;
  if (ours && prn.kind == PORT_COMMAND) {
    int status = pclose(f);
    ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    ok = fclose(f) == 0;
  }
  if (ours) {
    sigaction(SIGPIPE, &prn.pipe_action, nullptr);
    prn.open = nullptr;
  }
  return ok ? 1 : -1;
}

int prn_device_info(FILE *f) {
  int fd = fileno(f);  // -1 for the preview
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  struct termios t;
  // Only a terminal line translates output; a parallel port never does.
  if (tcgetattr(fd, &t) != 0 || !(t.c_oflag & OPOST)) return DEVICE_CHARACTER | DEVICE_RAW;
  return DEVICE_CHARACTER;
}

void prn_set_device_info(FILE *f, int info) {
  int fd = fileno(f);
  struct termios t;
  if (!(info & DEVICE_RAW) || fd < 0 || tcgetattr(fd, &t) != 0) return;
  t.c_oflag &= ~(tcflag_t)OPOST;
  tcsetattr(fd, TCSADRAIN, &t);
}
