// The modern jamo, those of the precomposed syllables, and how the block
// steps of the loops that read units (unijo, uniutf) class units into
// modern clusters: eight units a step with SSE2, sixteen with AVX2, each in
// its own 16-bit lane, and the units after a step read too, to see where
// its last cluster ends.
#pragma once
#include <cstdint>

#include "bytemask.h"
#include "johab.h"

// The jamo of the precomposed syllables, in Unicode order.
enum : std::uint32_t {
  MODERN_CHO_FIRST = 0x1100,
  MODERN_CHO_LAST = MODERN_CHO_FIRST + johab::INITIALS - 1,
  MODERN_JUNG_FIRST = 0x1161,
  MODERN_JUNG_LAST = MODERN_JUNG_FIRST + johab::VOWELS - 1,
  MODERN_JONG_BEFORE = 0x11A7,  // final index 0 is "none"
  MODERN_JONG_FIRST = MODERN_JONG_BEFORE + 1,
  MODERN_JONGS = johab::FINALS - 1,
  MODERN_JONG_LAST = MODERN_JONG_BEFORE + johab::FINALS - 1,
};

// A step's units, and the bytes it reads: two units more, where its last
// cluster may end.
enum { BLOCK_UNITS = 8, BLOCK_READ = 2 * (BLOCK_UNITS + 2) };
enum { WIDE_UNITS = 16, WIDE_READ = 2 * (WIDE_UNITS + 2) };

#ifdef __SSE2__
// The classes of eight units that make modern clusters: initials, vowels
// after an initial and finals after such a vowel (the unit before the
// step ends a cluster or a line: no initial, no vowel); of the units after
// them, the vowels and finals; and how many units the step takes, eight
// to ten, its last cluster's vowel and final included.
struct Clusters {
  __m128i cho, vowel, final, next_jung, after_jong;
  unsigned units;
};
inline Clusters clusters_of(__m128i u, __m128i next, __m128i after) {
  __m128i cho = lanes_in(u, MODERN_CHO_FIRST, johab::INITIALS);
  __m128i vowel = _mm_and_si128(lanes_in(u, MODERN_JUNG_FIRST, johab::VOWELS), _mm_slli_si128(cho, 2));
  __m128i final = _mm_and_si128(lanes_in(u, MODERN_JONG_FIRST, MODERN_JONGS), _mm_slli_si128(vowel, 2));
  __m128i next_jung = lanes_in(next, MODERN_JUNG_FIRST, johab::VOWELS),
          next_jong = lanes_in(next, MODERN_JONG_FIRST, MODERN_JONGS),
          after_jong = lanes_in(after, MODERN_JONG_FIRST, MODERN_JONGS);
  // The last cluster may take the ninth and tenth units.
  __m128i ninth = _mm_or_si128(_mm_and_si128(next_jung, cho), _mm_and_si128(next_jong, vowel));
  __m128i tenth = _mm_and_si128(after_jong, _mm_and_si128(next_jung, cho));
  unsigned units =
      BLOCK_UNITS + (unsigned(_mm_movemask_epi8(ninth)) >> 15) + (unsigned(_mm_movemask_epi8(tenth)) >> 15);
  return {cho, vowel, final, next_jung, after_jong, units};
}
#endif

#if RIVO_HAS_AVX2_PATHS
// The modern jamo's ranges, set before a loop; and the classes of sixteen
// units that make modern clusters: initials, vowels after an initial and
// finals after such a vowel, the last lanes of the step before carried in;
// and of the units after them, the vowels and finals that a cluster the
// last lanes start may take.
struct JamoRanges {
  LaneRange cho, jung, jong;
};
RIVO_AVX2 inline JamoRanges modern_jamo_avx2() {
  return {lane_range_avx2(MODERN_CHO_FIRST, johab::INITIALS),
          lane_range_avx2(MODERN_JUNG_FIRST, johab::VOWELS),
          lane_range_avx2(MODERN_JONG_FIRST, MODERN_JONGS)};
}
struct WideClusters {
  __m256i cho, vowel, final, next_jung, after_jong;
};
RIVO_AVX2 inline WideClusters wide_clusters_avx2(const JamoRanges &r, __m256i u, __m256i next, __m256i after,
                                                 __m256i cho_before, __m256i vowel_before) {
  __m256i cho = lanes_in_avx2(u, r.cho);
  __m256i vowel = _mm256_and_si256(lanes_in_avx2(u, r.jung), lanes_up1_avx2(cho, cho_before));
  return {cho, vowel, _mm256_and_si256(lanes_in_avx2(u, r.jong), lanes_up1_avx2(vowel, vowel_before)),
          lanes_in_avx2(next, r.jung), lanes_in_avx2(after, r.jong)};
}
// How many units after the sixteen the last cluster takes: the
// seventeenth (a vowel after an initial, a final after a vowel) and the
// eighteenth.
RIVO_AVX2 inline unsigned taken_after_avx2(const WideClusters &c) {
  std::uint32_t initials = std::uint32_t(_mm256_movemask_epi8(c.cho)),
                vowels = std::uint32_t(_mm256_movemask_epi8(c.vowel)),
                finals_after = std::uint32_t(_mm256_movemask_epi8(c.after_jong));
  return ((initials | (vowels & finals_after << 2)) >> 31) + ((initials & finals_after) >> 31);
}

#endif
