// The window: the framebuffer through the palette in an SDL window, scaled
// by whole pixels at first and kept at 4:3 when the user resizes it.
// Keyboard events become BIOS keystrokes by their physical position.
//
// The window's pixels are the window surface itself: each present converts
// only the pixels the kit reports changed, scaled by a column and a row map,
// and hands only those rectangles to the display.
#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backend.h"
#include "bios.h"
#include "hgkit.h"
#include "keymap.h"
#include "keyscript.h"
#include "platform.h"

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

enum {
  PUMP_MS = 2,          // poll looks at the event queue no more often than this
  BUSY_FRAME_MS = 100,  // work that runs this long without a wait shows a frame this often
  BIOS_BUFFER = 15,     // keystrokes the BIOS buffer holds; more are dropped
  SCRIPT_KEY_MS = 20,   // pause before each scripted key in a window, to watch it
  MAX_RECTS = 16,       // changed strips handed to the display one by one; more are merged
  BELL_RATE = 22050,
  BELL_HZ = 880,
  BELL_MS = 120,
};

static struct {
  SDL_Window *window;
  SDL_Surface *surface;  // the window's pixels; null until fetched after a size change
  SDL_AudioDeviceID audio;
  int audio_tried, registered;
  int visible;
  int quit_pending;    // the window was closed; told to the editor when it next waits
  int all_stale;       // the window shows nothing of the screen yet: convert it all
  int resend;          // the display lost the window's pixels: send them again
  int surface_failed;  // told on stderr once
  unsigned long shown_serial;
  Uint32 last_frame_end, last_pump, busy_since;
  uint32_t lut[16];               // palette index -> the surface's pixel value
  SDL_Rect view;                  // where the screen lies in the window (the rest is black)
  std::vector<int> column_of;     // window column in the view -> screen column
  std::vector<int> first_column;  // screen column -> its first window column in the view (and one past)
  std::vector<int> first_row;     // screen row -> its first window row in the view (and one past)
  unsigned long frames;           // presented, for tests and benchmarks
  int right_alt_alone;            // Right Alt is down and no other key came since
  int altgr_pressed;              // the X key just pressed is AltGr (Level 3 or Mode switch)
#ifdef SDL_VIDEO_DRIVER_X11
  Display *xdisplay;
  Window xwindow, dead_xwindow;  // the X window, and one destroyed from outside
  int (*previous_x_error)(Display *, XErrorEvent *);
  int x_errors_caught;
#endif
} sdl;

unsigned long sdl_frames_presented() { return sdl.frames; }
SDL_Window *sdl_window() { return sdl.window; }

// ---- the window destroyed from outside (X11) ----

#ifdef SDL_VIDEO_DRIVER_X11
// Requests SDL still makes on a window someone else destroyed fail; Xlib's
// default would end the program. Those failures are expected and ignored.
// The first tells of the destruction; those that follow (SDL's own destroying
// of it among them) tell nothing new and ask no second quit.
static int x_error(Display *display, XErrorEvent *e) {
  if (e->resourceid && (e->resourceid == sdl.xwindow || e->resourceid == sdl.dead_xwindow)) {
    if (e->resourceid != sdl.dead_xwindow) {
      sdl.dead_xwindow = sdl.xwindow;
      sdl.quit_pending = 1;
    }
    return 0;
  }
  return sdl.previous_x_error ? sdl.previous_x_error(display, e) : 0;
}

