// Editing benchmark: replays a long typing session in-process on the
// headless screen (old Hangul and English, Enter, Backspace, movement and
// paging over a growing document) and reports keys per second, the slowest
// key and the time of one full repaint of the text area.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "hanlib.h"
#include "hgkit.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"

using Clock = std::chrono::steady_clock;

// One pass of the main loop for `key`, without the key reader.
static void press(int key) {
  show_cursor();
  print_head();
  hide_cursor();
  if (text_key(key) == 1) {
    put_save_char(key, Mode);
    Change_flag = 1;
    return;
  }
  switch (key) {
    case KEY_BACKSPACE: back_space(Mode); break;
    case KEY_ENTER: carrige_return(); break;
    case KEY_HOME: home(); break;
    case KEY_UP: up(); break;
    case KEY_PGUP: pg_up(); break;
    case KEY_LEFT: left(); break;
    case KEY_RIGHT: right(); break;
    case KEY_END: end(); break;
    case KEY_DOWN: down(); break;
    case KEY_PGDN: pg_down(); break;
    case KEY_DEL: delete_(); break;
    case KEY_TOGGLE:
      mode_toggle();
      print_mode();
      break;
    default: commit_and_advance(); break;
  }
}

// A session: old-Hangul words (modern and archaic jamo), English words, line
// ends, corrections and moves, paging now and then. Deterministic.
static std::vector<int> session(int words) {
  static const char *hangul[] = {"kfw", "mfs", "kG",   "Jfa", "Nvx", "dkf",
                                 "iGs", "kkf", ";nkd", "hfw", "y4z", "jGa"};
  static const char *english[] = {"the", "quick", "old", "letters", "of", "hangul"};
  std::vector<int> keys;
  unsigned r = 12345;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  for (int w = 0; w < words; w++) {
    if (w % 9 == 8) {
      keys.push_back(KEY_TOGGLE);
      for (const char *c = english[next(6)]; *c; c++) keys.push_back(*c);
      keys.push_back(' ');
      keys.push_back(KEY_TOGGLE);
    } else {
      for (int s = 0, n = 1 + (int)next(3); s < n; s++)
        for (const char *c = hangul[next(12)]; *c; c++) keys.push_back(*c);
      keys.push_back(' ');
    }
    if (next(7) == 0) keys.push_back(KEY_BACKSPACE), keys.push_back(KEY_BACKSPACE);
    if (next(6) == 0) keys.push_back(KEY_ENTER);
    if (next(15) == 0) {
      static const int moves[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END};
      for (int m = 0; m < 4; m++) keys.push_back(moves[next(6)]);
      keys.push_back(KEY_END);
    }
    if (next(60) == 0) keys.push_back(KEY_PGUP), keys.push_back(KEY_PGDN), keys.push_back(KEY_PGDN);
  }
  return keys;
}

int main() {
  if (memory_allocation() == -1) {
    fprintf(stderr, "bench_edit: no memory for the document\n");
    return 1;
  }
  rivo_reset_state();
  hg_reset();
  Init_old_han();
  Init_han();
  init_screen();
  print_screen(TEXT_TOP);

  std::vector<int> keys = session(2000);
  std::vector<double> took;
  took.reserve(keys.size());
  double slowest = 0;
  int slowest_key = 0;
  size_t slowest_at = 0;
  auto start = Clock::now();
  for (size_t i = 0; i < keys.size(); i++) {
    auto t0 = Clock::now();
    press(keys[i]);
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    took.push_back(us);
    if (us > slowest) slowest = us, slowest_key = keys[i], slowest_at = i;
  }
  double total = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> sorted = took;
  std::sort(sorted.begin(), sorted.end());

  // A full screen of text for the repaint figure.
  ctrl_pg_up();
  const int repaints = 200;
  auto r0 = Clock::now();
  for (int i = 0; i < repaints; i++) print_screen(TEXT_TOP);
  double repaint_us = std::chrono::duration<double, std::micro>(Clock::now() - r0).count() / repaints;

  printf("keys replayed:        %zu (document grew to %d units, %d lines)\n", keys.size(), End_index + 1,
         (int)std::count(Memory, Memory + End_index + 1, (uint16_t)CR));
  printf("keys per second:      %.0f\n", (double)keys.size() / total);
  printf("mean key:             %.1f us\n", total * 1e6 / (double)keys.size());
  printf("median / 99th pct:    %.1f / %.1f us\n", sorted[sorted.size() / 2],
         sorted[sorted.size() * 99 / 100]);
  printf("slowest key:          %.1f us (key code %d, number %zu)\n", slowest, slowest_key, slowest_at);
  printf("print_screen(TEXT_TOP):     %.1f us\n", repaint_us);
  close_memory();
  return 0;
}
