#include "johab_loops.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "bytemask.h"
#include "clusters.h"
#include "iso_c.h"
#include "jamo.h"
#include "johab.h"
#include "ksc5601.h"
#include "nj_tbj.h"

// The loops are the programs' whole work. Each has a fast path for what
// Korean text is mostly made of (runs of two-byte codes, whole clusters),
// taken a word at a time where it can be, and a general step for one item
// that the fast path hands everything else to. Branches that depend on the
// text are answered by tables, and a code that is written or not is stored
// anyway and counted in only when it is: the room has space for it.

// Eight bytes as one number, the first byte highest; and back.
static inline std::uint64_t load_be64(const unsigned char *p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  return w;
}
static inline void store_be64(char *p, std::uint64_t w) {
  if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  std::memcpy(p, &w, sizeof w);
}
// Two bytes as one number as the machine loads them, and back: the block
// tables are indexed by the bytes as they load and hold the bytes to write
// as they store, so no byte of an item is moved on its own.
static constexpr std::uint16_t loaded(unsigned first, unsigned second) {
  return std::uint16_t(std::endian::native == std::endian::little ? (second & 0xFF) << 8 | (first & 0xFF)
                                                                  : (first & 0xFF) << 8 | (second & 0xFF));
}
static inline std::uint16_t load16(const unsigned char *p) {
  std::uint16_t n;
  std::memcpy(&n, p, sizeof n);
  return n;
}
// The k-th of the four two-byte codes in a word.
static inline unsigned code_of(std::uint64_t w, int k) { return unsigned(w >> (48 - 16 * k) & 0xFFFF); }
static inline std::uint64_t codes(unsigned a, unsigned b, unsigned c, unsigned d) {
  return std::uint64_t(a) << 48 | std::uint64_t(b) << 32 | std::uint64_t(c) << 16 | d;
}
// The top bits of a word's bytes, and of the first byte of each of its four
// two-byte codes.
enum : std::uint64_t { HIGH_BITS = 0x8080808080808080, FOUR_LEADS = 0x8000800080008000 };

// Where a word does not go the fast way, the general step takes at least
// a word's worth of bytes before words are tried again: text of short
// words would make every try a wrong guess.
static inline std::size_t stretch_end(std::size_t i, std::size_t size) { return std::min(size - 1, i + 8); }

static inline void put_if(char *&at, std::uint16_t code, bool wanted) {
  char *start = at;
  put_tbj(at, code);
  at = start + (wanted ? 2 : 0);
}

static inline char *not_converted(long &messages, char *at) {
  messages++;
  put_code(at, 0x0020);
  return at;
}

/* unijo: UCS-2 units to johab */

enum : std::uint16_t {
  FIELD_BITS = 31,
  VOWEL_SHIFT = 5,
  INITIAL_SHIFT = 10,
  NO_FINAL_FIELD = johab::FINAL_NONE,
  // The two fillers with no final: a cluster before any jamo is seen.
  FILLER_CLUSTER = johab::code(johab::INITIAL_FILL, johab::VOWEL_FILL, johab::FINAL_NONE),
};

// The jamo that johab has fields for, as offsets into the row U+1100..U+11FF.
enum {
  VOWELS_AT = VOWEL_FIRST - JAMO_BASE,
  VOWELS_END = 0x117B - JAMO_BASE,
  FINALS_AT = FINAL_FIRST - JAMO_BASE,
  FINALS_END = 0x11C3 - JAMO_BASE,
};

struct Unijo {
  int flag;
  std::uint16_t cluster;
};

// Writes the held cluster when it has its vowel; a held initial stays held.
static inline void write_held_pair(Unijo &s, char *&at) {
  put_if(at, s.cluster, s.flag == 2);
  s.flag &= 1;
}

// One unit of the row of jamo; jamo is its offset in the row.
static inline char *unijo_jamo(Unijo &s, unsigned jamo, long &messages, char *at) {
  if (jamo < VOWELS_AT) {  // an initial, or the initial filler
    write_held_pair(s, at);
    // The vowel slot holds the filler, for a final straight after it.
    s.cluster =
        std::uint16_t((FILLER_CLUSTER & ~(FIELD_BITS << INITIAL_SHIFT)) | cho_index[jamo] << INITIAL_SHIFT);
    s.flag = 1;
  } else if (jamo < VOWELS_END) {  // a vowel, or the vowel filler
    // A vowel that follows no initial is a cluster of its own, not a new
    // vowel for the last cluster's initial.
    if (s.flag != 1) {
      write_held_pair(s, at);
      s.cluster = FILLER_CLUSTER;
    }
    s.cluster = std::uint16_t((s.cluster & ~(FIELD_BITS << VOWEL_SHIFT)) | jung_index[jamo] << VOWEL_SHIFT);
    s.flag = 2;
  } else if (jamo >= FINALS_AT && jamo < FINALS_END) {
    if (s.flag == 0) s.cluster = FILLER_CLUSTER;  // a lone final
    put_tbj(at, std::uint16_t((s.cluster & ~FIELD_BITS) | jong_index[jamo]));
    s.flag = 0;
  } else {  // an old jamo johab has no field for: a held initial survives it
    write_held_pair(s, at);
    *at++ = '\r';
    *at++ = ' ';
    messages++;
  }
  return at;
}

static inline char *unijo_unit(Unijo &s, unsigned u, long &messages, char *at) {
  if (u - JAMO_BASE < JAMO_COUNT) return unijo_jamo(s, u - JAMO_BASE, messages, at);
  write_held_pair(s, at);
  if (u - 0x0020 < 0x0060) {
    *at++ = char(iso10646_to_ascii(std::uint16_t(u)));  // a held initial stays held
  } else if (u - ISO_C_BASE < unsigned(ISO_C_SIZE)) {
    put_tbj(at, ISO_C[u - ISO_C_BASE]);
  } else if (u == 0x000D) {
    *at++ = '\r';
    *at++ = '\n';
    s.flag = 0;
  } else {  // a held initial survives a unit that cannot be converted
    *at++ = '\r';
    *at++ = ' ';
    messages++;
  }
  return at;
}

static inline unsigned unit_at(const unsigned char *p) {
  std::uint16_t u;
  std::memcpy(&u, p, sizeof u);
  if constexpr (std::endian::native == std::endian::little) u = __builtin_bswap16(u);
  return u;
}

