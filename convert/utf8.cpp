#include "utf8.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "bytemask.h"
#include "clusters.h"
#include "iso_c.h"
#include "stream.h"

#include "cell.h"
#include "document.h"
#include "jamo.h"
#include "johab.h"

enum : std::uint32_t {
  CR = 0x000D,
  LF = 0x000A,
  COMPAT_FIRST = 0x3131,  // compatibility letters, each a jamo of its own
  COMPAT_LAST = 0x318E,
  BYTE_ORDER_MARK = 0xFEFF,
  REPLACEMENT = 0xFFFD,
  PLACEHOLDER = '?',  // what utfuni writes for what the editor cannot hold
};

// The editor's cluster record marks "no final" with one code it never stores.
static bool editor_holds_final(std::uint32_t u) { return u >= FINAL_FIRST && u < NO_FINAL_MARK; }

static void report(UtfState &s, std::string &notes, long line, long column, const char *what) {
  char text[160];
  std::snprintf(text, sizeof text, "line %ld, column %ld: %s\n", line, column, what);
  notes += text;
  if (s.lost++ == 0) {
    s.first_line = line;
    s.first_column = column;
  }
}

/* uniutf: .UC2 units to UTF-8 */

static inline char *put_utf8(char *at, std::uint32_t u) {
  if (u < 0x80) {
    *at++ = char(u);
  } else if (u < 0x800) {
    *at++ = char(0xC0 | u >> 6);
    *at++ = char(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    *at++ = char(0xE0 | u >> 12);
    *at++ = char(0x80 | (u >> 6 & 0x3F));
    *at++ = char(0x80 | (u & 0x3F));
  } else {
    *at++ = char(0xF0 | u >> 18);
    *at++ = char(0x80 | (u >> 12 & 0x3F));
    *at++ = char(0x80 | (u >> 6 & 0x3F));
    *at++ = char(0x80 | (u & 0x3F));
  }
  return at;
}

static bool is_modern(std::uint32_t cho, std::uint32_t jung, std::uint32_t jong) {
  return cho >= MODERN_CHO_FIRST && cho <= MODERN_CHO_LAST && jung >= MODERN_JUNG_FIRST &&
         jung <= MODERN_JUNG_LAST && (jong == 0 || (jong > MODERN_JONG_BEFORE && jong <= MODERN_JONG_LAST));
}

// jong 0: the cluster has no final.
static char *put_cluster(char *at, std::uint32_t cho, std::uint32_t jung, std::uint32_t jong) {
  if (is_modern(cho, jung, jong))
    return put_utf8(at, johab::syllable(int(cho - MODERN_CHO_FIRST), int(jung - MODERN_JUNG_FIRST),
                                        jong ? int(jong - MODERN_JONG_BEFORE) : 0));
  at = put_utf8(at, cho);
  at = put_utf8(at, jung);
  return jong ? put_utf8(at, jong) : at;
}

static char *lone_surrogate(UtfState &s, std::uint32_t u, long column, std::string &notes, char *at) {
  char what[80];
  std::snprintf(what, sizeof what, "lone surrogate U+%04X; U+FFFD written in its place", unsigned(u));
  report(s, notes, s.line, column, what);
  return put_utf8(at, REPLACEMENT);
}

static char *flush_cluster(UtfState &s, char *at) {
  if (s.flag == 2) at = put_cluster(at, s.cho, s.jung, 0);
  if (s.flag == 1) at = put_utf8(at, s.cho);
  s.flag = 0;
  return at;
}

static char *uniutf_unit(UtfState &s, bool crlf, std::uint32_t u, std::string &notes, char *at) {
  s.column++;
  if (s.high) {
    std::uint32_t high = s.high;
    s.high = 0;
    if (u >= 0xDC00 && u <= 0xDFFF) return put_utf8(at, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
    at = lone_surrogate(s, high, s.column - 1, notes, at);
  }
  // The units are read as the editor groups them into cells; s.flag is
  // how much of a cluster is held.
  int c = jamo_class(u);
  if (s.flag == 2 && cluster_takes(2, c)) {
    s.flag = 0;
    return put_cluster(at, s.cho, s.jung, u);
  }
  if (s.flag == 1 && cluster_takes(1, c)) {
    s.jung = std::uint16_t(u);
    s.flag = 2;
    return at;
  }
  at = flush_cluster(s, at);
  if (cluster_takes(0, c)) {
    s.cho = std::uint16_t(u);
    s.flag = 1;
  } else if (u == CR) {
    if (crlf) *at++ = '\r';
    *at++ = '\n';
    s.line++;
    s.column = 0;
  } else if (unsigned syllable = johab::syllable_of_code(iso_complete_han_to_tbj(std::uint16_t(u)))) {
    at = put_utf8(at, syllable);
    s.old_syllables++;
  } else if (u >= 0xD800 && u <= 0xDBFF) {
    s.high = std::uint16_t(u);
  } else if (u >= 0xDC00 && u <= 0xDFFF) {
    at = lone_surrogate(s, u, s.column, notes, at);
  } else {
    at = put_utf8(at, u);
  }
  return at;
}

// Eight units a step where SSE2 is there, while they are all modern
// clusters, ASCII characters and line ends: each unit is classed, and each
// initial's syllable composed, in its own 16-bit lane, so no unit waits for
// the one before it; only the writing of each lane's bytes (three for an
// initial, one for ASCII or a line end, none for a vowel or final) goes in
// turn. A block that holds anything else goes the way below, which gives
// the same bytes. The units after the eighth are read to see where its
// cluster ends: a step takes eight to ten units.
#ifdef __SSE2__
static std::size_t uniutf_blocks(UtfState &s, bool crlf, const unsigned char *data, std::size_t i,
                                 std::size_t size, char *&at_) {
  char *at = at_;
  const __m128i cr_word = _mm_set1_epi32(crlf ? '\r' | '\n' << 8 : '\n');
  for (; i + BLOCK_READ <= size;) {
    const unsigned char *p = data + i;
    __m128i u = units_at(p), next = units_at(p + 2), after = units_at(p + 4);
    Clusters c = clusters_of(u, next, after);
    __m128i cr = _mm_cmpeq_epi16(u, _mm_set1_epi16(CR));
    __m128i ascii = _mm_andnot_si128(cr, lanes_in(u, 0, 0x80));
    // A final that johab has no field for would join the cluster: not here.
    __m128i ends = _mm_or_si128(
        c.after_jong,
        _mm_andnot_si128(lanes_in(after, FINAL_FIRST, FINAL_LAST - FINAL_FIRST + 1), _mm_set1_epi16(-1)));
    __m128i initial = _mm_and_si128(c.cho, _mm_and_si128(c.next_jung, ends));
    __m128i ok = _mm_or_si128(_mm_or_si128(ascii, cr), _mm_or_si128(initial, _mm_or_si128(c.vowel, c.final)));
    if (_mm_movemask_epi8(ok) != 0xFFFF) break;
    unsigned units = c.units;
    // Each initial's syllable, from the vowel and final after it.
    __m128i cho = _mm_sub_epi16(u, _mm_set1_epi16(short(MODERN_CHO_FIRST))),
            jung = _mm_sub_epi16(next, _mm_set1_epi16(short(MODERN_JUNG_FIRST))),
            jong =
                _mm_and_si128(c.after_jong, _mm_sub_epi16(after, _mm_set1_epi16(short(MODERN_JONG_BEFORE))));
    __m128i index = _mm_add_epi16(
        _mm_mullo_epi16(_mm_add_epi16(_mm_mullo_epi16(cho, _mm_set1_epi16(johab::VOWELS)), jung),
                        _mm_set1_epi16(johab::FINALS)),
        jong);
    __m128i code = _mm_add_epi16(index, _mm_set1_epi16(short(johab::SYLLABLE_FIRST)));
    // Its three UTF-8 bytes, the first lowest: two in one lane, the third in another.
    const __m128i six = _mm_set1_epi16(0x3F), cont = _mm_set1_epi16(0x80);
    __m128i first_two =
        _mm_or_si128(_mm_or_si128(_mm_srli_epi16(code, 12), _mm_set1_epi16(0xE0)),
                     _mm_slli_epi16(_mm_or_si128(_mm_and_si128(_mm_srli_epi16(code, 6), six), cont), 8));
    __m128i third = _mm_or_si128(_mm_and_si128(code, six), cont);
    first_two = _mm_or_si128(_mm_and_si128(c.cho, first_two), _mm_and_si128(ascii, u));
    third = _mm_and_si128(c.cho, third);
    __m128i words[2] = {_mm_unpacklo_epi16(first_two, third), _mm_unpackhi_epi16(first_two, third)};
    __m128i cr_lo = _mm_unpacklo_epi16(cr, cr), cr_hi = _mm_unpackhi_epi16(cr, cr);
    words[0] = _mm_or_si128(words[0], _mm_and_si128(cr_lo, cr_word));
    words[1] = _mm_or_si128(words[1], _mm_and_si128(cr_hi, cr_word));
    // How many bytes each lane writes.
    __m128i length = _mm_or_si128(_mm_and_si128(c.cho, _mm_set1_epi16(3)),
                                  _mm_or_si128(_mm_and_si128(ascii, _mm_set1_epi16(1)),
                                               _mm_and_si128(cr, _mm_set1_epi16(crlf ? 2 : 1))));
    alignas(16) std::uint32_t bytes[BLOCK_UNITS];
    alignas(16) std::uint16_t lengths[BLOCK_UNITS];
    _mm_store_si128(reinterpret_cast<__m128i *>(bytes), words[0]);
    _mm_store_si128(reinterpret_cast<__m128i *>(bytes + 4), words[1]);
    _mm_store_si128(reinterpret_cast<__m128i *>(lengths), length);
    for (int k = 0; k < BLOCK_UNITS; k++) {
      std::uint32_t b = bytes[k];
      if constexpr (std::endian::native == std::endian::big) b = __builtin_bswap32(b);
      std::memcpy(at, &b, sizeof b);
      at += lengths[k];
    }
    if (unsigned line_ends = unsigned(_mm_movemask_epi8(cr)) & 0x5555) {
      s.line += std::popcount(line_ends);
      s.column = long(units) - 1 - (31 - std::countl_zero(line_ends)) / 2;
    } else {
      s.column += units;
    }
    i += 2 * units;
  }
  at_ = at;
  return i;
}
#endif

#if RIVO_HAS_AVX2_PATHS
// The same step with AVX2: sixteen units classed and composed at once
// (the units after them read too, for the last cluster), and the lanes'
// bytes packed four lanes to a store. The bytes a lane does not count
// are left as they come: the packing drops them.
static constexpr SlotPacking utf8_packing = slot_packing(BYTES_IN_ORDER);

RIVO_AVX2 static std::size_t uniutf_blocks_avx2(UtfState &s, bool crlf, const unsigned char *data,
                                                std::size_t i, std::size_t size, char *&at_) {
  char *at = at_;
  long line = s.line, column = s.column;
  const JamoRanges jamo = modern_jamo_avx2();
  const LaneRange ascii_range = lane_range_avx2(0, 0x80);
  // A final that johab has no field for would join the cluster: not here.
  const LaneRange old_final_range = lane_range_avx2(MODERN_JONG_LAST + 1, FINAL_LAST - MODERN_JONG_LAST);
  // A syllable from its units, the offsets of its jamo folded into one sum.
  const __m256i cho_factor = lanes_of_avx2(johab::VOWELS * johab::FINALS),
                jung_factor = lanes_of_avx2(johab::FINALS), jong_before = lanes_of_avx2(MODERN_JONG_BEFORE),
                sum_base = lanes_of_avx2(std::uint16_t(johab::SYLLABLE_FIRST -
                                                       MODERN_CHO_FIRST * johab::VOWELS * johab::FINALS -
                                                       MODERN_JUNG_FIRST * johab::FINALS));
  const __m256i six_up = lanes_of_avx2(0x3F00), lead_and_cont = lanes_of_avx2(0x80E0),
                six = lanes_of_avx2(0x3F), cont = lanes_of_avx2(0x80), one_byte = lanes_of_avx2(0x00FF);
  // A line end's bytes, from its unit; and its length, two bits a lane.
  const __m256i cr_unit = lanes_of_avx2(CR),
                cr_bytes = lanes_of_avx2(std::uint16_t(crlf ? ('\r' | '\n' << 8) - CR : '\n' - CR)),
                cr_length = lanes_of_avx2(crlf ? 0xFF00 : 0x00FF);
  // The step always moves on by sixteen units, so that the next step's
  // loads wait for nothing: a cluster the last lane starts is written
  // whole, and the next step's first lanes find its vowel and final after
  // the initial and vowel of the step before. Where the steps stop, the
  // units such a cluster took from after the step are counted in.
  __m256i cho_before = _mm256_setzero_si256(), vowel_before = _mm256_setzero_si256();
  unsigned taken_after = 0;
  for (; i + WIDE_READ <= size; i += 2 * WIDE_UNITS) {
    const unsigned char *p = data + i;
    __m256i u = units_at_avx2(p), next = units_at_avx2(p + 2), after = units_at_avx2(p + 4);
    WideClusters c = wide_clusters_avx2(jamo, u, next, after, cho_before, vowel_before);
    __m256i cr = _mm256_cmpeq_epi16(u, cr_unit);
    __m256i ascii = _mm256_andnot_si256(cr, lanes_in_avx2(u, ascii_range));
    __m256i initial =
        _mm256_andnot_si256(lanes_in_avx2(after, old_final_range), _mm256_and_si256(c.cho, c.next_jung));
    __m256i ok = _mm256_or_si256(_mm256_or_si256(ascii, cr),
                                 _mm256_or_si256(initial, _mm256_or_si256(c.vowel, c.final)));
    if (_mm256_movemask_epi8(ok) != -1) break;
    cho_before = c.cho;
    vowel_before = c.vowel;
    taken_after = taken_after_avx2(c);
    // Each initial's syllable.
    __m256i f = _mm256_and_si256(c.after_jong, _mm256_sub_epi16(after, jong_before));
    __m256i code = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(u, cho_factor), _mm256_mullo_epi16(next, jung_factor)),
        _mm256_add_epi16(f, sum_base));
    // Its three UTF-8 bytes, the first lowest: two in one lane, the third in another.
    __m256i first_two = _mm256_or_si256(
        _mm256_or_si256(_mm256_srli_epi16(code, 12), _mm256_and_si256(_mm256_slli_epi16(code, 2), six_up)),
        lead_and_cont);
    __m256i third = _mm256_or_si256(_mm256_and_si256(code, six), cont);
    __m256i own = _mm256_add_epi16(u, _mm256_and_si256(cr, cr_bytes));  // ASCII, a line end
    first_two = _mm256_blendv_epi8(own, first_two, c.cho);
    __m256i length = _mm256_or_si256(
        c.cho, _mm256_or_si256(_mm256_and_si256(ascii, one_byte), _mm256_and_si256(cr, cr_length)));
    at = put_slots_avx2(utf8_packing, _mm256_unpacklo_epi16(first_two, third),
                        _mm256_unpackhi_epi16(first_two, third), std::uint32_t(_mm256_movemask_epi8(length)),
                        at);
    if (std::uint32_t line_ends = std::uint32_t(_mm256_movemask_epi8(cr)) & 0x55555555) {
      line += std::popcount(line_ends);
      column = WIDE_UNITS - 1 - (31 - std::countl_zero(line_ends)) / 2;
    } else {
      column += WIDE_UNITS;
    }
  }
  i += 2 * taken_after;
  column += taken_after;
  s.line = line;
  s.column = column;
  at_ = at;
  return i;
}
#endif

