#include "vector_level.h"

#include <cstdlib>
#include <cstring>

VectorLevel best_vector_level() {
#if RIVO_HAS_AVX2_PATHS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) return VECTOR_AVX2;
#endif
  return VECTOR_BASE;
}

// RIVO_VECTOR=base holds a program to the baseline paths, to compare them
// with the others (the output is the same); any other value changes nothing.
static VectorLevel starting_level() {
  const char *wanted = std::getenv("RIVO_VECTOR");
  return wanted && std::strcmp(wanted, "base") == 0 ? VECTOR_BASE : best_vector_level();
}

static VectorLevel level = starting_level();

VectorLevel vector_level() { return level; }

void set_vector_level(VectorLevel wanted) {
  VectorLevel best = best_vector_level();
  level = wanted < best ? wanted : best;
}