// Eight units a step where SSE2 is there, while they are all modern
// clusters, ASCII characters and line ends: each unit is classed, and each
// initial's code made from the vowel and final after it, in its own 16-bit
// lane; only the writing of each lane's bytes (two for an initial or a line
// end, one for ASCII, none for a vowel or final) goes in turn. A block that
// holds anything else goes the way below, which gives the same bytes. The
// units after the eighth are read to see where its cluster ends: a step
// takes eight to ten units.
#ifdef __SSE2__
// The fields of the modern jamo, as sums the lanes can make: johab leaves
// gaps among the vowel fields after every sixth value and skips final 18.
static constexpr unsigned initial_field(unsigned k) { return k + 2; }
static constexpr unsigned vowel_field(unsigned k) { return k + 3 + 2 * ((k >= 5) + (k >= 11) + (k >= 17)); }
static constexpr unsigned final_field(unsigned k) { return k + 2 + (k >= 16); }
static_assert([] {
  for (unsigned k = 0; k < johab::INITIALS; k++)
    if (cho_index[MODERN_CHO_FIRST + k - JAMO_BASE] != initial_field(k)) return false;
  for (unsigned k = 0; k < johab::VOWELS; k++)
    if (jung_index[MODERN_JUNG_FIRST + k - JAMO_BASE] != vowel_field(k)) return false;
  for (unsigned k = 0; k < MODERN_JONGS; k++)
    if (jong_index[MODERN_JONG_FIRST + k - JAMO_BASE] != final_field(k)) return false;
  return FINALS_END - FINALS_AT == MODERN_JONGS;
}());

static std::size_t unijo_blocks(const unsigned char *data, std::size_t i, std::size_t size, char *&at_) {
  char *at = at_;
  for (; i + BLOCK_READ <= size;) {
    const unsigned char *p = data + i;
    __m128i u = units_at(p), next = units_at(p + 2), after = units_at(p + 4);
    Clusters classes = clusters_of(u, next, after);
    __m128i cho = classes.cho, after_jong = classes.after_jong;
    __m128i cr = _mm_cmpeq_epi16(u, _mm_set1_epi16(0x000D)), ascii = lanes_in(u, 0x0020, 0x0060);
    __m128i ok =
        _mm_or_si128(_mm_or_si128(ascii, cr), _mm_or_si128(_mm_and_si128(cho, classes.next_jung),
                                                           _mm_or_si128(classes.vowel, classes.final)));
    if (_mm_movemask_epi8(ok) != 0xFFFF) break;
    unsigned units = classes.units;
    // Each initial's code: the fields as initial_field() and the others say.
    __m128i c = _mm_add_epi16(_mm_sub_epi16(u, _mm_set1_epi16(short(MODERN_CHO_FIRST))), _mm_set1_epi16(2));
    __m128i v = _mm_sub_epi16(next, _mm_set1_epi16(short(MODERN_JUNG_FIRST)));
    __m128i gaps = _mm_add_epi16(
        _mm_add_epi16(_mm_cmpgt_epi16(v, _mm_set1_epi16(4)), _mm_cmpgt_epi16(v, _mm_set1_epi16(10))),
        _mm_cmpgt_epi16(v, _mm_set1_epi16(16)));  // minus the gaps before it
    v = _mm_sub_epi16(_mm_add_epi16(v, _mm_set1_epi16(3)), _mm_add_epi16(gaps, gaps));
    __m128i f = _mm_sub_epi16(after, _mm_set1_epi16(short(MODERN_JONG_FIRST)));
    f = _mm_sub_epi16(_mm_add_epi16(f, _mm_set1_epi16(2)), _mm_cmpgt_epi16(f, _mm_set1_epi16(15)));
    f = _mm_or_si128(_mm_and_si128(after_jong, f),
                     _mm_andnot_si128(after_jong, _mm_set1_epi16(NO_FINAL_FIELD)));
    __m128i code = _mm_or_si128(_mm_or_si128(_mm_set1_epi16(short(0x8000)), _mm_slli_epi16(c, INITIAL_SHIFT)),
                                _mm_or_si128(_mm_slli_epi16(v, VOWEL_SHIFT), f));
    // The bytes in writing order, the first lowest: a code high byte first.
    code = _mm_or_si128(_mm_slli_epi16(code, 8), _mm_srli_epi16(code, 8));
    __m128i bytes = _mm_or_si128(
        _mm_and_si128(cho, code),
        _mm_or_si128(_mm_and_si128(ascii, u), _mm_and_si128(cr, _mm_set1_epi16('\r' | '\n' << 8))));
    __m128i length = _mm_sub_epi16(_mm_and_si128(_mm_or_si128(cho, cr), _mm_set1_epi16(2)), ascii);
    alignas(16) std::uint16_t out[BLOCK_UNITS], lengths[BLOCK_UNITS];
    _mm_store_si128(reinterpret_cast<__m128i *>(out), bytes);
    _mm_store_si128(reinterpret_cast<__m128i *>(lengths), length);
    for (int k = 0; k < BLOCK_UNITS; k++) {
      std::uint16_t b = out[k];
      if constexpr (std::endian::native == std::endian::big) b = __builtin_bswap16(b);
      std::memcpy(at, &b, sizeof b);
      at += lengths[k];
    }
    i += 2 * units;
  }
  at_ = at;
  return i;
}
#endif

#if RIVO_HAS_AVX2_PATHS
// The same step with AVX2: sixteen units classed and coded at once
// (the units after them read too, for the last cluster), and the lanes'
// bytes packed four lanes to a store.
static constexpr SlotPacking code_packing = slot_packing(PAIR_HIGH_FIRST);

