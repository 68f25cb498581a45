// Editing benchmark: replays a long typing session in-process on the
// headless screen through the main loop's own dispatch (old Hangul and
// English, Enter, Backspace, Del, Ctrl+Y, Ins, movement and paging over a
// growing document) and reports keys per second, the median, 99th
// percentile and slowest key, and the time of one full repaint of the text
// area. Then the editing commands: a session that mixes selections, copy,
// paste, cut, undo, redo and find-again into typing, a paste of 10,000
// units and its undo, a find across a whole document, and the undo
// history's memory. The screen checksum (every screen after every key) tells whether two
// builds paint the same pixels.
// Usage: bench_edit [--units N] [--layout 2]: with N, the session starts on a
// document first filled to N units of ordinary mixed text, the cursor at its
// middle; with --layout 2 the Hangul words are typed on the two-set layout,
// finals that move to the next syllable included.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bios.h"
#include "find.h"
#include "hanlib.h"
#include "hgkit.h"
#include "keys.h"
#include "layout2.h"
#include "myutil.h"
#include "rivo.h"
#include "platform.h"
#include "scroll.h"
#include "select.h"
#include "undo.h"

using Clock = std::chrono::steady_clock;

// One pass of the main loop for `key`, without the key reader.
static void press(int key) {
  show_cursor();
  print_head();
  hide_cursor();
  dispatch_key(key);
}

// Four interleaved FNV-style lanes over the screen's words, folded into h.
static uint64_t screen_hash(uint64_t h) {
  const uint8_t *p = &hg_screen[0][0];
  uint64_t lane[4] = {h, h + 1, h + 2, h + 3};
  for (size_t i = 0; i < sizeof hg_screen; i += 32)
    for (int k = 0; k < 4; k++) {
      uint64_t w;
      memcpy(&w, p + i + 8 * k, 8);
      lane[k] = (lane[k] ^ w) * 0x100000001B3ull;
    }
  for (uint64_t l : lane) h = (h ^ l) * 0x100000001B3ull;
  return h;
}

// A session: old-Hangul words (modern and archaic jamo), English words, line
// ends, corrections and moves, paging now and then. Deterministic.
static std::vector<int> session(int words, int layout) {
  static const char *three_set[] = {"kfw", "mfs", "kG",   "Jfa", "Nvx", "dkf",
                                    "iGs", "kkf", ";nkd", "hfw", "y4z", "jGa"};
  static const char *two_set[] = {"dkssud", "gksrmf", "ekfrk", "rkqtk", "AKd", "Dkfk",
                                  "qtrma",  "dhkd",   "rKf",   "rkfk",  "tKe", "dkswk"};
  const char *const *hangul = layout == LAYOUT_TWO ? two_set : three_set;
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
    if (next(40) == 0) {  // a word typed over the line's start
      keys.push_back(KEY_INS);
      keys.push_back(KEY_HOME);
      for (const char *c = hangul[next(12)]; *c; c++) keys.push_back(*c);
      keys.push_back(KEY_INS);
      keys.push_back(KEY_END);
    }
    if (next(30) == 0) keys.push_back(KEY_LEFT), keys.push_back(KEY_DEL);
    if (next(90) == 0) keys.push_back(KEY_UP), keys.push_back(KEY_CTRL_Y), keys.push_back(KEY_END);
    if (next(120) == 0) keys.push_back(KEY_CTRL_PGUP), keys.push_back(KEY_CTRL_PGDN), keys.push_back(KEY_END);
  }
  return keys;
}

// A document of exactly `units` units: lines of 8 to 40 cells of syllables
// (modern and archaic, with and without finals), letters, spaces and a tone
// mark now and then. Deterministic.
static int fill_document(int units) {
  static const uint16_t clusters[][3] = {{0x1100, 0x1161, 0x11AB}, {0x1140, 0x119E, 0},
                                         {0x110B, 0x1173, 0x11AF}, {0x1112, 0x1161, 0x11AB},
                                         {0x1100, 0x1173, 0x11AF}, {0x1109, 0x119E, 0x11EB}};
  if (memory_reserve(units) == -1) return -1;
  unsigned r = 4321;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  int p = 0;
  while (p < units - 1) {
    for (int c = 0, cells = 8 + (int)next(33); c < cells && p + 4 < units; c++) {
      unsigned kind = next(10);
      if (kind < 6) {
        const uint16_t *cl = clusters[next(6)];
        Memory[p++] = cl[0];
        Memory[p++] = cl[1];
        if (cl[2]) Memory[p++] = cl[2];
      } else if (kind < 9) {
        Memory[p++] = (uint16_t)(next(2) ? 'a' + next(26) : ' ');
      } else {
        Memory[p++] = next(2) ? 0x302E : ' ';
      }
    }
    while (p + 4 >= units && p < units - 1) Memory[p++] = ' ';
    Memory[p++] = CR;
  }
  End_index = p - 1;
  return 1;
}