char *uniutf_convert(Stream &stream, const unsigned char *data, std::size_t size, char *at) {
  UtfState s = stream.utf;
  std::string &notes = stream.notes;
  const bool crlf = stream.program == UNIUTF_CRLF;
  std::size_t i = 0;
  if (s.odd >= 0) {
    at = uniutf_unit(s, crlf, std::uint32_t(s.odd << 8 | data[0]), notes, at);
    s.odd = -1;
    i = 1;
  }
#if RIVO_HAS_AVX2_PATHS
  const bool wide = vector_level() >= VECTOR_AVX2;
#endif
  for (; i + 1 < size; i += 2) {
    // What prose is made of, a modern cluster or an ASCII character, without
    // a branch on which it is; everything else goes unit by unit below.
#if RIVO_HAS_AVX2_PATHS
    if (wide && s.flag == 0 && !s.high) i = uniutf_blocks_avx2(s, crlf, data, i, size, at);
#endif
#ifdef __SSE2__
    if (s.flag == 0 && !s.high) i = uniutf_blocks(s, crlf, data, i, size, at);
#endif
    if (s.flag == 0 && !s.high)
      while (i + 8 <= size) {
        std::uint64_t w;
        std::memcpy(&w, data + i, sizeof w);
        if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
        std::uint32_t u0 = std::uint32_t(w >> 48), u1 = std::uint32_t(w >> 32 & 0xFFFF),
                      u2 = std::uint32_t(w >> 16 & 0xFFFF);
        std::uint32_t cho = u0 - MODERN_CHO_FIRST, jung = u1 - MODERN_JUNG_FIRST,
                      jong = u2 - MODERN_JONG_BEFORE;
        std::uint32_t ascii = u0 < 0x80 && u0 != CR, modern_final = jong - 1 < johab::FINALS - 1;
        bool syllable = cho < johab::INITIALS && jung < johab::VOWELS &&
                        (modern_final || u2 - FINAL_FIRST > FINAL_LAST - FINAL_FIRST);  // any final joins
        if (!ascii && !syllable) break;
        std::uint32_t code = johab::syllable(int(cho), int(jung), int(jong & -modern_final));
        std::uint32_t three =
            (0xE0 | code >> 12) | (0x80 | (code >> 6 & 0x3F)) << 8 | (0x80 | (code & 0x3F)) << 16;
        std::uint32_t pick = -ascii;
        std::uint32_t bytes = (u0 & pick) | (three & ~pick);  // the first byte lowest
        if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
        std::memcpy(at, &bytes, sizeof bytes);
        at += 3 - 2 * ascii;
        std::uint32_t units = (1 & pick) | ((2 + modern_final) & ~pick);
        i += 2 * units;
        s.column += units;
      }
    if (i + 1 >= size) break;
    std::uint32_t u = std::uint32_t(data[i] << 8 | data[i + 1]);
    if (u < 0x80 && u != CR && s.flag == 0 && !s.high) {
      *at++ = char(u);
      s.column++;
    } else {
      at = uniutf_unit(s, crlf, u, notes, at);
    }
  }
  if (i < size) s.odd = data[i];
  stream.utf = s;
  return at;
}

