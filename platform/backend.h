// The one seam between the platform layer and the screen it shows on:
// an SDL window or a headless framebuffer driven by a key script.
#pragma once
#include <string>

#include "test_hooks.h"

struct Backend {
  const char *name;
  int (*open)();                 // 1 when the screen is available
  void (*show)(int visible);     // graphics mode shows it, text mode hides it
  void (*present)(int force);    // make the framebuffer visible (rate-limited unless force)
  void (*poll)();                // take pending input events without blocking
  void (*wait)(int timeout_ms);  // block until an input event or the timeout (-1: none)
  void (*beep)();                // the console bell, where it can be heard
  void (*close)();
  // The desktop's clipboard as UTF-8 text, and the window's title; 1, or
  // -1 when the backend has no clipboard (the run then keeps its own).
  int (*clipboard_read)(std::string &text);
  int (*clipboard_write)(const std::string &text);
  void (*set_title)(const char *utf8);
};

extern const Backend sdl_backend;
extern const Backend headless_backend;
extern const Backend *backend;  // headless until platform_init chooses

int backend_open();
void backend_show(int visible);

// For tests and benchmarks: let the SDL backend open on SDL's dummy and
// offscreen video drivers, which show nothing (there is then no desktop to
// fit the window on), and count the frames it has presented.
inline int &sdl_allow_invisible_drivers = test_hooks.sdl_allow_invisible_drivers;
unsigned long sdl_frames_presented();
struct SDL_Window *sdl_window();  // the window, while one is open