// The cursor to the start of the line holding the document's middle unit,
// that line in the top row.
static void cursor_to_middle() {
  int line = 0;
  for (int i = 0; i < End_index / 2; i++) line += Memory[i] == CR;
  Index = End_index / 2;
  memory_home();
  BY = line;
}

// The editing commands mixed into typing: selections by Shift and a move,
// copy, paste, cut, undo and redo, and finding a syllable again.
static std::vector<int> command_session(int rounds) {
  static const int commands[] = {KEY_SHIFT_LEFT,   KEY_SHIFT_LEFT, KEY_SHIFT_UP, KEY_CTRL_C,
                                 KEY_RIGHT,        KEY_CTRL_V,     KEY_CTRL_Z,   KEY_CTRL_Z,
                                 KEY_CTRL_SHIFT_Z, KEY_SHIFT_HOME, KEY_CTRL_X,   KEY_CTRL_V,
                                 KEY_CTRL_G,       KEY_ESC,        KEY_END};
  std::vector<int> keys;
  unsigned r = 777;
  for (int i = 0; i < rounds; i++) {
    for (const char *c = "kfw mfs "; *c; c++) keys.push_back(*c);
    r = r * 1103515245u + 12345u;
    keys.push_back(commands[(r >> 16) % (sizeof commands / sizeof commands[0])]);
    if (i % 25 == 24) keys.push_back(KEY_ENTER);
  }
  return keys;
}