char *uniutf_finish(Stream &stream, char *at) {
  UtfState &s = stream.utf;
  std::string &notes = stream.notes;
  if (s.high) {
    at = lone_surrogate(s, s.high, s.column, notes, at);
    s.high = 0;
  }
  at = flush_cluster(s, at);
  if (s.odd >= 0) {
    char what[80];
    std::snprintf(what, sizeof what, "a last odd byte 0x%02X is half a unit; dropped", unsigned(s.odd));
    report(s, notes, s.line, s.column + 1, what);
    s.odd = -1;
  }
  return at;
}

/* utfuni: UTF-8 to .UC2 units */

// The jamo each compatibility letter U+3131..U+318E stands for (its
// compatibility decomposition).
static const std::uint16_t COMPAT_JAMO[COMPAT_LAST - COMPAT_FIRST + 1] = {
    0x1100, 0x1101, 0x11AA, 0x1102, 0x11AC, 0x11AD, 0x1103, 0x1104, 0x1105, 0x11B0, 0x11B1, 0x11B2,
    0x11B3, 0x11B4, 0x11B5, 0x111A, 0x1106, 0x1107, 0x1108, 0x1121, 0x1109, 0x110A, 0x110B, 0x110C,
    0x110D, 0x110E, 0x110F, 0x1110, 0x1111, 0x1112, 0x1161, 0x1162, 0x1163, 0x1164, 0x1165, 0x1166,
    0x1167, 0x1168, 0x1169, 0x116A, 0x116B, 0x116C, 0x116D, 0x116E, 0x116F, 0x1170, 0x1171, 0x1172,
    0x1173, 0x1174, 0x1175, 0x1160, 0x1114, 0x1115, 0x11C7, 0x11C8, 0x11CC, 0x11CE, 0x11D3, 0x11D7,
    0x11D9, 0x111C, 0x11DD, 0x11DF, 0x111D, 0x111E, 0x1120, 0x1122, 0x1123, 0x1127, 0x1129, 0x112B,
    0x112C, 0x112D, 0x112E, 0x112F, 0x1132, 0x1136, 0x1140, 0x1147, 0x114C, 0x11F1, 0x11F2, 0x1157,
    0x1158, 0x1159, 0x1184, 0x1185, 0x1188, 0x1191, 0x1192, 0x1194, 0x119E, 0x11A1,
};

