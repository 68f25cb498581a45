// The window: the framebuffer through the palette in an SDL window, scaled
// by whole pixels at first and kept at 4:3 when the user resizes it.
// Keyboard events become BIOS keystrokes by their physical position.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend.h"
#include "bios.h"
#include "hgkit.h"
#include "keymap.h"
#include "keyscript.h"
#include "platform.h"

enum {
  FRAME_MS = 16,       // one display refresh: the longest a drawing stays unseen
  PUMP_MS = 2,         // poll looks at the event queue no more often than this
  BIOS_BUFFER = 15,    // keystrokes the BIOS buffer holds; more are dropped
  SCRIPT_KEY_MS = 20,  // pause before each scripted key in a window, to watch it
  BELL_RATE = 22050,
  BELL_HZ = 880,
  BELL_MS = 120,
};

static SDL_Window *window;
static SDL_Renderer *renderer;
static SDL_Texture *texture;
static SDL_AudioDeviceID audio;
static int audio_tried;
static int visible;
static int quit_pending;  // the window was closed; told to the editor when it next waits
static unsigned long shown_serial;
static Uint32 last_present, last_pump;
static uint32_t frame[HG_HEIGHT * HG_WIDTH];

static void sdl_close() {
  if (audio) SDL_CloseAudioDevice(audio);
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (window) SDL_Quit();
  audio = 0;
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  visible = 0;
}

// The largest scale up to the asked one whose window fits on the desktop.
static int fitting_scale(int scale) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
  while (scale > 1 && (HG_WIDTH * scale > usable.w || HG_HEIGHT * scale > usable.h)) scale--;
  return scale;
}

static int sdl_open() {
  if (window) return 1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "rivo: SDL: %s\n", SDL_GetError());
    return 0;
  }
  // Without a display SDL falls back to drivers that show nothing; a window
  // no one can see would wait for keys forever.
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!driver || !strcmp(driver, "offscreen") || !strcmp(driver, "dummy")) {
    fprintf(stderr, "rivo: SDL: no display to open a window on (video driver %s)\n",
            driver ? driver : "none");
    SDL_Quit();
    return 0;
  }
  int scale =
      fitting_scale(platform_options.scale >= 1 && platform_options.scale <= 8 ? platform_options.scale : 2);
  window = SDL_CreateWindow("rivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, HG_WIDTH * scale,
                            HG_HEIGHT * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer)
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, HG_WIDTH,
                                HG_HEIGHT);
  if (!texture) {
    fprintf(stderr, "rivo: SDL: %s\n", SDL_GetError());
    if (!window) SDL_Quit();
    sdl_close();
    return 0;
  }
  SDL_RenderSetLogicalSize(renderer, HG_WIDTH, HG_HEIGHT);
  SDL_SetWindowMinimumSize(window, HG_WIDTH / 2, HG_HEIGHT / 2);
  SDL_StopTextInput();
  static int registered;
  if (!registered) atexit(sdl_close);
  registered = 1;
  shown_serial = hg_serial - 1;
  return 1;
}

