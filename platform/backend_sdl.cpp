#include "backend.h"
static int sdl_open() { return 0; }
static void sdl_show(int) {}
static void sdl_present(int) {}
static void sdl_poll() {}
static void sdl_wait(int) {}
static void sdl_beep() {}
static void sdl_close() {}
const Backend sdl_backend = {"sdl", sdl_open, sdl_show, sdl_present, sdl_poll, sdl_wait, sdl_beep, sdl_close};