// Where the units go, and the reports.
struct Out {
  char *at;
  std::string &notes;
};

// Writes one cell (n units) or a line end, while the document has room; a
// cell always leaves room for the closing line end.
static void put_cell(UtfState &s, Out &out, const std::uint16_t *cell, int n) {
  if (s.full) return;
  bool line_end = n == 1 && cell[0] == CR;
  if (s.units + n + (line_end || !s.close ? 0 : 1) > s.limit) {
    s.full = true;  // the place is counted as lost when it is reported, at the end
    s.full_line = s.line;
    s.full_column = s.column;
    return;
  }
  for (int k = 0; k < n; k++) put_code(out.at, cell[k]);
  s.units += n;
  s.ended_line = line_end;
}

static void put_unit(UtfState &s, Out &out, std::uint32_t u) {
  std::uint16_t cell[1] = {std::uint16_t(u)};
  put_cell(s, out, cell, 1);
}

static void put_syllable(UtfState &s, Out &out, std::uint32_t cho, std::uint32_t jung, std::uint32_t jong) {
  std::uint16_t cell[3] = {std::uint16_t(cho), std::uint16_t(jung), std::uint16_t(jong)};
  put_cell(s, out, cell, jong ? 3 : 2);
}

// A held initial gets the vowel filler.
static void flush_held(UtfState &s, Out &out) {
  if (s.flag == 1) put_syllable(s, out, s.cho, VOWEL_FILLER, 0);
  if (s.flag == 2) put_syllable(s, out, s.cho, s.jung, 0);
  s.flag = 0;
}

