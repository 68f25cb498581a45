// Sixty-four bytes looked at at once: a mask with bit k for byte k, made
// with SSE2 where the machine has it and byte by byte elsewhere (the same
// masks either way), and the bit tricks that read two-byte codes out of one.
// And, where SSE2 is there, eight big-endian 16-bit units in the lanes of
// one register, for the loops that read units; sixteen with AVX2, and the
// packing of the bytes the lanes give.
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

#if RIVO_HAS_AVX2_PATHS
// With AVX2: sixteen units in the lanes of one register, and the bytes the
// lanes give packed together. The loops put each unit's bytes, the first
// lowest, in a four-byte slot of its own, and say how many of them count
// (0 to 3) in two bits a unit; a shuffle by a table indexed by four units'
// lengths moves the counted bytes of four slots together for one store.

// A value in all sixteen lanes, for a loop to set before it starts. The
// compiler is not shown the value, so it keeps it in a register or on the
// stack rather than building it again in every step (three instructions
// each).
RIVO_AVX2 inline __m256i lanes_of_avx2(std::uint16_t value) {
  __m256i v = _mm256_set1_epi16(short(value));
  asm("" : "+x"(v));
  return v;
}

RIVO_AVX2 inline __m256i units_at_avx2(const unsigned char *p) {
  const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5,
                                        4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)), swap);
}

// The units lo <= u < lo + n (1 <= n < 0x8000), set before a loop; and the
// lanes that hold one, as all ones: moved so that lo is the smallest signed
// value, one signed compare.
struct LaneRange {
  __m256i move, top;
};
RIVO_AVX2 inline LaneRange lane_range_avx2(std::uint16_t lo, std::uint16_t n) {
  return {lanes_of_avx2(std::uint16_t(0x8000 - lo)), lanes_of_avx2(std::uint16_t(0x8000 + n))};
}
RIVO_AVX2 inline __m256i lanes_in_avx2(__m256i u, const LaneRange &range) {
  return _mm256_cmpgt_epi16(range.top, _mm256_add_epi16(u, range.move));
}

// The lanes moved up by one across the halves, the last lane of `before`
// coming in.
RIVO_AVX2 inline __m256i lanes_up1_avx2(__m256i v, __m256i before) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, before, 0x03), 14);
}

// For the lengths of four slots, two bits each from the lowest, the shuffle
// that packs their counted bytes and how many there are. A slot's bytes go
// in order, or (for a unit's two-byte code held as a number) a slot of two
// goes high byte first.
struct SlotPacking {
  alignas(16) unsigned char shuffle[256][16];
  unsigned char bytes[256];
};
enum SlotOrder { BYTES_IN_ORDER, PAIR_HIGH_FIRST };
constexpr SlotPacking slot_packing(SlotOrder order) {
  SlotPacking t{};
  for (unsigned lengths = 0; lengths < 256; lengths++) {
    unsigned n = 0;
    for (unsigned slot = 0; slot < 4; slot++) {
      unsigned length = lengths >> 2 * slot & 3;
      for (unsigned b = 0; b < length; b++)
        t.shuffle[lengths][n++] =
            (unsigned char)(4 * slot + (order == PAIR_HIGH_FIRST && length == 2 ? 1 - b : b));
    }
    t.bytes[lengths] = (unsigned char)n;
    for (; n < 16; n++) t.shuffle[lengths][n] = 0x80;  // zero
  }
  return t;
}

// Writes the slots of sixteen units: `low` holds units 0-3 and 8-11, `high`
// units 4-7 and 12-15 (as unpacking 16-bit lanes gives them), `lengths`
// two bits a unit, unit 0 lowest. Stores sixteen bytes a group.
RIVO_AVX2 inline char *put_slots_avx2(const SlotPacking &packing, __m256i low, __m256i high,
                                      std::uint32_t lengths, char *at) {
  auto shuffle = [&](unsigned group) {
    return _mm_load_si128(reinterpret_cast<const __m128i *>(packing.shuffle[group]));
  };
  unsigned g0 = lengths & 0xFF, g1 = lengths >> 8 & 0xFF, g2 = lengths >> 16 & 0xFF, g3 = lengths >> 24;
  __m256i packed_low = _mm256_shuffle_epi8(low, _mm256_setr_m128i(shuffle(g0), shuffle(g2)));
  __m256i packed_high = _mm256_shuffle_epi8(high, _mm256_setr_m128i(shuffle(g1), shuffle(g3)));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm256_castsi256_si128(packed_low));
  at += packing.bytes[g0];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm256_castsi256_si128(packed_high));
  at += packing.bytes[g1];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm256_extracti128_si256(packed_low, 1));
  at += packing.bytes[g2];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm256_extracti128_si256(packed_high, 1));
  return at + packing.bytes[g3];
}
#endif