static double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// What the editing commands cost, on the document the typing session left.
static void bench_commands() {
  std::vector<int> keys = command_session(1500);
  // Ctrl+G finds the syllable the session types, which is always there.
  press(KEY_ESC);
  if (Mode == 0) press(KEY_TOGGLE);
  for (const char *c = "kfw"; *c; c++) bios_push_key((uint8_t)*c, 0, 0);
  bios_push_key(13, 0x1C, 0);
  press(KEY_CTRL_F);
  std::vector<double> took;
  for (int k : keys) {
    auto t0 = Clock::now();
    press(k);
    took.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(took.begin(), took.end());
  printf("editing commands:     %zu keys, median / 99th pct %.1f / %.1f us, slowest %.1f us\n", took.size(),
         took[took.size() / 2], took[took.size() * 99 / 100], took.back());
  printf("undo memory:          %.1f KiB for %d steps (the whole benchmark session)\n",
         undo_memory() / 1024.0, undo_steps());

  // Pasting 10,000 units and undoing it, at the document's middle.
  std::string text;
  for (int i = 0; i < 2500; i++)
    text += i % 40 == 39 ? "\xEA\xB0\x80"
                           "a\n"
                         : "\xEA\xB0\x80"
                           "a ";  // 가, a, a space or line end
  platform_clipboard_write(text);
  std::vector<double> pastes, undos;
  for (int i = 0; i < 20; i++) {
    press(KEY_ESC);
    auto t0 = Clock::now();
    press(KEY_CTRL_V);
    auto t1 = Clock::now();
    press(KEY_CTRL_Z);
    auto t2 = Clock::now();
    pastes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    undos.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  TextLoss loss;
  printf("paste of %zu units:  %.1f us, its undo %.1f us (medians, repaint included)\n",
         units_from_clipboard_text(text, loss).size(), median(pastes), median(undos));

  // Finding across a whole document of the first buffer's size: a text
  // that is nowhere, so every cell is tried.
  rivo_reset_state();
  fill_document(MEMORY_START_UNITS);
  const uint16_t nowhere[] = {0x1100, 0x1161, 0x11A8, 'q'};
  std::vector<double> finds;
  for (int i = 0; i < 50; i++) {
    int end = 0;
    auto t0 = Clock::now();
    int at = find_match(nowhere, 4, 0, i % 2, &end);
    finds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (at != -1) printf("(found at %d)\n", at);
  }
  printf("find across %d units: %.1f us (median, tone marks counted and ignored)\n", End_index + 1,
         median(finds));
}

int main(int argc, char **argv) {
  int units = 0, layout = LAYOUT_THREE;
  for (int i = 1; i < argc; i++) {
    if (i + 1 < argc && !strcmp(argv[i], "--units")) {
      units = atoi(argv[++i]);
      if (units < 1 || units > MEMORY_UNITS) {
        fprintf(stderr, "bench_edit: --units takes 1 to %d\n", MEMORY_UNITS);
        return 2;
      }
    } else if (i + 1 < argc && !strcmp(argv[i], "--layout") && !strcmp(argv[i + 1], "2")) {
      layout = LAYOUT_TWO;
      i++;
    } else {
      fprintf(stderr, "usage: bench_edit [--units N] [--layout 2]\n");
      return 2;
    }
  }
  if (memory_allocation() == -1) {
    fprintf(stderr, "bench_edit: no memory for the document\n");
    return 1;
  }
  rivo_reset_state();
  hg_reset();
  Init_old_han();
  Init_han();
  init_screen();
  if (units) {
    if (fill_document(units) == -1) {
      fprintf(stderr, "bench_edit: no memory for a document of %d units\n", units);
      return 1;
    }
    cursor_to_middle();
  }
  print_screen(TEXT_TOP);

  Layout = (uint8_t)layout;
  std::vector<int> keys = session(2000, layout);
  std::vector<double> took;
  took.reserve(keys.size());
  double slowest = 0, total = 0;
  int slowest_key = 0;
  size_t slowest_at = 0;
  uint64_t hash = 0xCBF29CE484222325ull;
  for (size_t i = 0; i < keys.size(); i++) {
    auto t0 = Clock::now();
    press(keys[i]);
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    total += us / 1e6;
    took.push_back(us);
    if (us > slowest) slowest = us, slowest_key = keys[i], slowest_at = i;
    hash = screen_hash(hash);
  }
  std::sort(took.begin(), took.end());

  // A full screen of text for the repaint figure.
  ctrl_pg_up();
  std::vector<double> repaints;
  for (int i = 0; i < 400; i++) {
    auto r0 = Clock::now();
    print_screen(TEXT_TOP);
    repaints.push_back(std::chrono::duration<double, std::micro>(Clock::now() - r0).count());
  }
  std::sort(repaints.begin(), repaints.end());
  double repaint_us = repaints[repaints.size() / 2];

  // The block moves of the whole document: a syllable's room opened and
  // closed again at its start.
  std::vector<double> moves;
  for (int i = 0; i < 200; i++) {
    auto m0 = Clock::now();
    if (insert_memory(3) == 1) delete_memory(3);
    moves.push_back(std::chrono::duration<double, std::micro>(Clock::now() - m0).count());
  }
  std::sort(moves.begin(), moves.end());

  printf("keys replayed:        %zu (document grew to %d units, %d lines)\n", keys.size(), End_index + 1,
         (int)std::count(Memory, Memory + End_index + 1, (uint16_t)CR));
  printf("keys per second:      %.0f\n", (double)keys.size() / total);
  printf("mean key:             %.1f us\n", total * 1e6 / (double)keys.size());
  printf("median / 99th pct:    %.1f / %.1f us\n", took[took.size() / 2], took[took.size() * 99 / 100]);
  printf("slowest key:          %.1f us (key code %d, number %zu)\n", slowest, slowest_key, slowest_at);
  printf("full repaint:         %.1f us (median of print_screen of the text area)\n", repaint_us);
  printf("tail moves at start:  %.1f us (median of opening and closing 3 units of room)\n",
         moves[moves.size() / 2]);
  printf("screen checksum:      %016llx\n", (unsigned long long)screen_hash(hash));
  if (units) printf("document of %d units\n", units);
  bench_commands();
  struct rusage use;
  getrusage(RUSAGE_SELF, &use);
  printf("peak memory:          %.1f MiB\n", (double)use.ru_maxrss / 1024);
  close_memory();
  return 0;
}
