// Printing benchmark: a 343-line document (old and modern Hangul clusters,
// English, tone marks) printed whole in the PCL and in the KSSM form to
// /dev/null, and once into the print preview; reports the time of a job,
// lines a second, the bytes sent and the time of drawing and sending one
// image line apart.
// Usage: bench_print [--lines N] (default 343; a long document takes more
// units than the old buffer held).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "hanlib.h"
#include "hgkit.h"
#include "printer.h"
#include "printer_port.h"
#include "rivo.h"

using Clock = std::chrono::steady_clock;

enum { RUNS = 15 };
static int LINES = 343;

static double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Lines of 8 to 23 cells, deterministic; the buffer takes some 13,000 units.
static int make_document() {
  static const uint16_t clusters[][3] = {{0x1100, 0x1161, 0x11AB}, {0x1140, 0x119E, 0},
                                         {0x110B, 0x1173, 0x11AF}, {0x1112, 0x1161, 0x11AB},
                                         {0x1100, 0x1173, 0x11AF}, {0x1109, 0x119E, 0x11EB}};
  unsigned r = 4321;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  int p = 0;
  if (memory_reserve(std::min(MEMORY_UNITS, LINES * (3 * 24 + 1))) == -1) return -1;
  for (int line = 0; line < LINES; line++) {
    int cells = 8 + (int)next(16);
    for (int c = 0; c < cells; c++) {
      unsigned kind = next(10);
      if (kind < 6) {
        const uint16_t *cl = clusters[next(6)];
        Memory[p++] = cl[0];
        Memory[p++] = cl[1];
        if (cl[2]) Memory[p++] = cl[2];
      } else if (kind < 9) {
        Memory[p++] = (uint16_t)('a' + next(26));
      } else {
        Memory[p++] = next(2) ? 0x302E : ' ';
      }
    }
    Memory[p++] = CR;
    if (p + 3 * 24 + 1 >= MEMORY_UNITS) {
      LINES = line + 1;
      break;
    }
  }
  End_index = p - 1;
  return 1;
}

static long job_bytes(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return -1;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  fclose(f);
  return n;
}

int main(int argc, char **argv) {
  if (argc == 3 && !strcmp(argv[1], "--lines") && atoi(argv[2]) > 0) {
    LINES = atoi(argv[2]);
  } else if (argc != 1) {
    fprintf(stderr, "usage: bench_print [--lines N]\n");
    return 2;
  }
  if (memory_allocation() == -1) {
    fprintf(stderr, "bench_print: no memory\n");
    return 1;
  }
  hg_reset();
  Init_old_han();
  if (make_document() == -1) {
    fprintf(stderr, "bench_print: no memory for %d lines\n", LINES);
    return 1;
  }
  printf("document: %d lines, %d units\n", LINES, End_index + 1);

  const char *names[] = {"PCL", "KSSM"};
  for (int kind : {PRINTER_PCL, PRINTER_KSSM}) {
    printer_kind = (int16_t)kind;
    // The bytes once, into a file.
    char tmp[] = "/tmp/rivo-bench-print-XXXXXX";
    int fd = mkstemp(tmp);
    if (fd < 0) return 1;
    close(fd);
    setenv("RIVO_PRN", tmp, 1);
    if (set_printer() != 1 || print_prn() != 1) return 1;
    long bytes = job_bytes(tmp);
    remove(tmp);

    setenv("RIVO_PRN", "/dev/null", 1);
    std::vector<double> times;
    for (int run = 0; run < RUNS; run++) {
      auto t = Clock::now();
      if (set_printer() != 1 || print_prn() != 1) return 1;
      times.push_back(ms_since(t));
    }
    std::sort(times.begin(), times.end());
    double median = times[RUNS / 2];
    printf("%-4s job: median %.2f ms, best %.2f ms (%d runs), %.0f lines/s, %ld bytes (%.1f MB/s)\n",
           names[kind], median, times[0], RUNS, (double)LINES / (median / 1000), bytes,
           bytes / (median / 1000) / 1e6);
  }

  // One image line apart: drawing it, and turning it into each form.
  const int reps = 2000;
  auto t = Clock::now();
  for (int i = 0; i < reps; i++) make_image(Memory);
  printf("make_image: %.2f us a line\n", ms_since(t) * 1000 / reps);
  prt = fopen("/dev/null", "wb");
  for (int kind : {PRINTER_PCL, PRINTER_KSSM}) {
    printer_kind = (int16_t)kind;
    make_cc_code();
    t = Clock::now();
    for (int i = 0; i < reps; i++) send_image();
    printf("send_image %-4s: %.2f us a line\n", names[kind], ms_since(t) * 1000 / reps);
  }
  fclose(prt);
  prt = nullptr;

  // The preview: the PCL job decoded and written as PNG pages; for the
  // default document only (a long one would leave a page per 42 lines).
  if (argc != 1) return 0;
  setenv("RIVO_PRN_PREVIEW", "/tmp/rivo-bench-preview.png", 1);
  printer_kind = PRINTER_PCL;
  t = Clock::now();
  if (set_printer() != 1 || print_prn() != 1) return 1;
  printf("preview (PCL job, PNG pages): %.1f ms\n", ms_since(t));
  for (int page = 1; page <= 8; page++) {
    std::string name = page == 1 ? "/tmp/rivo-bench-preview.png"
                                 : "/tmp/rivo-bench-preview-" + std::to_string(page) + ".png";
    remove(name.c_str());
  }
  return 0;
}