static void watch_x_window() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  sdl.xwindow = 0;
  if (!SDL_GetWindowWMInfo(sdl.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  sdl.xdisplay = info.info.x11.display;
  sdl.xwindow = info.info.x11.window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// Before SDL opens the display: SDL passes errors on to the handler it
// found and puts that one back when it closes, which is when the last
// requests to a destroyed window fail.
static void catch_x_errors() {
  if (!sdl.x_errors_caught) sdl.previous_x_error = XSetErrorHandler(x_error);
  sdl.x_errors_caught = 1;
}

// The X events behind SDL's: a window destroyed from outside, and whether the
// key just pressed is AltGr, which SDL reports as Right Alt.
static void note_x_event(const SDL_Event &e) {
  if (e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  XEvent x = e.syswm.msg->msg.x11.event;
  if (x.type == KeyPress) {
    KeySym k = XLookupKeysym(&x.xkey, 0);
    sdl.altgr_pressed = k == XK_ISO_Level3_Shift || k == XK_Mode_switch;
  }
  if (x.type == DestroyNotify && sdl.xwindow && x.xdestroywindow.window == sdl.xwindow) {
    sdl.dead_xwindow = sdl.xwindow;
    sdl.quit_pending = 1;
  }
}

static int window_destroyed() { return sdl.xwindow && sdl.dead_xwindow == sdl.xwindow; }

// SDL hides a window before destroying it and waits for the display to say
// it is unmapped; of a window destroyed from outside that news may have come
// and gone already (a window manager's frame makes it likely), and the wait
// would never end. The news is given again, for the wait to find at once;
// unasked, it goes by as an event of a window no longer known.
static void unblock_destroy() {
  if (!window_destroyed() || !sdl.xdisplay) return;
  XEvent e = {};
  e.xunmap.type = UnmapNotify;
  e.xunmap.display = sdl.xdisplay;
  e.xunmap.event = e.xunmap.window = sdl.xwindow;
  XPutBackEvent(sdl.xdisplay, &e);
}
#else
static void watch_x_window() {}
static void catch_x_errors() {}
static void note_x_event(const SDL_Event &) {}
static int window_destroyed() { return 0; }
static void unblock_destroy() {}
#endif

// ---- opening and closing ----

static void close_window() {
  unblock_destroy();
  if (sdl.window) SDL_DestroyWindow(sdl.window);
  sdl.window = nullptr;
  sdl.surface = nullptr;
}

static void sdl_close() {
  if (sdl.audio) SDL_CloseAudioDevice(sdl.audio);
  sdl.audio = 0;
  int was_open = sdl.window != nullptr;
  close_window();
  if (was_open) SDL_Quit();
  sdl.visible = 0;
}

// The largest scale up to the asked one whose window fits on the desktop.
static int fitting_scale(int scale) {
  SDL_Rect usable;
  if (sdl_allow_invisible_drivers || SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
  while (scale > 1 && (HG_WIDTH * scale > usable.w || HG_HEIGHT * scale > usable.h)) scale--;
  return scale;
}

static int create_window() {
  int scale =
      fitting_scale(platform_options.scale >= 1 && platform_options.scale <= 8 ? platform_options.scale : 2);
  sdl.window = SDL_CreateWindow("rivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, HG_WIDTH * scale,
                                HG_HEIGHT * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!sdl.window) return 0;
  SDL_SetWindowMinimumSize(sdl.window, HG_WIDTH / 2, HG_HEIGHT / 2);
  SDL_StopTextInput();
  watch_x_window();
  sdl.surface = nullptr;
  sdl.all_stale = 1;
  return 1;
}

// Runs `f` with stderr sent to /dev/null: libraries SDL loads complain there
// about what is simply missing (sound cards, Wayland sockets).
template <typename F>
static auto quietly(F f) {
  fflush(stderr);
  int saved = dup(2), null_fd = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null_fd >= 0) dup2(null_fd, 2);
  auto result = f();
  if (saved >= 0) dup2(saved, 2);
  if (saved >= 0) close(saved);
  if (null_fd >= 0) close(null_fd);
  return result;
}

static int display_named() {
  const char *x = getenv("DISPLAY"), *w = getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

static const char no_window_hint[] = "run `rivo --headless` to work without one";

static int sdl_open() {
  if (sdl.window) return 1;
  if (!display_named() && !sdl_allow_invisible_drivers) {
    fprintf(stderr, "rivo: no display to open a window on (DISPLAY is not set); %s\n", no_window_hint);
    return 0;
  }
  catch_x_errors();
  if (quietly([] { return SDL_Init(SDL_INIT_VIDEO); }) != 0) {
    fprintf(stderr, "rivo: cannot open a window: %s; %s\n", SDL_GetError(), no_window_hint);
    return 0;
  }
  // SDL falls back to drivers that show nothing; a window no one can see
  // would wait for keys forever.
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!sdl_allow_invisible_drivers && (!driver || !strcmp(driver, "offscreen") || !strcmp(driver, "dummy"))) {
    fprintf(stderr, "rivo: cannot open a window: no display SDL can show one on; %s\n", no_window_hint);
    SDL_Quit();
    return 0;
  }
  // On X the window surface is shared memory sent to the display as it is;
  // a texture behind it would make every present redraw the whole window.
  // Other drivers have no surface of their own and keep the texture.
  if (driver && !strcmp(driver, "x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!create_window()) {
    fprintf(stderr, "rivo: cannot open a window: %s; %s\n", SDL_GetError(), no_window_hint);
    SDL_Quit();
    return 0;
  }
  if (!sdl.registered) atexit(sdl_close);
  sdl.registered = 1;
  sdl.busy_since = SDL_GetTicks();
  return 1;
}

// ---- presenting ----

// The surface for the window's current size, with the view and the maps
// that scale the screen into it; false when there is none.
static bool fetch_surface() {
  if (sdl.surface) return true;
  sdl.surface = SDL_GetWindowSurface(sdl.window);
  if (!sdl.surface) {
    if (!sdl.surface_failed) fprintf(stderr, "rivo: cannot draw into the window: %s\n", SDL_GetError());
    sdl.surface_failed = 1;
    return false;
  }
  watch_x_window();  // a surface drawn through a texture may have made the X window anew
  int w = sdl.surface->w, h = sdl.surface->h;
  // The largest 4:3 view that fits, centred; black bars fill the rest.
  int vw = std::max(1, std::min(w, h * HG_WIDTH / HG_HEIGHT));
  int vh = std::max(1, std::min(h, w * HG_HEIGHT / HG_WIDTH));
  sdl.view = {(w - vw) / 2, (h - vh) / 2, vw, vh};
  // Window pixel X of the view shows screen column X * 640 / vw; screen
  // column x is shown from window column first_column[x] on.
  sdl.column_of.resize((size_t)vw);
  for (int X = 0; X < vw; X++) sdl.column_of[(size_t)X] = (int)((long)X * HG_WIDTH / vw);
  sdl.first_column.resize(HG_WIDTH + 1);
  for (int x = 0; x <= HG_WIDTH; x++)
    sdl.first_column[(size_t)x] = (int)(((long)x * vw + HG_WIDTH - 1) / HG_WIDTH);
  sdl.first_row.resize(HG_HEIGHT + 1);
  for (int y = 0; y <= HG_HEIGHT; y++)
    sdl.first_row[(size_t)y] = (int)(((long)y * vh + HG_HEIGHT - 1) / HG_HEIGHT);
  SDL_FillRect(sdl.surface, nullptr, SDL_MapRGB(sdl.surface->format, 0, 0, 0));
  sdl.all_stale = 1;
  return true;
}

// The palette as the surface's pixel values.
static void map_palette() {
  for (int i = 0; i < 16; i++) {
    uint8_t rgb[3];
    hg_rgb(i, rgb);
    sdl.lut[i] = SDL_MapRGB(sdl.surface->format, rgb[0], rgb[1], rgb[2]);
  }
}

// Screen pixels x1..x2 of row y into the window rows that show them.
static void convert_span(int y, int x1, int x2) {
  SDL_Surface *s = sdl.surface;
  const int bpp = s->format->BytesPerPixel;
  const int X1 = sdl.first_column[(size_t)x1], X2 = sdl.first_column[(size_t)x2 + 1];
  const int Y1 = sdl.first_row[(size_t)y], Y2 = sdl.first_row[(size_t)y + 1];
  if (X1 >= X2 || Y1 >= Y2) return;  // a small window shows this row or column nowhere
  uint8_t *row = (uint8_t *)s->pixels + (size_t)(sdl.view.y + Y1) * (size_t)s->pitch +
                 (size_t)(sdl.view.x + X1) * (size_t)bpp;
  const uint8_t *src = hg_screen[y];
  const int *column = &sdl.column_of[(size_t)X1];
  const int n = X2 - X1;
  const int k = sdl.view.w / HG_WIDTH;
  if (bpp == 4 && k * HG_WIDTH == sdl.view.w && k <= 8) {
    // Whole-pixel scale: each screen pixel is k window pixels in a row.
    uint32_t *out = (uint32_t *)row;
    uint32_t lut[16];  // a copy the stores below cannot alias
    memcpy(lut, sdl.lut, sizeof lut);
    if (k == 2) {
      for (int x = x1; x <= x2; x++, out += 2) {
        uint64_t v = lut[src[x] & 15];
        v |= v << 32;
        memcpy(out, &v, 8);
      }
    } else {
      for (int x = x1; x <= x2; x++, out += k) {
        uint32_t v = lut[src[x] & 15];
        for (int j = 0; j < k; j++) out[j] = v;
      }
    }
  } else if (bpp == 4) {
    uint32_t *out = (uint32_t *)row, lut[16];
    memcpy(lut, sdl.lut, sizeof lut);
    for (int i = 0; i < n; i++) out[i] = lut[src[column[i]] & 15];
  } else {
    for (int i = 0; i < n; i++) {
      uint32_t v = sdl.lut[src[column[i]] & 15];
      if (bpp == 2) {
        uint16_t v16 = (uint16_t)v;
        memcpy(row + 2 * i, &v16, 2);
      } else {
        memcpy(row + (size_t)bpp * (size_t)i, &v, (size_t)bpp);  // little-endian 24-bit pixels
      }
    }
  }
  for (int Y = Y1 + 1; Y < Y2; Y++)
    memcpy(row + (size_t)(Y - Y1) * (size_t)s->pitch, row, (size_t)n * (size_t)bpp);
}

// Converts what changed (`all`: everything) and hands the display one
// rectangle per strip of changed rows, merged into one when there are many;
// the whole window when `send_all` (the display lost what it showed, the
// surface still holds it).
static void draw_changes(int all, int send_all) {
  const HgChanges &c = hg_changes();
  if (SDL_MUSTLOCK(sdl.surface) && SDL_LockSurface(sdl.surface) != 0) return;
  SDL_Rect rects[MAX_RECTS];
  int n = 0, merged = 0;
  int top = all ? 0 : c.top, bottom = all ? HG_HEIGHT - 1 : c.bottom;
  for (int y = top; y <= bottom;) {
    if (!all && c.left[y] > c.right[y]) {
      y++;
      continue;
    }
    int strip_top = y, left = HG_WIDTH, right = -1;
    for (; y <= bottom && (all || c.left[y] <= c.right[y]); y++) {
      int x1 = all ? 0 : c.left[y], x2 = all ? HG_WIDTH - 1 : c.right[y];
      convert_span(y, x1, x2);
      left = std::min(left, x1);
      right = std::max(right, x2);
    }
    SDL_Rect r = {sdl.view.x + sdl.first_column[(size_t)left], sdl.view.y + sdl.first_row[(size_t)strip_top],
                  sdl.first_column[(size_t)right + 1] - sdl.first_column[(size_t)left],
                  sdl.first_row[(size_t)y] - sdl.first_row[(size_t)strip_top]};
    if (r.w <= 0 || r.h <= 0) continue;
    if (n == MAX_RECTS) {
      SDL_UnionRect(&rects[0], &r, &rects[0]);
      merged = 1;
    } else {
      rects[n++] = r;
    }
  }
  if (SDL_MUSTLOCK(sdl.surface)) SDL_UnlockSurface(sdl.surface);
  if (merged)
    for (int i = 1; i < n; i++) SDL_UnionRect(&rects[0], &rects[i], &rects[0]);
  if (all || send_all)
    SDL_UpdateWindowSurface(sdl.window);
  else if (n)
    SDL_UpdateWindowSurfaceRects(sdl.window, rects, merged ? 1 : n);
}

// Shows what changed since the last frame (everything after a resize, an
// exposure or a palette change).
static void present_frame() {
  if (!sdl.window || !sdl.visible || !fetch_surface()) return;
  int all = sdl.all_stale || hg_changes().palette;
  if (all) map_palette();
  draw_changes(all, sdl.resend);
  hg_changes_taken();
  sdl.all_stale = sdl.resend = 0;
  sdl.shown_serial = hg_serial;
  sdl.frames++;
  sdl.last_frame_end = SDL_GetTicks();
}

static int frame_owed() {
  return sdl.visible && (hg_serial != sdl.shown_serial || sdl.all_stale || sdl.resend);
}

static void sdl_present(int force) {
  if (force || frame_owed()) present_frame();
}

static void sdl_show(int show) {
  if (!sdl.window) return;
  sdl.visible = show;
  if (show) {
    SDL_ShowWindow(sdl.window);
    SDL_RaiseWindow(sdl.window);
    SDL_StopTextInput();
    sdl.all_stale = 1;
    present_frame();
  } else {
    SDL_HideWindow(sdl.window);
  }
  SDL_PumpEvents();
}

// ---- events ----

static void key_down(const SDL_KeyboardEvent &e) {
  const PcKey *k = keymap_from_sdl(e.keysym.scancode);
  sdl.right_alt_alone = e.keysym.scancode == SDL_SCANCODE_RALT && !e.repeat && !sdl.altgr_pressed;
  if (!k) return;
  unsigned m = e.keysym.mod;
  unsigned flags = (m & KMOD_LSHIFT ? SHIFT_LEFT : 0) | (m & KMOD_RSHIFT ? SHIFT_RIGHT : 0) |
                   (m & KMOD_CTRL ? SHIFT_CTRL : 0) | (m & (KMOD_ALT | KMOD_MODE) ? SHIFT_ALT : 0);
  unsigned locks = (m & KMOD_CAPS ? LOCK_CAPS : 0) | (m & KMOD_NUM ? LOCK_NUM : 0);
  uint16_t word = keymap_word(k, flags, locks);
  if (word && bios_keys_waiting() < BIOS_BUFFER)
    bios_push_key((uint8_t)(word & 0xFF), (uint8_t)(word >> 8), (uint8_t)flags);
}

// Right Alt pressed and let go alone is the Hangul key, as on Korean
// keyboards without one; with another key it is Alt. Where the keyboard
// layout makes it AltGr (SDL's Mode key, or X's Level 3 shift) it is never
// the Hangul key.
static void key_up(const SDL_KeyboardEvent &e) {
  if (e.keysym.scancode != SDL_SCANCODE_RALT || !sdl.right_alt_alone) return;
  sdl.right_alt_alone = 0;
  if (e.keysym.sym == SDLK_MODE) return;
  uint16_t word = keymap_word(keymap_find("Hangul"), 0, 0);
  if (bios_keys_waiting() < BIOS_BUFFER) bios_push_key(0, (uint8_t)(word >> 8), 0);
}

// A mouse event at window pixel (x, y), in screen pixels. A press or a
// turn of the wheel on the black bars around the view is nothing; a drag
// or release there is taken at the view's edge.
static void mouse_event(int event, int x, int y) {
  const SDL_Rect &v = sdl.view;
  if (v.w <= 0 || v.h <= 0) return;
  int outside = x < v.x || y < v.y || x >= v.x + v.w || y >= v.y + v.h;
  if (outside && (event == MOUSE_PRESS || event == MOUSE_WHEEL_UP || event == MOUSE_WHEEL_DOWN)) return;
  if (bios_keys_waiting() >= BIOS_BUFFER && event != MOUSE_DRAG) return;
  x = std::clamp(x - v.x, 0, v.w - 1);
  y = std::clamp(y - v.y, 0, v.h - 1);
  bios_push_mouse(event, x * HG_WIDTH / v.w, y * HG_HEIGHT / v.h);
}

// Events only record what is owed; frames are drawn when the editor waits.
static void handle(const SDL_Event &e) {
  switch (e.type) {
    case SDL_QUIT: sdl.quit_pending = 1; break;
    case SDL_KEYDOWN: key_down(e.key); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) mouse_event(MOUSE_PRESS, e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) mouse_event(MOUSE_RELEASE, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.state & SDL_BUTTON_LMASK) mouse_event(MOUSE_DRAG, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      if (e.wheel.y) mouse_event(e.wheel.y > 0 ? MOUSE_WHEEL_UP : MOUSE_WHEEL_DOWN, mx, my);
      break;
    }
    case SDL_KEYUP: key_up(e.key); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        sdl.surface = nullptr;
        sdl.all_stale = 1;
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        sdl.resend = 1;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: sdl.resend = 1; break;  // a texture behind the surface was lost
    case SDL_SYSWMEVENT: note_x_event(e); break;
    default: break;
  }
}

static void pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

// A key check while the editor draws: events are taken, but a frame is
// never drawn for it, so no key waits for the display. Work that runs long
// without waiting for a key still shows how far it got, a few times a second.
static void sdl_poll() {
  if (!sdl.window) return;
  Uint32 now = SDL_GetTicks();
  if (now - sdl.last_pump >= PUMP_MS) {
    sdl.last_pump = now;
    pump();
  }
  if (frame_owed() && now - sdl.busy_since >= BUSY_FRAME_MS && now - sdl.last_frame_end >= BUSY_FRAME_MS)
    present_frame();
}

// The quit request runs the editor's quit command, which may open its own
// dialog: it is made only while the editor waits for a key, never from
// inside its drawing. A window destroyed from outside is made again first,
// for that dialog to show in.
static void deliver_quit() {
  if (!sdl.quit_pending) return;
  sdl.quit_pending = 0;
  if (window_destroyed()) {
    close_window();
    if (!create_window()) {
      // Ended as when the display hangs up: unsaved work goes to the rescue file.
      fprintf(stderr, "rivo: the window was destroyed and cannot be made again: %s\n", SDL_GetError());
      raise(SIGHUP);
      exit(1);
    }
    if (sdl.visible) sdl_show(1);
  }
  platform_quit_request();
}

static void sdl_wait(int timeout_ms) {
  if (!sdl.window) platform_script_end();  // never opened: no key can come
  deliver_quit();
  if (bios_keys_waiting()) return;  // the quit request may have become a key
  if (frame_owed()) present_frame();
  SDL_Event e;
  if (keyscript_loaded()) {
    // A script types into the window too; the user's keys still count.
    if (SDL_WaitEventTimeout(&e, SCRIPT_KEY_MS)) {
      handle(e);
      pump();
    }
    sdl.busy_since = SDL_GetTicks();
    if (sdl.quit_pending) return;
    if (bios_keys_waiting() == 0 && !keyscript_play()) platform_script_end();
    return;
  }
  int got = timeout_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout_ms);
  if (got) {
    handle(e);
    pump();
  }
  if (!bios_keys_waiting() && frame_owed()) present_frame();  // a resize or an exposure
  sdl.busy_since = SDL_GetTicks();
}

// ---- the bell ----

// A short square-wave tone; nothing when there is no audio device.
static void sdl_beep() {
  if (!sdl.window) return;
  if (!sdl.audio_tried) {
    sdl.audio_tried = 1;
    sdl.audio = quietly([] {
      SDL_AudioDeviceID device = 0;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want = {}, have;
        want.freq = BELL_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device) SDL_PauseAudioDevice(device, 0);
      }
      return device;
    });
  }
  if (!sdl.audio || SDL_GetQueuedAudioSize(sdl.audio) > 0) return;
  int16_t tone[BELL_RATE * BELL_MS / 1000];
  const int n = (int)(sizeof tone / sizeof tone[0]), half = BELL_RATE / BELL_HZ / 2;
  for (int i = 0; i < n; i++) tone[i] = (int16_t)((i / half) % 2 ? 4000 : -4000);
  SDL_QueueAudio(sdl.audio, tone, sizeof tone);
}

