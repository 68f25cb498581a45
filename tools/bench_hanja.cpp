// Hanja benchmark: F9 after each of the readings with the most hanja, on the
// headless screen through the main loop's own dispatch, with Esc queued for
// the list: the time from the key to the candidate list painted and closed
// again, first (the table read from hanja.dic) and then as the user meets it
// on every later F9. Reports per reading the candidates, the median and the
// slowest of the repeated opens.
// Usage: bench_hanja [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bios.h"
#include "hanja.h"
#include "hanlib.h"
#include "hgkit.h"
#include "johab.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"
#include "scroll.h"

using Clock = std::chrono::steady_clock;

static double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The document: the syllable of `reading`, the cursor after it; then F9
// with Esc waiting.
static double open_list(uint16_t reading) {
  johab::Syllable s = johab::split(reading);
  init_pointer();
  Memory[0] = (uint16_t)(INITIAL_FIRST + s.initial);
  Memory[1] = (uint16_t)(0x1161 + s.vowel);
  int n = 2;
  if (s.final) Memory[n++] = (uint16_t)(0x11A7 + s.final);
  Memory[n] = CR;
  End_index = n;
  print_screen(TEXT_TOP);
  Index = n;
  X = TEXT_LEFT + 24;
  bios_push_key(KEY_ESC, 0, 0);
  Clock::time_point t = Clock::now();
  dispatch_key(KEY_F9);
  return ms_since(t);
}

int main(int argc, char **argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 200;
  if (rounds < 1 || memory_allocation() == -1) {
    fprintf(stderr, "usage: bench_hanja [ROUNDS]\n");
    return 2;
  }
  rivo_reset_state();
  hg_reset();
  Init_old_han();
  Init_han();
  init_screen();
  double first = open_list(0xAC00);  // 가: the table is read here
  if (hanja_entries() == 0) {
    fprintf(stderr, "bench_hanja: no hanja table\n");
    return 1;
  }
  // The readings with the most hanja.
  std::vector<std::pair<int, uint16_t>> readings;
  for (int k = 0, n; k < hanja_entries(); k += n) {
    int first_entry = 0;
    n = hanja_find_reading(hanja_entry_reading(k), &first_entry);
    readings.push_back({n, hanja_entry_reading(k)});
  }
  std::sort(readings.rbegin(), readings.rend());
  printf("first F9 (reads hanja.dic): %.3f ms\n", first);
  printf("reading  hanja  median ms  max ms  (%d opens each)\n", rounds);
  double worst = 0;
  for (int r = 0; r < 8 && r < (int)readings.size(); r++) {
    std::vector<double> t;
    for (int i = 0; i < rounds; i++) t.push_back(open_list(readings[r].second));
    std::sort(t.begin(), t.end());
    worst = std::max(worst, t.back());
    uint16_t code = johab::of_syllable(readings[r].second);
    printf("U+%04X (johab %04X)  %4d  %8.3f  %7.3f\n", readings[r].second, code, readings[r].first,
           t[t.size() / 2], t.back());
  }
  printf("slowest open: %.3f ms\n", worst);
  return 0;
}