RIVO_AVX2 static std::size_t unijo_blocks_avx2(const unsigned char *data, std::size_t i, std::size_t size,
                                               char *&at_) {
  char *at = at_;
  const JamoRanges jamo = modern_jamo_avx2();
  const LaneRange ascii_range = lane_range_avx2(0x0020, 0x0060);
  // A code from its units: the fields as initial_field() and the others
  // say, shifted into place and added, the units' offsets folded into one
  // sum. The sum holds "no final"; a final's field is counted in less that.
  const __m256i gap1 = lanes_of_avx2(MODERN_JUNG_FIRST + 4), gap2 = lanes_of_avx2(MODERN_JUNG_FIRST + 10),
                gap3 = lanes_of_avx2(MODERN_JUNG_FIRST + 16),
                final_gap = lanes_of_avx2(MODERN_JONG_FIRST + 15),
                final_base = lanes_of_avx2(MODERN_JONG_FIRST - 2 + NO_FINAL_FIELD),
                sum_base = lanes_of_avx2(std::uint16_t(0x8000 + (initial_field(0) << INITIAL_SHIFT) +
                                                       ((vowel_field(0) - MODERN_JUNG_FIRST) << VOWEL_SHIFT) +
                                                       NO_FINAL_FIELD));
  // A line end's bytes as a code, from its unit; a lane's length, two bits.
  const __m256i cr_unit = lanes_of_avx2(0x000D), cr_code = lanes_of_avx2(('\r' << 8 | '\n') - 0x000D),
                one_byte = lanes_of_avx2(0x00FF), two_bytes = lanes_of_avx2(0xFF00);
  // The step always moves on by sixteen units, as uniutf's does: the next
  // step's first lanes find the vowel and final of a cluster the last lane
  // started, and where the steps stop, the units it took are counted in.
  __m256i cho_before = _mm256_setzero_si256(), vowel_before = _mm256_setzero_si256();
  unsigned taken_after = 0;
  for (; i + WIDE_READ <= size; i += 2 * WIDE_UNITS) {
    const unsigned char *p = data + i;
    __m256i u = units_at_avx2(p), next = units_at_avx2(p + 2), after = units_at_avx2(p + 4);
    WideClusters c = wide_clusters_avx2(jamo, u, next, after, cho_before, vowel_before);
    __m256i cr = _mm256_cmpeq_epi16(u, cr_unit), ascii = lanes_in_avx2(u, ascii_range);
    __m256i ok =
        _mm256_or_si256(_mm256_or_si256(ascii, cr), _mm256_or_si256(_mm256_and_si256(c.cho, c.next_jung),
                                                                    _mm256_or_si256(c.vowel, c.final)));
    if (_mm256_movemask_epi8(ok) != -1) break;
    cho_before = c.cho;
    vowel_before = c.vowel;
    taken_after = taken_after_avx2(c);
    // Each initial's code. The vowel fields skip two values after each gap
    // (a gap's mask is -1).
    __m256i gaps =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_cmpgt_epi16(next, gap1), _mm256_cmpgt_epi16(next, gap2)),
                         _mm256_cmpgt_epi16(next, gap3));
    __m256i f = _mm256_and_si256(c.after_jong, _mm256_sub_epi16(_mm256_sub_epi16(after, final_base),
                                                                _mm256_cmpgt_epi16(after, final_gap)));
    __m256i code = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_slli_epi16(u, INITIAL_SHIFT), _mm256_slli_epi16(next, VOWEL_SHIFT)),
        _mm256_add_epi16(_mm256_sub_epi16(f, _mm256_slli_epi16(gaps, VOWEL_SHIFT + 1)), sum_base));
    __m256i own = _mm256_add_epi16(u, _mm256_and_si256(cr, cr_code));  // ASCII, a line end
    code = _mm256_blendv_epi8(own, code, c.cho);
    // Two bits a lane: one for ASCII, two for an initial or a line end.
    __m256i length = _mm256_or_si256(_mm256_and_si256(ascii, one_byte),
                                     _mm256_and_si256(_mm256_or_si256(c.cho, cr), two_bytes));
    const __m256i zero = _mm256_setzero_si256();
    at = put_slots_avx2(code_packing, _mm256_unpacklo_epi16(code, zero), _mm256_unpackhi_epi16(code, zero),
                        std::uint32_t(_mm256_movemask_epi8(length)), at);
  }
  i += 2 * taken_after;
  at_ = at;
  return i;
}
#endif

static char *unijo_feed(Stream &stream, const unsigned char *data, std::size_t size, long &messages,
                        char *at) {
  // The state in locals, which the compiler keeps in registers.
  Unijo s = {stream.flag, stream.cluster};
  std::size_t i = 0;
  if (stream.held >= 0) {
    at = unijo_unit(s, unsigned(stream.held << 8 | data[0]), messages, at);
    stream.held = -1;
    i = 1;
  }
#if RIVO_HAS_AVX2_PATHS
  const bool wide = vector_level() >= VECTOR_AVX2;
#endif
  while (i + 1 < size) {
    // With nothing held, an initial and a vowel make a cluster, and a final
    // after them ends it; anything else after them starts afresh, as it
    // would after the cluster was written.
#if RIVO_HAS_AVX2_PATHS
    if (wide && s.flag == 0) i = unijo_blocks_avx2(data, i, size, at);
#endif
#ifdef __SSE2__
    if (s.flag == 0) i = unijo_blocks(data, i, size, at);
#endif
    if (s.flag == 0)
      for (; i + 6 <= size; i += 4) {
        unsigned initial = unit_at(data + i) - JAMO_BASE, vowel = unit_at(data + i + 2) - JAMO_BASE;
        if (initial >= VOWELS_AT || vowel - VOWELS_AT >= VOWELS_END - VOWELS_AT) break;
        unsigned final = unit_at(data + i + 4) - JAMO_BASE;
        unsigned code = johab::code(cho_index[initial], jung_index[vowel], 0);
        if (final - FINALS_AT < FINALS_END - FINALS_AT) {
          code |= jong_index[final];
          i += 2;
        } else {
          code |= NO_FINAL_FIELD;
        }
        put_tbj(at, std::uint16_t(code));
      }
    if (i + 1 >= size) break;
    at = unijo_unit(s, unit_at(data + i), messages, at);
    i += 2;
  }
  if (i < size) stream.held = data[i];
  stream.flag = s.flag;
  stream.cluster = s.cluster;
  return at;
}

static char *unijo_end(Stream &stream, char *at) {
  stream.held = -1;  // a last odd byte is half a unit: ignored
  Unijo s = {stream.flag, stream.cluster};
  write_held_pair(s, at);
  stream.flag = s.flag;
  return at;
}

