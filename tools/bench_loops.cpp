// The converters' loops alone: a file read into memory and converted in
// the programs' 64 KiB pieces, again and again, without files or processes
// around it. tools/bench_convert.py prints its figures beside the whole
// programs'.
//   bench_loops PROGRAM FILE [base|avx2] [ROUNDS]
// prints the level used, the best round in milliseconds and nanoseconds a
// byte of input.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stream.h"
#include "vector_level.h"

namespace {

const char *const PROGRAM_NAMES[] = {"unijo", "jouni",  "jojamo",      "wanjo",
                                     "jowan", "uniutf", "uniutf-crlf", "utfuni"};
static_assert(std::size(PROGRAM_NAMES) == UTFUNI + 1);
const char *const LEVEL_NAMES[] = {"base", "avx2"};
static_assert(std::size(LEVEL_NAMES) == VECTOR_AVX2 + 1);
enum { PIECE = 1 << 16 };

int find(const char *name, const char *const *names, int count) {
  for (int k = 0; k < count; k++)
    if (std::strcmp(name, names[k]) == 0) return k;
  return -1;
}

}  // namespace

int main(int argc, char **argv) {
  int program = argc > 2 ? find(argv[1], PROGRAM_NAMES, int(std::size(PROGRAM_NAMES))) : -1;
  int level = argc > 3 ? find(argv[3], LEVEL_NAMES, int(std::size(LEVEL_NAMES))) : best_vector_level();
  int rounds = argc > 4 ? std::atoi(argv[4]) : 5;
  if (program < 0 || level < 0 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_loops PROGRAM FILE [base|avx2] [ROUNDS]\n");
    return 2;
  }
  std::ifstream file(argv[2], std::ios::binary);
  std::string in((std::istreambuf_iterator<char>(file)), {});
  if (!file && !file.eof()) {
    std::fprintf(stderr, "bench_loops: %s cannot be read\n", argv[2]);
    return 1;
  }
  set_vector_level(VectorLevel(level));
  std::vector<char> room(stream_room(PIECE));
  double best = 1e30;
  for (int r = 0; r < rounds; r++) {
    auto start = std::chrono::steady_clock::now();
    Stream s = stream_start(Program(program));
    long messages = 0;
    for (std::size_t at = 0; at < in.size(); at += PIECE) {
      std::size_t n = std::min<std::size_t>(PIECE, in.size() - at);
      stream_convert(s, reinterpret_cast<const unsigned char *>(in.data()) + at, n, room.data(), messages);
    }
    stream_finish(s, room.data(), messages);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%s %s %.1f ms %.3f ns/byte\n", PROGRAM_NAMES[program], LEVEL_NAMES[vector_level()], best * 1e3,
              in.empty() ? 0.0 : best * 1e9 / double(in.size()));
  return 0;
}