// ---- the clipboard and the title ----

static int sdl_clipboard_read(std::string &text) {
  if (!sdl.window) return -1;
  char *t = SDL_GetClipboardText();  // "" when it is empty or holds no text
  if (!t) return -1;
  text = t;
  SDL_free(t);
  return 1;
}

static int sdl_clipboard_write(const std::string &text) {
  if (!sdl.window) return -1;
  return SDL_SetClipboardText(text.c_str()) == 0 ? 1 : -1;
}

#ifdef SDL_VIDEO_DRIVER_X11
// SDL writes the title through the C library's locale, which the editor
// leaves as "C": _NET_WM_NAME then keeps the first title and WM_NAME gets
// the UTF-8 bytes as Latin-1. The window manager reads _NET_WM_NAME, so the
// title goes there as the UTF-8 it is, and WM_NAME (Latin-1 by definition)
// gets the same with every character outside ASCII as '?'.
static void set_x_title(const char *utf8) {
  if (!sdl.xwindow || window_destroyed()) return;
  Atom net_name = XInternAtom(sdl.xdisplay, "_NET_WM_NAME", False),
       utf8_string = XInternAtom(sdl.xdisplay, "UTF8_STRING", False);
  XChangeProperty(sdl.xdisplay, sdl.xwindow, net_name, utf8_string, 8, PropModeReplace,
                  (const unsigned char *)utf8, (int)strlen(utf8));
  std::string latin;
  for (const char *p = utf8; *p; p++)
    if ((*p & 0xC0) != 0x80) latin += (*p & 0x80) ? '?' : *p;
  XChangeProperty(sdl.xdisplay, sdl.xwindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  (const unsigned char *)latin.data(), (int)latin.size());
  XFlush(sdl.xdisplay);
}
#endif

static void sdl_set_title(const char *utf8) {
  if (!sdl.window) return;
  SDL_SetWindowTitle(sdl.window, utf8);
#ifdef SDL_VIDEO_DRIVER_X11
  set_x_title(utf8);
#endif
}

const Backend sdl_backend = {"sdl",        sdl_open, sdl_show,  sdl_present,        sdl_poll,
                             sdl_wait,     sdl_beep, sdl_close, sdl_clipboard_read, sdl_clipboard_write,
                             sdl_set_title};