/* jouni: johab to complete syllables; jojamo: johab to jamo sequences */

// jojamo's units for the fields of a johab code, as tbj_to_nj gives them
// (0x0000 for a value that carries no jamo): the initial and vowel by the
// code's ten field bits above the final, placed as the first two of four
// units in a word; the final by its field, as the third.
enum {
  HEAD_SHIFT = VOWEL_SHIFT,
  HEADS = 1 << 10,
  FILLER_HEAD = (FILLER_CLUSTER >> HEAD_SHIFT) & (HEADS - 1)
};
struct JojamoUnits {
  std::uint64_t head[HEADS], jong[32];
};
static constexpr JojamoUnits jojamo_units = [] {
  JojamoUnits units{};
  for (unsigned h = 0; h < HEADS; h++) {
    unsigned cho = h >> 5, jung = h & 31;
    std::uint64_t c = cho < std::size(iso_cho) ? iso_cho[cho] : 0,
                  j = jung < std::size(iso_jung) ? iso_jung[jung] : 0;
    units.head[h] = c << 48 | j << 32;
  }
  for (unsigned f = 0; f < std::size(iso_jong); f++) units.jong[f] = std::uint64_t(iso_jong[f]) << 16;
  return units;
}();

// jojamo: the jamo of one johab code, stored as one word of which four or
// six bytes count.
static inline char *jojamo_code(unsigned t, char *at) {
  unsigned head = t >> HEAD_SHIFT & (HEADS - 1), jong = tbj_jong(std::uint16_t(t));
  if (head == FILLER_HEAD && jong >= 2 && jong <= 29) {  // a lone final, in the vowel's place
    store_be64(at, codes(INITIAL_FILLER, iso_jong[jong], 0, 0));
    return at + 4;
  }
  store_be64(at, jojamo_units.head[head] | jojamo_units.jong[jong]);
  return at + (jong == NO_FINAL_FIELD ? 4 : 6);
}

// jouni: the complete syllable of one johab code; MISSING_UNIT for none.
enum { MISSING_UNIT = ISO_C_BASE + ISO_C_SIZE };
static inline unsigned jouni_unit(unsigned t) { return ISO_C_BASE + ISO_C_INDEX_OF_TBJ[t]; }

static inline char *jouni_code(unsigned t, long &messages, char *at) {
  unsigned unit = jouni_unit(t);
  bool found = unit != MISSING_UNIT;
  put_code(at, std::uint16_t(found ? unit : 0x0020));
  messages += !found;
  return at;
}

// Four codes that all have complete syllables, or false.
static inline bool jouni_four(std::uint64_t w, char *at) {
  unsigned a = jouni_unit(code_of(w, 0)), b = jouni_unit(code_of(w, 1)), c = jouni_unit(code_of(w, 2)),
           d = jouni_unit(code_of(w, 3));
  store_be64(at, codes(a, b, c, d));
  return a != MISSING_UNIT && b != MISSING_UNIT && c != MISSING_UNIT && d != MISSING_UNIT;
}

// The items of a block, by their first two bytes as they load: a byte
// of 0x80 or more, or a CR, starts a pair (a code, or a CR with the byte
// after it); any other byte is an item by itself, whatever follows it.
static constexpr bool starts_pair(unsigned first) { return first >= 0x80 || first == 0x0D; }

// jouni's unit for every item a block holds, as its bytes stand in the
// output. A code with no complete syllable, a CR without LF and a control
// byte give JOUNI_MISSING, which has the top bit of its first byte set, as
// no unit jouni writes has (they are below U+8000): the items' units, or'd
// together, tell whether a block goes the general way.
static constexpr std::uint16_t as_written(unsigned unit) { return loaded(unit >> 8, unit); }
enum : std::uint16_t { JOUNI_MISSING = as_written(0xFFFF), MISSING_BIT = as_written(0x8000) };
static_assert(ISO_C_BASE + ISO_C_SIZE <= 0x8000);
struct JouniItems {
  std::uint16_t unit[0x10000 + 1];  // a gather reads four bytes: the last entry's and the spare after it
  JouniItems() {
    for (unsigned first = 0; first < 0x100; first++)
      for (unsigned second = 0; second < 0x100; second++) {
        unsigned u = first >= 0x80                   ? jouni_unit(first << 8 | second)
                     : first == 0x0D                 ? (second == 0x0A ? 0x000D : MISSING_UNIT)
                     : first >= 0x20 && first < 0x80 ? ascii_to_iso10646(std::uint8_t(first))
                                                     : unsigned(MISSING_UNIT);
        unit[loaded(first, second)] = u == MISSING_UNIT ? std::uint16_t(JOUNI_MISSING) : as_written(u);
      }
  }
};
// Made the first time a block is taken, as jojamo's table is, not at every
// program's start.
static const std::uint16_t *jouni_units() {
  static const JouniItems items;
  return items.unit;
}

// A two-byte johab code, or a CR and the byte after it.
template <Program program>
static inline char *johab_pair(unsigned first, unsigned second, long &messages, char *at) {
  if (first == 0x0D) {
    if (program == JOJAMO || second == 0x0A)
      put_code(at, 0x000D);
    else
      at = not_converted(messages, at);
    return at;
  }
  unsigned t = first << 8 | second;
  return program == JOUNI ? jouni_code(t, messages, at) : jojamo_code(t, at);
}

// jojamo's word and length for one item of a block: a code, a CR with the
// byte after it, or one ASCII byte.
static inline std::uint64_t jojamo_item(bool pair, unsigned first, unsigned second, unsigned &length) {
  unsigned t = first << 8 | second, head = t >> HEAD_SHIFT & (HEADS - 1), jong = tbj_jong(std::uint16_t(t));
  bool lone_final = head == FILLER_HEAD && jong >= 2 && jong <= 29;
  std::uint64_t code = lone_final ? codes(INITIAL_FILLER, iso_jong[jong], 0, 0)
                                  : jojamo_units.head[head] | jojamo_units.jong[jong];
  unsigned code_length = lone_final || jong == NO_FINAL_FIELD ? 4 : 6;
  // Selected by masks: a branch here would be a guess at the text.
  std::uint64_t take = -std::uint64_t(pair && first != 0x0D), cr = -std::uint64_t(first == 0x0D);
  std::uint64_t single = std::uint64_t((0x000D & cr) | (first & ~cr)) << 48;
  length = unsigned((code_length & take) | (2 & ~take));
  return (code & take) | (single & ~take);
}

