// Rescue of unsaved work: see rescue.h. What the signal handler needs is
// worked out beforehand, whenever the document's name changes, so that the
// handler itself only uses calls that are safe in a signal handler.
#include "rescue.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos.h"
#include "function.h"
#include "hostfile.h"
#include "hanlib.h"
#include "platform.h"
#include "rivo.h"

enum { HOST_PATH = 4096, TRIES = 10 };

enum { BUSY, AT_REST, ACTING };

// Everything the rescue keeps, worked out before a signal can need it.
static struct {
  char beside[HOST_PATH];             // NAME.SAV beside the document; "" when it has no host path
  char state_dir[HOST_PATH];          // the state directory, rivo's own directory last
  char stem[sizeof File_name];        // the document's name without its extension
  char written[HOST_PATH];            // where the last rescue went; "" when none
  volatile sig_atomic_t rescuing;     // a rescue is being written: another one now writes nothing
  uint8_t bytes[DOCUMENT_BYTES_MAX];  // the document as file bytes, with room for a pending syllable
  int installed;                      // the handlers and the exit hook are in place
  // Where a signal finds the editor: BUSY, AT_REST, or ACTING once a signal
  // ends the program. Atomic, for a signal may be taken by a thread a library
  // started while the editor's own thread changes the document.
  std::atomic<int> rest;
  volatile sig_atomic_t owed;  // a signal that came while busy, acted on at the next rest
} rescue;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler takes the state");

// ---- async-signal-safe helpers ----

static void append(char *to, size_t size, const char *s) {
  size_t n = strlen(to);
  while (*s && n + 1 < size) to[n++] = *s++;
  to[n] = 0;
}

static void append_number(char *to, size_t size, long v) {
  char digits[24];
  int n = 0;
  do digits[n++] = (char)('0' + v % 10);
  while ((v /= 10) > 0 && n < 23);
  char s[24];
  for (int i = 0; i < n; i++) s[i] = digits[n - 1 - i];
  s[n] = 0;
  append(to, size, s);
}

static void say(const char *s) {
  size_t n = strlen(s);
  while (n > 0) {
    ssize_t w = write(2, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w, n -= (size_t)w;
  }
}

// Creates `path` anew with the bytes; nothing is left behind on failure.
// Only the user may read it: the document it saves may be private.
static int write_new(const char *path, size_t n) {
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < n) {
    ssize_t w = write(fd, rescue.bytes + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += (size_t)w;
  }
  int ok = done == n && fsync(fd) == 0;
  if (close(fd) != 0) ok = 0;
  if (!ok) unlink(path);
  return ok ? 0 : -1;
}

// Makes the state directory and the ones above it, as far as they are missing.
static void make_dirs(char *path) {
  for (char *p = path + 1; *p; p++) {
    if (*p != '/') continue;
    *p = 0;
    mkdir(path, 0700);
    *p = '/';
  }
  mkdir(path, 0700);
}

int rescue_now() {
  if (Change_flag != CHANGED || !Memory || rescue.rescuing) return 0;
  rescue.rescuing = 1;
  size_t n = document_bytes(rescue.bytes, 1);
  rescue.written[0] = 0;
  if (rescue.beside[0] && write_new(rescue.beside, n) == 0)
    append(rescue.written, sizeof rescue.written, rescue.beside);
  if (!rescue.written[0] && rescue.state_dir[0]) {
    make_dirs(rescue.state_dir);
    for (int i = 0; i < TRIES && !rescue.written[0]; i++) {
      char path[HOST_PATH] = "";
      append(path, sizeof path, rescue.state_dir);
      append(path, sizeof path, "/");
      // An 8.3 name, which F3 can type and list: NAME.SAV, then NAME1.SAV
      // ... NAME9.SAV, the name cut to leave room for the digit.
      char name[9] = "";
      append(name, (size_t)(i ? 8 : 9), rescue.stem);
      append(path, sizeof path, name);
      if (i) append_number(path, sizeof path, i);
      append(path, sizeof path, ".SAV");
      if (write_new(path, n) == 0) append(rescue.written, sizeof rescue.written, path);
    }
  }
  rescue.rescuing = 0;
  if (!rescue.written[0]) {
    say("rivo: the unsaved changes could not be written to any rescue file\n");
    return -1;
  }
  say("rivo: unsaved changes written to ");
  say(rescue.written);
  say("\n");
  return 1;
}

const char *rescue_written() { return rescue.written; }

void rescue_reset_state() {
  rescue.rescuing = 0;
  rescue.rest = BUSY;
  rescue.owed = 0;
  rescue.written[0] = 0;
  rescue_name_changed();
}

// ---- set-up ----

void rescue_name_changed() {
  snprintf(rescue.stem, sizeof rescue.stem, "%s", File_name);
  if (char *dot = strrchr(rescue.stem, '.')) *dot = 0;
  char dos[DIR_TEXT + sizeof File_name + 4];
  snprintf(dos, sizeof dos, "%s%s.SAV", Local_path, rescue.stem);
  if (dos_host_path(dos, rescue.beside, sizeof rescue.beside) != 0) rescue.beside[0] = 0;

  const char *xdg = getenv("XDG_STATE_HOME"), *home = getenv("HOME");
  if (xdg && xdg[0] == '/')
    snprintf(rescue.state_dir, sizeof rescue.state_dir, "%s/rivo", xdg);
  else if (home && home[0] == '/')
    snprintf(rescue.state_dir, sizeof rescue.state_dir, "%s/.local/state/rivo", home);
  else
    rescue.state_dir[0] = 0;
}

// Ends the program as the signal would, the work rescued first.
static void act_on(int sig) {
  host_replace_remove_pending();  // a save cut short leaves no temporary file
  rescue_now();
  signal(sig, SIG_DFL);
  raise(sig);
}

static void on_signal(int sig) {
  int was = AT_REST;
  if (rescue.rest.compare_exchange_strong(was, ACTING))
    act_on(sig);
  else if (was == BUSY)
    rescue.owed = sig;
  // ACTING: a rescue under way ends the program.
}

// Once another thread acts on a signal, the document must stay as it is
// until that thread ends the program.
[[noreturn]] static void wait_for_the_end() {
  for (;;) pause();
}

void rescue_rest() {
  rescue.rest = AT_REST;
  if (int sig = rescue.owed) {
    int was = AT_REST;
    if (!rescue.rest.compare_exchange_strong(was, ACTING)) wait_for_the_end();
    act_on(sig);
  }
}

void rescue_busy() {
  int was = AT_REST;
  if (!rescue.rest.compare_exchange_strong(was, BUSY) && was == ACTING) wait_for_the_end();
}

// An exit the editor did not choose: the X library ends the program this
// way when its display goes away. What would run after this hook cannot
// work without the display (closing the window waits on it for ever).
static void on_exit_hook() {
  if (platform_finished()) return;
  host_replace_remove_pending();
  rescue_now();
  fflush(nullptr);
  _exit(1);
}

void rescue_install() {
  static const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  rescue_name_changed();
  if (rescue.installed) return;
  rescue.installed = 1;
  struct sigaction a = {};
  a.sa_handler = on_signal;
  a.sa_flags = SA_RESTART;  // a signal put off lets the call it cut short go on
  sigemptyset(&a.sa_mask);
  for (int sig : signals) sigaddset(&a.sa_mask, sig);  // one rescue, not one per signal
  for (int sig : signals) sigaction(sig, &a, nullptr);
  atexit(on_exit_hook);
}
