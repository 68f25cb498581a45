#include "vector_level.h"

VectorLevel best_vector_level() {
#if RIVO_HAS_AVX2_PATHS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2")) return VECTOR_AVX2;
#endif
  return VECTOR_BASE;
}

static VectorLevel level = best_vector_level();

VectorLevel vector_level() { return level; }

void set_vector_level(VectorLevel wanted) {
  VectorLevel best = best_vector_level();
  level = wanted < best ? wanted : best;
}