// jojamo's word for every item a block holds, by the same number as
// jouni's, with its length in the low byte, which the next item's bytes
// overwrite: 512 KiB, made the first time a block is taken.
struct JojamoItems {
  std::uint64_t word[0x10000];
  JojamoItems() {
    for (unsigned first = 0; first < 0x100; first++)
      for (unsigned second = 0; second < 0x100; second++) {
        unsigned length;
        std::uint64_t w = jojamo_item(starts_pair(first), first, second, length);
        word[loaded(first, second)] = w | length;
      }
  }
};
static const std::uint64_t *jojamo_words() {
  static const JojamoItems items;
  return items.word;
}

// Where a block's pairs start (a byte of 0x80 or more, or a CR, with the
// byte after it) and where its items start; false when a control byte is
// an item by itself, which sends the block the general way.
static inline bool block_items(const unsigned char *p, std::uint64_t &starts, std::uint64_t &items) {
  std::uint64_t high = byte_range_mask(p, 0x80, 0xFF), cr = byte_range_mask(p, 0x0D, 0x0D);
  std::uint64_t controls = ~byte_range_mask(p, 0x20, 0xFF);
  starts = code_starts(high | cr);
  items = ~(starts << 1);
  return !(controls & items & ~starts);
}
#if RIVO_HAS_AVX2_PATHS
// The top bits of sixty-four bytes, thirty-two in each register.
RIVO_AVX2 static inline std::uint64_t top_bits(__m256i low, __m256i high) {
  return std::uint32_t(_mm256_movemask_epi8(low)) | std::uint64_t(std::uint32_t(_mm256_movemask_epi8(high)))
                                                        << 32;
}
// The same, with each mask read off thirty-two bytes by one compare.
RIVO_AVX2 inline bool block_items_avx2(const unsigned char *p, std::uint64_t &starts, std::uint64_t &items) {
  const __m256i cr_byte = _mm256_set1_epi8(0x0D), space = _mm256_set1_epi8(0x20);
  __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)),
          high = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32));
  std::uint64_t leads = top_bits(low, high);
  std::uint64_t cr = top_bits(_mm256_cmpeq_epi8(low, cr_byte), _mm256_cmpeq_epi8(high, cr_byte));
  // Signed, below 0x20 is a control byte or one of 0x80 and more.
  std::uint64_t controls = top_bits(_mm256_cmpgt_epi8(space, low), _mm256_cmpgt_epi8(space, high)) & ~leads;
  starts = code_starts(leads | cr);
  items = ~(starts << 1);
  return !(controls & items & ~starts);
}
#endif

// Sixty-four bytes at a time, each item in its turn without a branch on the
// text: a code, CR LF (jojamo: CR and any byte), an ASCII character. A block
// that holds anything else (a control byte, a code jouni has no syllable
// for) goes the general way. Built for each vector level (items finds the
// block's items); the result is the end of what was taken.
template <Program program, bool (*items_of)(const unsigned char *, std::uint64_t &, std::uint64_t &)>
[[gnu::always_inline]] inline std::size_t johab_blocks(const unsigned char *data, std::size_t i,
                                                       std::size_t size, char *&at_) {
  char *at = at_;
  const std::uint64_t *jojamo_word = program == JOJAMO ? jojamo_words() : nullptr;
  const std::uint16_t *jouni_unit_of = program == JOUNI ? jouni_units() : nullptr;
  while (i + MASK_BYTES + 1 <= size) {
    const unsigned char *p = data + i;
    std::uint64_t starts, items;
    if (!items_of(p, starts, items)) break;
    char *out = at;
    unsigned seen = 0;
    for (std::uint64_t rest = items; rest; rest &= rest - 1) {
      int k = std::countr_zero(rest);
      unsigned item = load16(p + k);  // a single byte's table entry ignores the byte after it
      if (program == JOUNI) {
        std::uint16_t unit = jouni_unit_of[item];
        seen |= unit;
        std::memcpy(out, &unit, sizeof unit);
        out += 2;
      } else {
        std::uint64_t word = jojamo_word[item];
        store_be64(out, word);
        out += word & 0xFF;
      }
    }
    if (seen & MISSING_BIT) break;
    at = out;
    i += MASK_BYTES + (starts >> 63);
  }
  at_ = at;
  return i;
}
template <Program program>
static std::size_t johab_blocks_base(const unsigned char *data, std::size_t i, std::size_t size, char *&at) {
  return johab_blocks<program, block_items>(data, i, size, at);
}

#if RIVO_HAS_AVX2_PATHS
template <Program program>
RIVO_AVX2 static std::size_t johab_blocks_avx2(const unsigned char *data, std::size_t i, std::size_t size,
                                               char *&at) {
  return johab_blocks<program, block_items_avx2>(data, i, size, at);
}

// For each eight bits of an item mask, the byte shuffle that moves the
// 16-bit lanes whose bits are set to the front, in order, and zeroes the
// rest.
struct LaneCompress {
  alignas(16) std::uint8_t control[256][16];
};
static constexpr LaneCompress lane_compress = [] {
  LaneCompress t{};
  for (unsigned m = 0; m < 256; m++) {
    unsigned n = 0;
    for (unsigned lane = 0; lane < 8; lane++)
      if (m >> lane & 1) {
        t.control[m][2 * n] = std::uint8_t(2 * lane);
        t.control[m][2 * n + 1] = std::uint8_t(2 * lane + 1);
        n++;
      }
    for (; n < 8; n++) t.control[m][2 * n] = t.control[m][2 * n + 1] = 0x80;
  }
  return t;
}();

// Two lanes' shuffles, one for each half of a register.
RIVO_AVX2 static inline __m256i compress_halves(__m256i lanes, unsigned low, unsigned high) {
  return _mm256_shuffle_epi8(
      lanes, _mm256_loadu2_m128i(reinterpret_cast<const __m128i *>(lane_compress.control[high]),
                                 reinterpret_cast<const __m128i *>(lane_compress.control[low])));
}