static void hold(UtfState &s, std::uint32_t cho, std::uint32_t jung, int flag) {
  s.cho = std::uint16_t(cho);
  s.jung = std::uint16_t(jung);
  s.flag = flag;
}

static void not_held(UtfState &s, Out &out, const char *what) {
  flush_held(s, out);
  if (!s.full) report(s, out.notes, s.line, s.column, what);
  put_unit(s, out, PLACEHOLDER);
}

static void jamo(UtfState &s, Out &out, std::uint32_t c) {
  switch (jamo_class(c)) {
    case JAMO_INITIAL:
      flush_held(s, out);
      hold(s, c, 0, 1);
      break;
    case JAMO_VOWEL:
      if (s.flag == 1) {
        hold(s, s.cho, c, 2);
      } else {
        flush_held(s, out);
        hold(s, INITIAL_FILLER, c, 2);
      }
      break;
    default:  // a final; what it lacks becomes fillers
      if (s.flag == 0) hold(s, INITIAL_FILLER, VOWEL_FILLER, 2);
      if (s.flag == 1) hold(s, s.cho, VOWEL_FILLER, 2);
      s.flag = 0;
      put_syllable(s, out, s.cho, s.jung, c);
  }
}

static void character(UtfState &s, Out &out, std::uint32_t c) {
  s.column++;
  if (!s.started) {
    s.started = true;
    if (c == BYTE_ORDER_MARK) {
      s.column = 0;
      return;
    }
  }
  if (s.after_cr) {
    s.after_cr = false;
    if (c == LF) {
      s.column = 0;
      return;
    }
  }
  if (c >= 0x20 && c <= 0x7E) {
    flush_held(s, out);
    put_unit(s, out, c);
  } else if (c == LF || c == CR) {
    flush_held(s, out);
    put_unit(s, out, CR);
    s.line++;
    s.column = 0;
    s.after_cr = c == CR;
  } else if (johab::is_syllable(c)) {
    flush_held(s, out);
    johab::Syllable syl = johab::split(c);
    std::uint32_t cho = MODERN_CHO_FIRST + syl.initial, jung = MODERN_JUNG_FIRST + syl.vowel;
    if (syl.final)
      put_syllable(s, out, cho, jung, MODERN_JONG_BEFORE + syl.final);
    else
      hold(s, cho, jung, 2);  // an archaic final may follow
  } else if (jamo_class(c) != JAMO_NONE && (jamo_class(c) != JAMO_FINAL || editor_holds_final(c))) {
    jamo(s, out, c);
  } else if (is_tone_mark(c) || (c <= 0xFFFF && is_hanja(std::uint16_t(c)))) {
    flush_held(s, out);
    put_unit(s, out, c);
  } else if (c >= COMPAT_FIRST && c <= COMPAT_LAST) {
    // A letter on its own: a cluster of its own, never joined with its neighbours.
    flush_held(s, out);
    jamo(s, out, COMPAT_JAMO[c - COMPAT_FIRST]);
    flush_held(s, out);
  } else {
    char what[80];
    std::snprintf(what, sizeof what, "U+%04X is not held in a document; '?' written in its place",
                  unsigned(c));
    not_held(s, out, what);
  }
}

