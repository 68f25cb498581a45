// The window backend under SDL's dummy video driver: what a key costs in
// frames, and that the window's pixels are the screen's.
#include <SDL.h>

#include <cstdlib>

#include "../support/backend_swap.h"
#include "../support/key_queue.h"
#include "fixture.h"
#include "keys.h"
#include "platform.h"
#include "scroll.h"

struct Window : Editor {
  BackendSwap swap{&sdl_backend};
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdl_allow_invisible_drivers = 1;
    Editor::SetUp();
  }
  void TearDown() override {
    backend->close();
    Editor::TearDown();
  }
  static void open(int scale) {
    platform_options.scale = scale;
    hgSetDisplay(0);
    hgSetMode(1);
    Init_old_han();
    bk_color = 7;
    hgBoxFill(0, 0, 639, 479, bk_color);
  }
  // Every pixel of the window against the screen seen through the palette
  // and scaled into the 4:3 view; "" when they agree, else the first that does not.
  static std::string window_difference() {
    SDL_Surface *s = SDL_GetWindowSurface(sdl_window());
    if (!s || s->format->BytesPerPixel != 4) return "no 32-bit window surface";
    int vw = std::min(s->w, s->h * 4 / 3), vh = std::min(s->h, s->w * 3 / 4);
    int ox = (s->w - vw) / 2, oy = (s->h - vh) / 2;
    for (int wy = 0; wy < s->h; wy++)
      for (int wx = 0; wx < s->w; wx++) {
        uint32_t want = SDL_MapRGB(s->format, 0, 0, 0);
        if (wx >= ox && wx < ox + vw && wy >= oy && wy < oy + vh) {
          uint8_t rgb[3];
          hg_rgb(hg_screen[(wy - oy) * 480 / vh][(wx - ox) * 640 / vw], rgb);
          want = SDL_MapRGB(s->format, rgb[0], rgb[1], rgb[2]);
        }
        uint32_t got = ((uint32_t *)((uint8_t *)s->pixels + wy * s->pitch))[wx];
        if (got != want) return "window pixel " + std::to_string(wx) + "," + std::to_string(wy);
      }
    return "";
  }
};

// The painters check for a key before every cell. In a window that is slow
// to draw (a large scale) none of those checks may wait for a frame: one
// key costs one frame, shown when the editor next waits.
TEST_F(Window, AKeyIsPaintedWithoutWaitingForFrames) {
  open(8);
  std::vector<uint16_t> line;
  for (int i = 0; i < 40; i++) line.push_back((uint16_t)('a' + i % 26));
  load(line);
  print_screen(TEXT_TOP);
  backend->wait(0);  // the editor waits: what it drew is shown
  for (int key : {(int)'x', (int)KEY_ENTER, (int)'y', (int)KEY_BACKSPACE, (int)KEY_PGUP}) {
    SCOPED_TRACE(key);
    unsigned long before = sdl_frames_presented();
    queue_key(key);
    dispatch_key(getkey());
    EXPECT_EQ(sdl_frames_presented(), before);
    backend->wait(0);
    EXPECT_LE(sdl_frames_presented(), before + 1);
  }
  EXPECT_EQ(window_difference(), "");
}

// Only what changed is converted, so every kind of change must reach the
// window: fills, glyphs, scrolls, saved images, palette changes, and
// windows of any size (the screen keeps 4:3 with black bars).
TEST_F(Window, TheWindowShowsTheScreenAfterEveryChange) {
  open(2);
  const struct {
    const char *what;
    void (*change)();
  } changes[] = {
      {"a box", [] { hgBoxFill(10, 20, 300, 40, 4); }},
      {"a pixel", [] { hgPlotXy(639, 479, 12); }},
      {"text",
       [] {
         load({0x1100, 0x1161, 'a', CR, 'b'});
         print_screen(TEXT_TOP);
       }},
      {"a line", [] { hgLine(0, 479, 639, 0, 14); }},
      {"a scroll", [] { hgScrUp(25, 80, 615, 465, 24, 9); }},
      {"the palette", [] { hgSetRGBpalette(9, 63, 0, 0); }},
      {"a resized window", [] { SDL_SetWindowSize(sdl_window(), 1000, 700); }},
      {"a tall window",
       [] {
         SDL_SetWindowSize(sdl_window(), 333, 901);
         hgBoxFill(600, 0, 639, 479, 1);
       }},
      {"nothing", [] {}},
  };
  for (const auto &c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    backend->wait(0);
    EXPECT_EQ(window_difference(), "");
  }
}