// Eight units, of which those that count are followed by others' (the
// room has the slack: jouni writes two bytes for a byte at most).
RIVO_AVX2 static inline void put_units(char *at, __m128i units) {
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at), units);
}

// jouni's blocks with AVX2, thirty-two bytes a step, without a step per
// item. Of the two bytes at an even place 2j and the odd place after it at
// most one starts a pair, so one lane j holds the pair that starts there,
// and one gather looks eight lanes up in the same table as above; a single
// byte is its own unit. Each byte's unit is then put in its place, and the
// items' units are moved together, eight places at a time, by the shuffle
// of their eight bits of the item mask. The bytes written, and which blocks
// go the general way, are as above.
RIVO_AVX2 static std::size_t jouni_blocks_avx2(const unsigned char *data, std::size_t i, std::size_t size,
                                               char *&at_) {
  char *at = at_;
  // Lane j of each half: bit 2j of the half's sixteen bits, and bit 2j + 1.
  const __m256i even_bits = _mm256_setr_epi16(1, 1 << 2, 1 << 4, 1 << 6, 1 << 8, 1 << 10, 1 << 12, 1 << 14, 1,
                                              1 << 2, 1 << 4, 1 << 6, 1 << 8, 1 << 10, 1 << 12, 1 << 14);
  const __m256i odd_bits = _mm256_slli_epi16(even_bits, 1);
  // Thirty-two bits to sixteen in each half: the low sixteen, the high.
  const __m256i halves = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2,
                                          3, 2, 3, 2, 3, 2, 3, 2, 3);
  const __m256i entry = _mm256_set1_epi32(0xFFFF), missing_bit = _mm256_set1_epi16(short(MISSING_BIT));
  const int *table = reinterpret_cast<const int *>(jouni_units());
  while (i + MASK_BYTES + 1 <= size) {
    const unsigned char *p = data + i;
    std::uint64_t starts, items;
    if (!block_items_avx2(p, starts, items)) break;
    char *out = at;
    __m256i seen = _mm256_setzero_si256();
    for (int k = 0; k < MASK_BYTES; k += 32) {
      // Lane j: the bytes at k + 2j and after (even), at k + 2j + 1 and after (odd), as they load.
      __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + k)),
              odd = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + k + 1));
      __m256i bits = _mm256_shuffle_epi8(_mm256_set1_epi32(int(starts >> k)), halves);
      __m256i even_pair = _mm256_cmpeq_epi16(_mm256_and_si256(bits, even_bits), even_bits),
              odd_pair = _mm256_cmpeq_epi16(_mm256_and_si256(bits, odd_bits), odd_bits);
      __m256i pairs = _mm256_blendv_epi8(odd, even, even_pair);
      __m256i low = _mm256_i32gather_epi32(table, _mm256_cvtepu16_epi32(_mm256_castsi256_si128(pairs)), 2),
              high =
                  _mm256_i32gather_epi32(table, _mm256_cvtepu16_epi32(_mm256_extracti128_si256(pairs, 1)), 2);
      __m256i pair_units = _mm256_permute4x64_epi64(
          _mm256_packus_epi32(_mm256_and_si256(low, entry), _mm256_and_si256(high, entry)), 0xD8);
      // A single byte's unit is a zero byte and itself.
      __m256i even_units = _mm256_blendv_epi8(_mm256_slli_epi16(even, 8), pair_units, even_pair),
              odd_units = _mm256_blendv_epi8(_mm256_slli_epi16(odd, 8), pair_units, odd_pair);
      // In their places: bytes k..k+7 in the low half, k+16..k+23 in the
      // high; then k+8..k+15 and k+24..k+31.
      unsigned m = unsigned(items >> k), m0 = m & 0xFF, m1 = m >> 8 & 0xFF, m2 = m >> 16 & 0xFF, m3 = m >> 24;
      __m256i first = compress_halves(_mm256_unpacklo_epi16(even_units, odd_units), m0, m2),
              second = compress_halves(_mm256_unpackhi_epi16(even_units, odd_units), m1, m3);
      seen = _mm256_or_si256(seen, _mm256_or_si256(first, second));
      put_units(out, _mm256_castsi256_si128(first));
      put_units(out + 2 * std::popcount(m0), _mm256_castsi256_si128(second));
      put_units(out + 2 * std::popcount(m & 0xFFFF), _mm256_extracti128_si256(first, 1));
      put_units(out + 2 * std::popcount(m & 0xFFFFFF), _mm256_extracti128_si256(second, 1));
      out += 2 * std::popcount(m);
    }
    if (!_mm256_testz_si256(seen, missing_bit)) break;
    at = out;
    i += MASK_BYTES + (starts >> 63);
  }
  at_ = at;
  return i;
}
#endif

template <Program program>
static char *johab_loop(Stream &s, const unsigned char *data, std::size_t size, long &messages, char *at) {
#if RIVO_HAS_AVX2_PATHS
  auto blocks = vector_level() < VECTOR_AVX2 ? johab_blocks_base<program>
                : program == JOUNI           ? jouni_blocks_avx2
                                             : johab_blocks_avx2<program>;
#else
  auto blocks = johab_blocks_base<program>;
#endif
  std::size_t i = 0;
  if (s.held >= 0) {
    at = johab_pair<program>(unsigned(s.held), data[0], messages, at);
    s.held = -1;
    i = 1;
  }
  while (i + 1 < size) {
    i = blocks(data, i, size, at);
    if (i + 1 >= size) break;
    // Four codes at a time; the general step takes everything else, and a
    // code jouni has no complete syllable for.
    for (; i + 8 <= size; i += 8) {
      std::uint64_t w = load_be64(data + i);
      if ((w & FOUR_LEADS) != FOUR_LEADS) break;
      if (program == JOUNI) {
        if (!jouni_four(w, at)) break;
        at += 8;
      } else {
        for (int k = 0; k < 4; k++) at = jojamo_code(code_of(w, k), at);
      }
    }
    for (std::size_t stop = stretch_end(i, size); i < stop;) {
      unsigned b = data[i];
      if (b >= 0x80 || b == 0x0D) {
        at = johab_pair<program>(b, data[i + 1], messages, at);
        i += 2;
      } else {
        if (b >= 0x20)
          put_code(at, ascii_to_iso10646(std::uint8_t(b)));
        else
          at = not_converted(messages, at);
        i++;
      }
    }
  }
  if (i < size) {  // the last byte: one that takes the next byte waits for it
    unsigned b = data[i];
    if (b >= 0x80 || b == 0x0D)
      s.held = int(b);
    else if (b >= 0x20)
      put_code(at, ascii_to_iso10646(std::uint8_t(b)));
    else
      at = not_converted(messages, at);
  }
  return at;
}

