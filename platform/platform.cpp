/*
 * Takes a run from its command line to its exit status. platform_init fills platform_options,
 * loads the key script and chooses the backend that the clipboard, title and closing calls go
 * through. A run ends here through platform_script_end or, when no quit handler is set,
 * platform_quit_request: both let platform_finish write the requested files, then close the
 * backend and exit. The static run carries what is needed between these calls.
 */
#include "platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.h"
#include "hostfile.h"
#include "keyscript.h"
#include "screenshot.h"

// In force until platform_init replaces them: headless, whereas the command line starts from a
// window.
PlatformOptions platform_options = {1, nullptr, nullptr, nullptr, 2, nullptr, 0, nullptr};

// What the editor handed over for the end of a run, and how that end went.
static struct {
  void (*dumper)(FILE *);
  void (*quit_handler)();
  unsigned long quit_requests;  // close requests from the window so far
  int finished;
  // Starts at 1; a failure turns it to -1 and nothing turns it back.
  int result;             // of platform_finish, once finished
  std::string clipboard;  // the run's own, when neither a file nor the desktop holds it
} run = {nullptr, nullptr, 0, 0, 1, {}};

static const char usage_text[] =
    "usage: rivo [--headless] [--keys FILE] [--screenshot FILE] [--dump FILE] [--clipboard FILE]\n"
    "            [--scale N] [--layout 2|3] [--] [DOCUMENT]\n"
    "  DOCUMENT           the .UC2 file to open (a new one is made by the first save)\n"
    "  --headless         no window; keys come from the key script\n"
    "  --keys FILE        type the keys of FILE (see rivo(1)); the run ends\n"
    "                     when the script does\n"
    "  --screenshot FILE  write the screen as PNG when the run ends\n"
    "  --dump FILE        write the document as .UC2 bytes when the run ends\n"
    "  --clipboard FILE   a UTF-8 file that stands for the clipboard: paste\n"
    "                     reads it, copy and cut replace it\n"
    "  --scale N          window pixels per screen pixel, 1 to 8 (default 2)\n"
    "  --layout 2|3       the two-set or three-set old-Hangul layout for this run\n"
    "                     (default: RIVO_LAYOUT, else the one kept, else 3)\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "  --                 the options end here (for a DOCUMENT named like one)\n";

// Status 2 marks a bad command line or key script, apart from the 1 of a run whose files could not
// be written.
[[noreturn]] static void usage_error(const char *what, const char *arg) {
  fprintf(stderr, "rivo: %s: %s\n%s", what, arg, usage_text);
  exit(2);
}

static int display_available() {
  // A variable that is set but empty counts as no display.
  const char *x = getenv("DISPLAY"), *w = getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// 2 or 3 for the text of a layout number, 0 for anything else.
static int layout_number(const char *v) { return (!strcmp(v, "2") || !strcmp(v, "3")) ? v[0] - '0' : 0; }

// "--opt VALUE" or "--opt=VALUE"; null when argv[*i] is not this option.
static const char *option_value(int argc, char **argv, int *i, const char *opt) {
  size_t n = strlen(opt);
  const char *a = argv[*i];
  if (strncmp(a, opt, n) != 0) return nullptr;
  if (a[n] == '=') return a + n + 1;
  // More letters after the name make it another option, so "--keysX" is not taken for "--keys".
  if (a[n] != '\0') return nullptr;
  if (*i + 1 >= argc) usage_error("missing value after", opt);
  // Moves the caller's index too, so its loop does not read the value as an argument. The value is
  // taken even when it starts with '-'.
  return argv[++*i];
}

void platform_init(int argc, char **argv) {
  // Filled here and copied to platform_options only after every argument and the key script have
  // passed.
  PlatformOptions o = {0, nullptr, nullptr, nullptr, 2, nullptr, 0, nullptr};
  // Read before the arguments so that --layout overrides it.
  const char *env = getenv("RIVO_LAYOUT");
  if (env && *env) {
    if (layout_number(env))
      o.layout = layout_number(env);
    else
      fprintf(stderr, "rivo: RIVO_LAYOUT=%s ignored: the layouts are 2 and 3\n", env);
  }
  int options = 1;  // until "--": after it every argument is a file name
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i], *v;
    if (!options || a[0] != '-') {
      if (o.file) usage_error("unexpected argument", a);
      o.file = a;
    } else if (!strcmp(a, "--")) {
      options = 0;
    } else if (!strcmp(a, "--help") || !strcmp(a, "-h")) {
      fputs(usage_text, stdout);
      exit(0);
    } else if (!strcmp(a, "--version")) {
      printf("rivo %s\n", RIVO_VERSION);
      exit(0);
    } else if (!strcmp(a, "--headless")) {
      o.headless = 1;
    } else if ((v = option_value(argc, argv, &i, "--keys"))) {
      if (!*v) usage_error("empty file name for", "--keys");
      o.keys = v;
    } else if ((v = option_value(argc, argv, &i, "--screenshot"))) {
      if (!*v) usage_error("empty file name for", "--screenshot");
      o.screenshot = v;
    } else if ((v = option_value(argc, argv, &i, "--dump"))) {
      if (!*v) usage_error("empty file name for", "--dump");
      o.dump = v;
    } else if ((v = option_value(argc, argv, &i, "--layout"))) {
      if (!layout_number(v)) usage_error("--layout takes 2 or 3, not", v);
      o.layout = layout_number(v);
    } else if ((v = option_value(argc, argv, &i, "--clipboard"))) {
      if (!*v) usage_error("empty file name for", "--clipboard");
      o.clipboard = v;
    } else if ((v = option_value(argc, argv, &i, "--scale"))) {
      // The length is checked so that "10" is refused, not read as 1.
      if (strlen(v) != 1 || v[0] < '1' || v[0] > '8') usage_error("--scale takes 1 to 8, not", v);
      o.scale = v[0] - '0';
    } else {
      usage_error("unknown option", a);
    }
  }
  // A script run without a display carries on headless; a window can be
  // driven by a script too.
  if (o.keys && !display_available()) o.headless = 1;
  // Loaded after the whole command line was read, so a bad option is reported first and the last
  // of several --keys counts.
  if (o.keys) {
    std::string error;
    if (keyscript_load(o.keys, error) < 0) {
      fprintf(stderr, "rivo: key script %s\n", error.c_str());
      exit(2);
    }
  }
  platform_options = o;
  backend = o.headless ? &headless_backend : &sdl_backend;
}

