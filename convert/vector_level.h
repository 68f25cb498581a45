// Which vector instructions beyond the machine's baseline the loops may
// use: asked of the processor once. Every level gives the same bytes; the
// tests lower the level to compare the paths on one machine.
#pragma once

enum VectorLevel {
  VECTOR_BASE,  // SSE2 on x86-64, plain code elsewhere
  VECTOR_AVX2,  // x86-64 with AVX2 (and BMI2)
};

VectorLevel vector_level();
// The most the processor has; and a lower level to use, for tests and
// benchmarks (never more than the processor has).
VectorLevel best_vector_level();
void set_vector_level(VectorLevel level);

// Marks a function built for AVX2, called only at that level.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RIVO_HAS_AVX2_PATHS 1
#define RIVO_AVX2 __attribute__((target("avx2,bmi,bmi2")))
#else
#define RIVO_HAS_AVX2_PATHS 0
#endif