static void invalid(UtfState &s, Out &out) {
  s.column++;
  s.started = true;
  s.after_cr = false;
  char what[80];
  int n = std::snprintf(what, sizeof what, "invalid UTF-8");
  for (int k = 0; k < s.seq_len; k++) n += std::snprintf(what + n, sizeof what - n, " 0x%02X", s.seq[k]);
  std::snprintf(what + n, sizeof what - n, "; '?' written in its place");
  not_held(s, out, what);
  s.need = 0;
  s.seq_len = 0;
}

// Starts a sequence at lead byte b: how many bytes follow, and the range
// of the first of them (which rules out overlong forms, surrogates and
// characters beyond U+10FFFF).
static void lead(UtfState &s, unsigned b) {
  s.seq[0] = std::uint8_t(b);
  s.seq_len = 1;
  s.low = 0x80;
  s.high_byte = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    s.need = 1;
    s.code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    s.need = 2;
    s.code = b & 0x0F;
    if (b == 0xE0) s.low = 0xA0;
    if (b == 0xED) s.high_byte = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    s.need = 3;
    s.code = b & 0x07;
    if (b == 0xF0) s.low = 0x90;
    if (b == 0xF4) s.high_byte = 0x8F;
  } else {
    s.need = 0;
  }
}

// Once the document is full only the line count goes on, for the report.
// Continuation bytes are never CR or LF, so counting bytes counts the
// line ends the decoder would see.
static void count_lines(UtfState &s, const unsigned char *data, std::size_t size) {
  std::size_t i = 0;
  for (; i + MASK_BYTES <= size; i += MASK_BYTES) {  // as the bytes below, sixty-four at a time
    std::uint64_t cr = byte_range_mask(data + i, CR, CR), lf = byte_range_mask(data + i, LF, LF);
    std::uint64_t after_cr = cr << 1 | std::uint64_t(s.after_cr);
    s.line += std::popcount(cr) + std::popcount(lf & ~after_cr);
    s.after_cr = cr >> 63;
    s.column = (cr | lf) >> 63 ? 0 : 1;
  }
  for (; i < size; i++) {
    unsigned b = data[i];
    if (b == LF && !s.after_cr) s.line++;
    if (b == CR) s.line++;
    s.after_cr = b == CR;
    s.column = b == CR || b == LF ? 0 : 1;  // only whether the text ends with a line end matters now
  }
}