// A lead byte at the end has no second byte: it is not converted. A CR at
// the end is a line end for jojamo, which takes a CR with any byte after
// it, and a lone CR for jouni, which wants CR LF.
static char *johab_end(Stream &s, long &messages, char *at) {
  if (s.held == 0x0D && s.program == JOJAMO)
    put_code(at, 0x000D);
  else if (s.held >= 0)
    at = not_converted(messages, at);
  s.held = -1;
  if (s.program == JOJAMO) put_code(at, 0x000D);
  return at;
}

/* wanjo: KS C 5601 to johab; jowan: johab to KS C 5601 */

// Any first byte of a two-byte KS C 5601 code: syllables, symbols, hanja.
// A syllable's first byte is one of 25 of them; its second byte, as any
// code's, one of the 94 from FIRST_LEAD.
enum { FIRST_LEAD = 0xA1, LEADS = KSC5601_COLUMNS, LAST_LEAD = FIRST_LEAD + LEADS - 1 };
enum { FIRST_SYLLABLE_LEAD = 0xB0, LAST_SYLLABLE_LEAD = FIRST_SYLLABLE_LEAD + KSC5601_ROWS - 1 };
static bool is_lead(unsigned c) { return c - FIRST_LEAD < LEADS; }
static bool is_syllable_lead(unsigned c) { return c - FIRST_SYLLABLE_LEAD < KSC5601_ROWS; }

// What wanjo writes for every byte with its top bit set and the byte after
// it: a syllable's johab code, a symbol or hanja unchanged, or 0 when the
// first byte leads no code (the general step copies it alone) or leads a
// syllable whose second byte is bad (both bytes are dropped).
enum { HIGH = 0x80 };
struct WanjoPairs {
  std::uint16_t code[HIGH * 256];
  WanjoPairs() {
    for (unsigned first = HIGH; first < 0x100; first++)
      for (unsigned second = 0; second < 0x100; second++) {
        std::uint16_t out = is_lead(first) ? std::uint16_t(first << 8 | second) : 0;
        if (is_syllable_lead(first))
          out =
              is_lead(second)
                  ? ksc5601_to_tbj(std::uint16_t((first - FIRST_SYLLABLE_LEAD) << 8 | (second - FIRST_LEAD)))
                  : 0;
        code[(first - HIGH) << 8 | second] = out;
      }
  }
};
static const WanjoPairs wanjo_pairs;

static inline unsigned wanjo_code(unsigned pair) { return wanjo_pairs.code[pair - (HIGH << 8)]; }

// Eight lead bytes (0xA1..0xFE) make four codes to write: syllables with a
// good second byte, symbols and hanja to copy. Seen in each byte's low
// seven bits, which no sum below carries out of: 0x21 or more, not 0x7F.
static inline bool eight_leads(std::uint64_t w) {
  std::uint64_t low = w & ~HIGH_BITS;
  return (w & (low + 0x5F5F5F5F5F5F5F5F) & ~(low + 0x0101010101010101) & HIGH_BITS) == HIGH_BITS;
}

// A pair program's code for every two bytes a block may start a code with,
// by the bytes as they load, as they store.
template <class Codes>
struct BlockCodes {
  std::uint16_t code[0x10000];
  BlockCodes() {
    for (unsigned first = 0; first < 0x100; first++)
      for (unsigned second = 0; second < 0x100; second++) {
        unsigned c = Codes::lead(first) ? Codes::code(first << 8 | second) : 0;
        code[loaded(first, second)] = loaded(c >> 8, c & 0xFF);
      }
  }
};

// Sixty-four bytes at a time, while no code is dropped: the output is the
// input with each code converted in its place. Built for each vector level
// (range_mask makes the block's masks); the result is the end of what was
// taken.
template <class Codes, std::uint64_t (*range_mask)(const unsigned char *, unsigned char, unsigned char)>
[[gnu::always_inline]] inline std::size_t pair_blocks(const BlockCodes<Codes> &block,
                                                      const unsigned char *data, std::size_t i,
                                                      std::size_t size, char *&at_) {
  char *at = at_;  // a local: a byte stored through a reference's target could be the reference
  while (i + MASK_BYTES + 1 <= size) {
    const unsigned char *p = data + i;
    std::uint64_t starts = code_starts(range_mask(p, Codes::LEAD_LOW, Codes::LEAD_HIGH));
    if (Codes::template dropped<range_mask>(p, starts)) break;
    std::memcpy(at, p, MASK_BYTES);
    for (std::uint64_t rest = starts; rest; rest &= rest - 1) {
      unsigned k = unsigned(std::countr_zero(rest));
      std::uint16_t code = block.code[load16(p + k)];
      std::memcpy(at + k, &code, sizeof code);
    }
    std::size_t taken = MASK_BYTES + (starts >> 63);  // a code at the last byte takes one more
    at += taken;
    i += taken;
  }
  at_ = at;
  return i;
}
template <class Codes>
static std::size_t pair_blocks_base(const BlockCodes<Codes> &block, const unsigned char *data, std::size_t i,
                                    std::size_t size, char *&at) {
  return pair_blocks<Codes, byte_range_mask>(block, data, i, size, at);
}
#if RIVO_HAS_AVX2_PATHS
template <class Codes>
RIVO_AVX2 static std::size_t pair_blocks_avx2(const BlockCodes<Codes> &block, const unsigned char *data,
                                              std::size_t i, std::size_t size, char *&at) {
  return pair_blocks<Codes, byte_range_mask_avx2>(block, data, i, size, at);
}
#endif

