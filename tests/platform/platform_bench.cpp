// Figures for the platform layer: what a screen update, a poll during
// painting, a screenshot and a key script cost. With a display it measures
// the SDL window too. Run: build/tests/platform/platform_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend.h"
#include "hgkit.h"
#include "keyscript.h"
#include "platform.h"
#include "screenshot.h"

using Clock = std::chrono::steady_clock;

// Average microseconds for one of n runs since t0.
static double us_since(Clock::time_point t0, int n) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n;
}

int main() {
  hg_reset();
  // Sixteen bars of 40 pixels fill the width of 640, one for each colour, so the screenshot has a
  // picture with all colours to pack.
  for (int i = 0; i < 16; i++) hgBoxFill(i * 40, 0, i * 40 + 39, 479, i);

  std::string script;
  // Each line has 37 bytes and gives 9 items: six typed characters, one repeat and two chords.
  for (int i = 0; i < 20000; i++) script += "Hello <Right*3><Alt+X><LShift+Space>\n";
  std::vector<ScriptItem> items;
  std::string error;
  auto t0 = Clock::now();
  keyscript_parse(script, items, error);
  // Bytes per microsecond are the same number as millions of bytes per second, so no factor is
  // needed.
  printf("key script parse: %.1f MB/s (%zu items)\n", script.size() / (us_since(t0, 1)), items.size());

  const char *png = "/tmp/rivo-bench.png";
  t0 = Clock::now();
  for (int i = 0; i < 20; i++) screenshot_write(png);
  printf("screenshot 640x480 PNG: %.2f ms\n", us_since(t0, 20) / 1000);
  remove(png);

  const char *x = getenv("DISPLAY"), *w = getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(w && *w)) {
    printf("no display: window figures skipped\n");
    return 0;
  }
  // platform_init is not called here, so the backend and the scale are set by hand before the
  // window opens.
  backend = &sdl_backend;
  platform_options.scale = 2;
  if (!backend->open()) return 1;
  backend->show(1);
  // A changed frame at 2x: each present shows what the kit reports changed.
  const struct {
    const char *what;
    int x1, y1, x2, y2;
  } changes[] = {
      {"the whole screen", 0, 0, 639, 479},
      {"a row of text and the status line", 25, 56, 615, 104},
      {"one glyph", 300, 200, 323, 223},
  };
  for (const auto &c : changes) {
    std::vector<double> took;
    for (int i = 0; i < 200; i++) {
      // The colour moves on with each round, so every present has a real change to show.
      hgVBoxFill(c.x1, c.y1, c.x2, c.y2, i & 15);
      if (c.y2 - c.y1 < 100) hgVBoxFill(195, 55, 275, 70, (i + 1) & 15);
      // The clock starts after the drawing, so only the present is measured.
      t0 = Clock::now();
      backend->present(1);
      took.push_back(us_since(t0, 1));
    }
    std::sort(took.begin(), took.end());
    // With 200 sorted times the median is entry 100 and the 99th percentile entry 198, the second
    // slowest.
    printf("window present at 2x, %s changed: median %.3f ms, 99th pct %.3f ms\n", c.what,
           took[took.size() / 2] / 1000, took[took.size() * 99 / 100] / 1000);
  }
  const int polls = 2000000;
  t0 = Clock::now();
  for (int i = 0; i < polls; i++) backend->poll();
  printf("poll while nothing changed: %.3f us\n", us_since(t0, polls));
  t0 = Clock::now();
  for (int i = 0; i < polls; i++) {
    // A plot before each poll gives the poll something new to notice; the printed time covers both
    // calls.
    hgVPlotXy(i % 640, 1, i & 15);
    backend->poll();
  }
  printf("plot + poll during painting: %.3f us\n", us_since(t0, polls));
  backend->close();
  return 0;
}