// A whole three-byte sequence of U+0800..U+FFFF other than a surrogate
// (the Hangul blocks among them), or 0.
static inline std::uint32_t three_bytes(const unsigned char *p) {
  unsigned b0 = p[0], b1 = p[1], b2 = p[2];
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  std::uint32_t c = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
  return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? c : 0;
}

char *utfuni_convert(Stream &stream, const unsigned char *data, std::size_t size, char *at) {
  UtfState s = stream.utf;
  Out out = {at, stream.notes};
  std::size_t i = 0;
  while (i < size) {
    if (s.full) {
      count_lines(s, data + i, size - i);
      break;
    }
    unsigned b = data[i];
    if (s.need == 0) {
      std::uint32_t c;
      if (b < 0x80) {
        i++;
        character(s, out, b);
        continue;
      }
      if (i + 2 < size && (c = three_bytes(data + i))) {
        i += 3;
        character(s, out, c);
        continue;
      }
      i++;
      lead(s, b);
      if (s.need == 0) invalid(s, out);
    } else if (b < s.low || b > s.high_byte) {
      invalid(s, out);  // b starts afresh
    } else {
      i++;
      s.code = s.code << 6 | (b & 0x3F);
      s.seq[s.seq_len++] = std::uint8_t(b);
      s.low = 0x80;
      s.high_byte = 0xBF;
      if (--s.need == 0) {
        s.seq_len = 0;
        character(s, out, s.code);
      }
    }
  }
  stream.utf = s;
  return out.at;
}

char *utfuni_finish(Stream &stream, char *at) {
  UtfState &s = stream.utf;
  Out out = {at, stream.notes};
  if (s.need > 0) invalid(s, out);
  flush_held(s, out);
  if (s.full) {
    char what[120];
    std::snprintf(
        what, sizeof what,
        "the document is full (%ld units); the text from here to its end at line %ld is not written", s.limit,
        s.column == 0 && s.line > 1 ? s.line - 1 : s.line);
    report(s, out.notes, s.full_line, s.full_column, what);
  }
  if (!s.ended_line && s.close) {
    bool full = s.full;
    s.full = false;  // the closing line end always has its room
    put_unit(s, out, CR);
    s.full = full;
  }
  return out.at;
}