// wanjo and jowan read alike: a byte that lead() takes starts a two-byte
// code, which pair() writes converted with the byte after it; any other
// byte is copied. A word at a time: four codes, each converted by code(),
// where four() says the word is four codes to write whole; or eight ASCII
// bytes.
template <class Codes>
static char *two_byte_feed(Stream &s, const unsigned char *data, std::size_t size, char *at) {
  static const BlockCodes<Codes> block;
#if RIVO_HAS_AVX2_PATHS
  auto blocks = vector_level() >= VECTOR_AVX2 ? pair_blocks_avx2<Codes> : pair_blocks_base<Codes>;
#else
  auto blocks = pair_blocks_base<Codes>;
#endif
  std::size_t i = 0;
  if (s.held >= 0) {
    at = Codes::pair(unsigned(s.held), data[0], at);
    s.held = -1;
    i = 1;
  }
  while (i + 1 < size) {
    i = blocks(block, data, i, size, at);
    for (; i + 8 <= size; i += 8) {
      std::uint64_t w = load_be64(data + i);
      if (Codes::four(w))
        store_be64(at, codes(Codes::code(code_of(w, 0)), Codes::code(code_of(w, 1)),
                             Codes::code(code_of(w, 2)), Codes::code(code_of(w, 3))));
      else if ((w & HIGH_BITS) == 0)
        store_be64(at, w);
      else
        break;
      at += 8;
    }
    // Without a branch on the text: both bytes are taken as a code, and
    // the lead byte decides how far to step and how much of it counts.
    for (std::size_t stop = stretch_end(i, size); i < stop;) {
      unsigned c = data[i], pair = c << 8 | data[i + 1];
      bool two = Codes::lead(c);
      unsigned code = two ? Codes::code(pair) : pair;
      char *start = at;
      put_tbj(at, std::uint16_t(code));
      at = start + (two ? Codes::written(code) : 1);
      i += two ? 2 : 1;
    }
  }
  if (i < size) {
    if (Codes::lead(data[i]))
      s.held = data[i];
    else
      *at++ = char(data[i]);
  }
  return at;
}

// Of eight lead bytes every code is written (a symbol, a hanja or a
// syllable with a good second byte); a single code may be dropped.
struct WanjoCodes {
  enum : unsigned char { LEAD_LOW = FIRST_LEAD, LEAD_HIGH = LAST_LEAD };
  static bool lead(unsigned c) { return is_lead(c); }
  static bool four(std::uint64_t w) { return eight_leads(w); }
  static unsigned code(unsigned pair) { return wanjo_code(pair); }
  // 0: a syllable lead with a bad second byte drops both
  static unsigned written(unsigned code) { return code ? 2 : 0; }
  // Codes of a block (starts) that are dropped: a syllable lead byte
  // without a good second byte. The block and the byte after it are read.
  template <std::uint64_t (*range_mask)(const unsigned char *, unsigned char, unsigned char)>
  [[gnu::always_inline]] static bool dropped(const unsigned char *p, std::uint64_t starts) {
    return starts & range_mask(p, FIRST_SYLLABLE_LEAD, LAST_SYLLABLE_LEAD) &
           ~range_mask(p + 1, FIRST_LEAD, LAST_LEAD);
  }
  static char *pair(unsigned first, unsigned second, char *at) {
    std::uint16_t code = std::uint16_t(wanjo_code(first << 8 | second));
    put_if(at, code, code != 0);
    return at;
  }
};

struct JowanCodes {
  enum : unsigned char { LEAD_LOW = 0x80, LEAD_HIGH = 0xFF };
  static bool lead(unsigned c) { return c >= 0x80; }
  static bool four(std::uint64_t w) { return (w & FOUR_LEADS) == FOUR_LEADS; }
  static unsigned code(unsigned pair) { return tbj_to_ksc5601(std::uint16_t(pair)); }
  static unsigned written(unsigned) { return 2; }
  template <std::uint64_t (*)(const unsigned char *, unsigned char, unsigned char)>
  static bool dropped(const unsigned char *, std::uint64_t) {
    return false;
  }
  static char *pair(unsigned first, unsigned second, char *at) {
    put_ksc5601(at, tbj_to_ksc5601(std::uint16_t(first << 8 | second)));
    return at;
  }
};

// A syllable lead byte at the end is dropped like one with a bad second
// byte; any other lead byte is copied.
static char *wanjo_end(Stream &s, char *at) {
  if (s.held >= 0 && !is_syllable_lead(unsigned(s.held))) *at++ = char(s.held);
  s.held = -1;
  return at;
}

// A lead byte at the end is a code that is no KS C 5601 syllable.
static char *jowan_end(Stream &s, char *at) {
  if (s.held >= 0) put_ksc5601(at, 0x2020);
  s.held = -1;
  return at;
}

// The entry points, each with the message count in a local: the loops'
// byte stores could reach any variable the compiler cannot see the whole of.
template <char *(*feed)(Stream &, const unsigned char *, std::size_t, long &, char *)>
static char *counted(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages) {
  long count = 0;
  char *end = feed(s, data, size, count, room);
  messages += count;
  return end;
}
static char *wanjo_loop(Stream &s, const unsigned char *data, std::size_t size, long &, char *at) {
  return two_byte_feed<WanjoCodes>(s, data, size, at);
}
static char *jowan_loop(Stream &s, const unsigned char *data, std::size_t size, long &, char *at) {
  return two_byte_feed<JowanCodes>(s, data, size, at);
}

char *unijo_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages) {
  return counted<unijo_feed>(s, data, size, room, messages);
}
char *jouni_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages) {
  return counted<johab_loop<JOUNI>>(s, data, size, room, messages);
}
char *jojamo_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages) {
  return counted<johab_loop<JOJAMO>>(s, data, size, room, messages);
}
char *wanjo_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages) {
  return counted<wanjo_loop>(s, data, size, room, messages);
}
char *jowan_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages) {
  return counted<jowan_loop>(s, data, size, room, messages);
}
void unijo_start(Stream &s) { s.cluster = FILLER_CLUSTER; }
char *unijo_finish(Stream &s, char *room, long &) { return unijo_end(s, room); }
char *johab_finish(Stream &s, char *room, long &messages) { return johab_end(s, messages, room); }
char *wanjo_finish(Stream &s, char *room, long &) { return wanjo_end(s, room); }
char *jowan_finish(Stream &s, char *room, long &) { return jowan_end(s, room); }