static void draw_frame() {
  uint32_t lut[16];
  for (int i = 0; i < 16; i++) {
    uint8_t rgb[3];
    hg_rgb(i, rgb);
    lut[i] = 0xFF000000u | (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
  }
  const uint8_t *src = &hg_screen[0][0];
  for (int i = 0; i < HG_WIDTH * HG_HEIGHT; i++) frame[i] = lut[src[i] & 15];
  SDL_UpdateTexture(texture, nullptr, frame, HG_WIDTH * (int)sizeof frame[0]);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

static void sdl_present(int force) {
  if (!window || !visible) return;
  Uint32 now = SDL_GetTicks();
  if (!force && (hg_serial == shown_serial || now - last_present < FRAME_MS)) return;
  shown_serial = hg_serial;
  last_present = now;
  draw_frame();
}

static void sdl_show(int show) {
  if (!window) return;
  visible = show;
  if (show) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_StopTextInput();
    sdl_present(1);
  } else {
    SDL_HideWindow(window);
  }
  SDL_PumpEvents();
}

static void key_down(const SDL_KeyboardEvent &e) {
  const PcKey *k = keymap_from_sdl(e.keysym.scancode);
  if (!k) return;
  unsigned m = e.keysym.mod;
  unsigned flags = (m & KMOD_LSHIFT ? SHIFT_LEFT : 0) | (m & KMOD_RSHIFT ? SHIFT_RIGHT : 0) |
                   (m & KMOD_CTRL ? SHIFT_CTRL : 0) | (m & (KMOD_ALT | KMOD_MODE) ? SHIFT_ALT : 0);
  unsigned locks = (m & KMOD_CAPS ? LOCK_CAPS : 0) | (m & KMOD_NUM ? LOCK_NUM : 0);
  uint16_t word = keymap_word(k, flags, locks);
  if (word && bios_keys_waiting() < BIOS_BUFFER)
    bios_push_key((uint8_t)(word & 0xFF), (uint8_t)(word >> 8), (uint8_t)flags);
}

static void handle(const SDL_Event &e) {
  switch (e.type) {
    case SDL_QUIT: quit_pending = 1; break;
    case SDL_KEYDOWN: key_down(e.key); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        sdl_present(1);
      break;
    case SDL_RENDER_TARGETS_RESET: sdl_present(1); break;
    default: break;
  }
}

static void sdl_poll() {
  if (!window) return;
  Uint32 now = SDL_GetTicks();
  if (now - last_pump >= PUMP_MS) {
    last_pump = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }
  sdl_present(0);
}

// The quit request runs the editor's quit command, which may open its own
// dialog: it is made only while the editor waits for a key, never from
// inside its drawing.
static void deliver_quit() {
  if (!quit_pending) return;
  quit_pending = 0;
  platform_quit_request();
}

static void sdl_wait(int timeout_ms) {
  if (!window) platform_script_end();  // never opened: no key can come
  deliver_quit();
  if (bios_keys_waiting()) return;  // the quit request may have become a key
  if (hg_serial != shown_serial) sdl_present(1);
  SDL_Event e;
  if (keyscript_loaded()) {
    // A script types into the window too; the user's keys still count.
    if (SDL_WaitEventTimeout(&e, SCRIPT_KEY_MS)) {
      handle(e);
      while (SDL_PollEvent(&e)) handle(e);
    }
    if (quit_pending) return;
    if (bios_keys_waiting() == 0 && !keyscript_play()) platform_script_end();
    return;
  }
  int got = timeout_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout_ms);
  if (!got) return;
  handle(e);
  while (SDL_PollEvent(&e)) handle(e);
}

// A short square-wave tone; nothing when there is no audio device.
static void sdl_beep() {
  if (!window) return;
  if (!audio_tried) {
    audio_tried = 1;
    // Sound libraries complain on stderr when there is no sound card; the
    // bell is then simply not heard.
    int saved_stderr = dup(2), null_fd = open("/dev/null", O_WRONLY);
    if (saved_stderr >= 0 && null_fd >= 0) dup2(null_fd, 2);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want = {}, have;
      want.freq = BELL_RATE;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (audio) SDL_PauseAudioDevice(audio, 0);
    }
    if (saved_stderr >= 0) dup2(saved_stderr, 2);
    if (saved_stderr >= 0) close(saved_stderr);
    if (null_fd >= 0) close(null_fd);
  }
  if (!audio || SDL_GetQueuedAudioSize(audio) > 0) return;
  static int16_t tone[BELL_RATE * BELL_MS / 1000];
  const int n = (int)(sizeof tone / sizeof tone[0]), half = BELL_RATE / BELL_HZ / 2;
  for (int i = 0; i < n; i++) tone[i] = (int16_t)((i / half) % 2 ? 4000 : -4000);
  SDL_QueueAudio(audio, tone, sizeof tone);
}

const Backend sdl_backend = {"sdl", sdl_open, sdl_show, sdl_present, sdl_poll, sdl_wait, sdl_beep, sdl_close};
