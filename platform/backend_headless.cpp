// Headless: no window; keys come from the key script and the screen is
// written as PNG when the script asks. A key is typed only when the editor
// waits for one, as a user types after the screen has settled.
#include "backend.h"
#include "keyscript.h"
#include "platform.h"

static int headless_open() { return 1; }
static void headless_show(int) {}
static void headless_present(int) {}
static void headless_poll() {}

static void headless_wait(int) {
  if (!keyscript_play()) platform_script_end();
}

static void headless_beep() {}  // bios_bell counts it
static void headless_close() {}

static int headless_clipboard_read(std::string &) { return -1; }
static int headless_clipboard_write(const std::string &) { return -1; }
static void headless_set_title(const char *) {}

const Backend headless_backend = {
    "headless",         headless_open, headless_show,  headless_present,        headless_poll,
    headless_wait,      headless_beep, headless_close, headless_clipboard_read, headless_clipboard_write,
    headless_set_title,
};