void platform_set_dumper(void (*dump)(FILE *out)) { run.dumper = dump; }
void platform_set_quit_handler(void (*quit)()) { run.quit_handler = quit; }

static int write_dump(const char *path) {
  // Checked before the file is opened, so a run without a document leaves an existing file alone.
  if (!run.dumper) {
    fprintf(stderr, "rivo: cannot write %s: there is no document to dump\n", path);
    return -1;
  }
  HostReplace out;
  if (host_replace_open(path, &out) != 0) {
    fprintf(stderr, "rivo: cannot write %s: %s\n", path, strerror(errno));
    return -1;
  }
  // The dumper returns nothing, so success is judged by the commit alone.
  run.dumper(out.file);
  if (host_replace_commit(&out) != 0) {
    fprintf(stderr, "rivo: cannot write %s: %s\n", path, strerror(errno));
    return -1;
  }
  return 1;
}

int platform_finish() {
  if (run.finished) return run.result;
  // Set before any writing: a call made from within the dumper gets the result so far and does not
  // start the files again.
  run.finished = 1;
  // A failure does not stop the steps after it; the other files are still written.
  if (keyscript_failures()) run.result = -1;
  if (platform_options.screenshot && screenshot_write(platform_options.screenshot) < 0) {
    fprintf(stderr, "rivo: cannot write screenshot %s: %s\n", platform_options.screenshot,
            screenshot_error());
    run.result = -1;
  }
  if (platform_options.dump && write_dump(platform_options.dump) < 0) run.result = -1;
  return run.result;
}

int platform_finished() { return run.finished; }

void platform_script_end() {
  // The files are written while the backend is still open.
  int ok = platform_finish() > 0;
  backend->close();
  exit(ok ? 0 : 1);
}

unsigned long platform_quit_requests() { return run.quit_requests; }

void platform_quit_request() {
  // Counted before the handler runs, so at the first close the handler already reads 1.
  run.quit_requests++;
  // With a handler set, the request returns to the backend and ending the run is up to the
  // handler.
  if (run.quit_handler) {
    run.quit_handler();
    return;
  }
  int ok = platform_finish() > 0;
  backend->close();
  exit(ok ? 0 : 1);
}

// ---- the clipboard and the title ----

enum { CLIPBOARD_MAX_BYTES = 64 << 20 };  // more than any document holds as text

static int read_clipboard_file(const char *path, std::string &text) {
  FILE *f = fopen(path, "rb");
  if (!f) {
    // Only a file that does not exist reads as empty; with any other error the caller's text is
    // left unchanged.
    if (errno != ENOENT) return -1;
    text.clear();
    return 1;
  }
  text.clear();
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0 && text.size() <= CLIPBOARD_MAX_BYTES) text.append(buf, n);
  int bad = ferror(f);
  int saved = errno;
  fclose(f);
  if (text.size() > CLIPBOARD_MAX_BYTES) bad = 1, saved = EFBIG;
  // Set again after fclose, since callers read the reason from errno; a text over the limit gives
  // EFBIG although no read failed.
  errno = saved;
  return bad ? -1 : 1;
}

int platform_clipboard_read(std::string &text) {
  if (platform_options.clipboard) return read_clipboard_file(platform_options.clipboard, text);
  // A backend without this function, or one that does not return 1, leads to the run's own copy,
  // which is empty until something is copied.
  if (backend->clipboard_read && backend->clipboard_read(text) == 1) return 1;
  text = run.clipboard;
  return 1;
}

int platform_clipboard_write(const std::string &text) {
  if (platform_options.clipboard) {
    HostReplace out;
    if (host_replace_open(platform_options.clipboard, &out) != 0) return -1;
    fwrite(text.data(), 1, text.size(), out.file);
    return host_replace_commit(&out) == 0 ? 1 : -1;
  }
  // Kept before the desktop is offered the text, whose answer is not looked at: a later read that
  // gets nothing from the desktop finds it here.
  run.clipboard = text;
  if (backend->clipboard_write) backend->clipboard_write(text);
  return 1;
}

void platform_set_title(const char *utf8) {
  if (backend->set_title) backend->set_title(utf8);
}
