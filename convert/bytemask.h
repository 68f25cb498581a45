// Sixty-four bytes looked at at once: a mask with bit k for byte k, made
// with SSE2 where the machine has it and byte by byte elsewhere (the same
// masks either way), and the bit tricks that read two-byte codes out of one.
// And, where SSE2 is there, eight big-endian 16-bit units in the lanes of
// one register, for the loops that read units.
#pragma once
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "vector_level.h"
#if RIVO_HAS_AVX2_PATHS
#include <immintrin.h>
#endif

enum { MASK_BYTES = 64 };

// Bit k set where lo <= p[k] <= hi (unsigned bytes, lo <= hi), byte by byte.
inline std::uint64_t byte_range_mask_bytewise(const unsigned char *p, unsigned char lo, unsigned char hi) {
  std::uint64_t mask = 0;
  for (int k = 0; k < MASK_BYTES; k++) mask |= std::uint64_t(unsigned(p[k] - lo) <= unsigned(hi - lo)) << k;
  return mask;
}

// The same mask, sixteen bytes a step where SSE2 is there.
inline std::uint64_t byte_range_mask(const unsigned char *p, unsigned char lo, unsigned char hi) {
#ifdef __SSE2__
  // Shifted so that lo is the smallest signed byte: one signed compare.
  const __m128i shift = _mm_set1_epi8(char(0x80 - lo)), top = _mm_set1_epi8(char(0x80 + (hi - lo)));
  std::uint64_t mask = 0;
  for (int k = 0; k < MASK_BYTES; k += 16) {
    __m128i v = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + k)), shift);
    __m128i above = _mm_cmpgt_epi8(v, top);
    mask |= std::uint64_t(std::uint16_t(~_mm_movemask_epi8(above))) << k;
  }
  return mask;
#else
  return byte_range_mask_bytewise(p, lo, hi);
#endif
}

#if RIVO_HAS_AVX2_PATHS
// The same mask, thirty-two bytes a step.
RIVO_AVX2 inline std::uint64_t byte_range_mask_avx2(const unsigned char *p, unsigned char lo,
                                                    unsigned char hi) {
  const __m256i shift = _mm256_set1_epi8(char(0x80 - lo)), top = _mm256_set1_epi8(char(0x80 + (hi - lo)));
  std::uint64_t mask = 0;
  for (int k = 0; k < MASK_BYTES; k += 32) {
    __m256i v = _mm256_add_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + k)), shift);
    __m256i above = _mm256_cmpgt_epi8(v, top);
    mask |= std::uint64_t(~std::uint32_t(_mm256_movemask_epi8(above))) << k;
  }
  return mask;
}
#endif

// Where two-byte codes start, when every byte of `leads` starts one and
// takes the byte after it, whatever that is, and the first byte starts an
// item: in a run of leads, every other byte from the run's start. A carry
// into a run from its start clears the runs that start on an even bit.
inline std::uint64_t code_starts(std::uint64_t leads) {
  const std::uint64_t even = 0x5555555555555555;
  std::uint64_t run_starts = leads & ~(leads << 1);
  std::uint64_t from_even = leads & ~(leads + (run_starts & even));
  return (from_even & even) | (leads & ~from_even & ~even);
}

#ifdef __SSE2__
// Eight big-endian units, each in its lane.
inline __m128i units_at(const unsigned char *p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

// Lanes with lo <= u < lo + n (n >= 1), as all ones.
inline __m128i lanes_in(__m128i u, std::uint16_t lo, std::uint16_t n) {
  __m128i off = _mm_sub_epi16(u, _mm_set1_epi16(short(lo)));
  return _mm_cmpeq_epi16(_mm_subs_epu16(off, _mm_set1_epi16(short(n - 1))), _mm_setzero_si128());
}
#endif
