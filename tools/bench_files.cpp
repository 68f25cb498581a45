// Document-file benchmark: save (with its backup) and load of documents of
// 16000 units (the old buffer), 1,000,000 units and the buffer's bound
// through the editor's own commands, and the chooser's
// scan of a directory of 10,000 files, the whole chooser opened and left
// with Esc included. Runs in a fresh temporary directory on the headless
// screen and prints the median and slowest of several rounds of each.
// Usage: bench_files [DIRECTORY] (default: a new directory under $TMPDIR or /tmp)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "bios.h"
#include "dos.h"
#include "function.h"
#include "hgkit.h"
#include "keys.h"
#include "myutil.h"
#include "rivo.h"

using Clock = std::chrono::steady_clock;

enum { ROUNDS = 15, FILES = 10000 };

static void give(const char *text) {
  for (const char *c = text; *c; c++) bios_push_key((uint8_t)*c, 0, 0);
}
static void give_key(int key) {
  bios_push_key(key < KEY_SCAN_BASE ? (uint8_t)key : 0,
                key < KEY_SCAN_BASE ? 0 : (uint8_t)(key - KEY_SCAN_BASE), 0);
}

template <class F>
static void report(const char *what, F round) {
  std::vector<double> ms;
  for (int i = 0; i < ROUNDS; i++) {
    Clock::time_point t = Clock::now();
    round();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
  }
  std::sort(ms.begin(), ms.end());
  printf("%-44s median %8.3f ms   slowest %8.3f ms\n", what, ms[ms.size() / 2], ms.back());
}

int main(int argc, char **argv) {
  std::string dir;
  if (argc > 1) {
    dir = argv[1];
  } else {
    const char *tmp = getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/rivo-bench-XXXXXX";
    if (!mkdtemp(dir.data())) {
      perror("bench_files: mkdtemp");
      return 1;
    }
  }
  if (chdir(dir.c_str()) != 0) {
    perror("bench_files: chdir");
    return 1;
  }
  dos_init();
  memory_allocation();
  rivo_reset_state();
  hg_reset();
  snprintf(Path, sizeof Path, "%s", get_path());
  snprintf(Local_path, sizeof Local_path, "%s", Path);
  printf("in %s\n", dir.c_str());

  // Documents of syllables, spaces and line ends up to the last unit.
  static const uint16_t pattern[] = {0x1100, 0x1161, 0x11AF, 0x0020, 0x1102, 0x1169, 0x0041, CR};
  strcpy(File_name, "FULL.UC2");
  for (int units : {16000, 1000000, MEMORY_UNITS}) {
    static int size;
    size = units;
    if (memory_reserve(units) == -1) {
      fprintf(stderr, "bench_files: no memory for %d units\n", units);
      return 1;
    }
    for (int i = 0; i < units - 1; i++) Memory[i] = pattern[i % 8];
    Memory[units - 1] = CR;
    End_index = units - 1;
    char what[64];
    snprintf(what, sizeof what, "save, %d units, with the backup", units);
    report(what, [] {
      Change_flag = 1;
      if (save() != 1) exit(1);
    });
    snprintf(what, sizeof what, "load, %d units, by name", units);
    report(what, [] {
      give_key(KEY_HOME);
      for (int i = 0; i < 5; i++) give_key(KEY_DEL);
      give("FULL.UC2");
      give_key(KEY_ENTER);
      if (load() != 1 || End_index != size - 1) exit(1);
    });
  }

  for (int i = 0; i < FILES; i++) {
    char name[16];
    snprintf(name, sizeof name, "F%05d.UC2", i);
    if (FILE *f = fopen(name, "wb")) fclose(f);
  }
  report("scan of 10,000 files", [] {
    if (get_file_list(Path, "*.UC2") != FILE_LIST_MAX) exit(1);
  });
  report("chooser of 10,000 files, opened and left", [] {
    static char d[DIR_TEXT], n[NAME_TEXT];
    snprintf(d, sizeof d, "%s", Path);
    strcpy(n, "*.UC2");
    give_key(KEY_ESC);
    file_list(d, n);
  });
  if (argc <= 1) {
    for (int i = 0; i < FILES; i++) {
      char name[16];
      snprintf(name, sizeof name, "F%05d.UC2", i);
      unlink(name);
    }
    unlink("FULL.UC2");
    unlink("FULL.BAK");
    chdir("/");
    rmdir(dir.c_str());
  }
  return 0;
}
