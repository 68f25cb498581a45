#include "printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "bios.h"

enum {
  PRN_TIME_OUT = 0x01,
  PRN_IO_ERROR = 0x08,
  PRN_SELECTED = 0x10,
  PRN_NOT_BUSY = 0x80,
  PRN_READY = PRN_NOT_BUSY | PRN_SELECTED,
};

static const char *const default_devices[] = {"/dev/usb/lp0", "/dev/lp0"};

const char *prn_path() {
  const char *env = getenv("RIVO_PRN");
  if (env && *env) return env;
  struct stat st;
  for (const char *dev : default_devices)
    if (stat(dev, &st) == 0) return dev;
  return "";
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

// The port's status register as Linux lp gives it holds acknowledge and
// error active low; the BIOS hands them over inverted, without the low bits.
int prn_bios_status(int lp_status) { return ((lp_status & 0xF8) ^ 0x48) & 0xF8; }

int bios_printer_status(int port) {
  if (port != 0) return PRN_TIME_OUT;
  const char *path = prn_path();
  struct stat st;
  if (!*path || stat(path, &st) != 0) return PRN_TIME_OUT;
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

FILE *prn_open() {
  const char *path = prn_path();
  struct stat st;
  if (!*path) {
    errno = ENOENT;
    return nullptr;
  }
  if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) return fopen(path, "ab");
  int fd = open_device(path);
  if (fd < 0) return nullptr;
  FILE *f = fdopen(fd, "wb");
  if (!f) close(fd);
  return f;
}
