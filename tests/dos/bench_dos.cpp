// Directory search and name resolution in a directory of many files, the
// host names in lower case so that every lookup has to fold case.
#include "dos.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Starts from an empty directory, so files left by an aborted run cannot change the count; the
// caller removes the returned path when done.
fs::path make_drive(int files) {
  fs::path dir = fs::temp_directory_path() / ("rivo-bench-" + std::to_string(files));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (int i = 0; i < files; i++) std::ofstream(dir / ("f" + std::to_string(i) + ".uc2")) << "x";
  // Set before dos_init, so that the A: paths below lead to the new directory.
  setenv("RIVO_DRIVE_A", dir.c_str(), 1);
  dos_init();
  return dir;
}

void search_all(benchmark::State &state) {
  fs::path dir = make_drive(int(state.range(0)));
  for (auto _ : state) {
    DosFind f;
    int n = 0;
    // One iteration is a whole scan, from the first match until a call returns nonzero.
    for (int r = dos_findfirst("A:\\*.UC2", 0x10, &f); r == 0; r = dos_findnext(&f)) n++;
    benchmark::DoNotOptimize(n);
  }
  // Counts files rather than scans, so the rates for 100 and 10000 files compare directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fs::remove_all(dir);
}
BENCHMARK(search_all)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void stat_folding_case(benchmark::State &state) {
  fs::path dir = make_drive(int(state.range(0)));
  // The middle file by number: with 100 files, F50.UC2 has to find f50.uc2.
  std::string name = "A:\\F" + std::to_string(state.range(0) / 2) + ".UC2";
  for (auto _ : state) {
    DosStat st;
    benchmark::DoNotOptimize(dos_stat(name.c_str(), &st));
  }
  fs::remove_all(dir);
}
BENCHMARK(stat_folding_case)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
