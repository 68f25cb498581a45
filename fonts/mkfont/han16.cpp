// han16.fnt: the 16-dot johab pieces, taken apart from GNU Unifont's
// drawings of the 11,172 modern syllables.
#include <iconv.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "johab16.h"
#include "mkfont.h"

// Unifont draws each syllable from positional jamo forms. We take every
// syllable apart into its initial, vowel and final ink, then each piece of a
// set is the pixel-wise majority of that jamo's ink over all the syllables
// which use that set: the closest single shape to all of them.
static const int n_initials = johab::INITIALS, n_vowels = johab::VOWELS, n_finals = johab::FINALS;

static const Bitmap &syllable16(int c, int v, int f) { return unifont.at(johab::syllable(c, v, f)); }

static Bitmap majority(const std::vector<const Bitmap *> &inks) {
  Bitmap b(16, 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      size_t n = 0;
      for (const Bitmap *ink : inks) n += ink->get(x, y);
      if (2 * n > inks.size()) b.set(x, y);
    }
  return b;
}

struct Parts {
  Bitmap initial, vowel, final;
};
static std::vector<Parts> parts;  // by syllable index

static Parts &parts_of(int c, int v, int f) { return parts[(c * n_vowels + v) * n_finals + f]; }

static bool k_like(int c) { return c == 0 || c == 15; }  // ㄱ ㅋ

static void take_syllables_apart() {
  parts.assign(n_initials * n_vowels * n_finals, Parts{});
  // Ink that every initial shares with a vowel and final is theirs, not the
  // initial's; ink that every final shares is the initial's and vowel's.
  for (int v = 0; v < n_vowels; v++)
    for (int f = 0; f < n_finals; f++) {
      // After ㄱ and ㅋ the vowel has forms of its own (its own sets), so
      // the other initials' syllables share their vowel among themselves.
      Bitmap common(16, 16), others(16, 16);
      for (int y = 0; y < 16; y++) common.row[y] = others.row[y] = 0xFFFF;
      for (int c = 0; c < n_initials; c++)
        for (int y = 0; y < 16; y++) {
          common.row[y] &= syllable16(c, v, f).row[y];
          if (!k_like(c)) others.row[y] &= syllable16(c, v, f).row[y];
        }
      for (int c = 0; c < n_initials; c++) {
        Parts &p = parts_of(c, v, f);
        p.initial = Bitmap(16, 16);
        const Bitmap &shared = k_like(c) ? common : others;
        for (int y = 0; y < 16; y++) p.initial.row[y] = syllable16(c, v, f).row[y] & ~shared.row[y];
      }
    }
  for (int c = 0; c < n_initials; c++)
    for (int v = 0; v < n_vowels; v++) {
      Bitmap upper(16, 16);
      for (int y = 0; y < 16; y++) upper.row[y] = 0xFFFF;
      for (int f = 1; f < n_finals; f++)
        for (int y = 0; y < 16; y++) upper.row[y] &= syllable16(c, v, f).row[y];
      for (int f = 0; f < n_finals; f++) {
        Parts &p = parts_of(c, v, f);
        p.final = Bitmap(16, 16);
        p.vowel = Bitmap(16, 16);
        for (int y = 0; y < 16; y++) {
          uint32_t s = syllable16(c, v, f).row[y];
          if (f) p.final.row[y] = s & ~upper.row[y];
          p.vowel.row[y] = s & ~p.initial.row[y] & ~p.final.row[y];
        }
      }
    }
}

// What the pieces are fitted to: Unifont's drawing of each syllable, but
// where Unifont draws the syllables of one piece two ways. ㅘ ㅙ ㅚ ㅢ with
// a final share their initials' set with ㅝ ㅞ ㅟ with a final, under which
// Unifont draws each initial higher, often a row shorter and (ㄱ ㄸ ㅊ ㅌ) a
// column to the side; one piece fitted to both forms garbled 권, 귄, 원 and
// 쥔. Those syllables are drawn again with the initial of the ㅝ syllable of
// the same initial and final, and ㅗ's stub reaching up under it.
static std::vector<Bitmap> targets;  // by syllable index
static const int vowel_wa = 9, vowel_wae = 10, vowel_oe = 11, vowel_ui = 19, vowel_u = 13, vowel_wo = 14,
                 vowel_we = 15, vowel_wi = 16, vowel_yu = 17;
static const int final_l = 8;  // ㄹ: under ㅜ it stands where most finals do

static Bitmap &target_of(int c, int v, int f) {
  return targets[johab::syllable(c, v, f) - johab::SYLLABLE_FIRST];
}

// The row above the finals (which start on row 10 or lower) holding most
// of the ink under the initial: the bar of ㅜ and its kin.
static int bar_row(const Bitmap &ink) {
  const int finals_row = 10;
  int best = 0;
  for (int y = 1; y < finals_row; y++)
    if (__builtin_popcount(ink.row[y]) > __builtin_popcount(ink.row[best])) best = y;
  return best;
}

// The vowel's stub above its bar (ink above the first row of five or more
// pixels, left of the stem) is drawn two rows long, below the initial's
// last row and clear of its ink: the same under every initial, so that
// the vowel piece holds it and no initial piece takes a part of it.
static Bitmap stub_grown(const Bitmap &vowel, const Bitmap &initial) {
  const int stem_rows = 6, bar_pixels = 5, stub_rows = 2;
  int bar = 16;
  for (int y = 0; y < 16 && bar == 16; y++) {
    int n = 0;
    for (int x = 0; x < 16; x++) n += vowel.get(x, y) && !(vowel.get(x, y - 1) && vowel.get(x, y - 2));
    if (n >= bar_pixels) bar = y;
  }
  int bottom = -1;  // the initial's last row
  for (int y = 0; y < 16; y++)
    if (initial.row[y]) bottom = y;
  Bitmap out = vowel;
  for (int x = 0; x < 16; x++) {
    int n = 0;
    for (int y = 0; y < bar; y++) n += vowel.get(x, y);
    if (n >= stem_rows) break;  // the stem: its branches are no stub
    if (n == 0) continue;
    int top = std::max(bottom + 1, bar - stub_rows);
    while (top < bar && (initial.get(x, top - 1) || initial.get(x - 1, top) || initial.get(x + 1, top)))
      top++;
    for (int y = 0; y < bar; y++)
      out.row[y] = y < top ? out.row[y] & ~(1u << (15 - x)) : out.row[y] | 1u << (15 - x);
  }
  return out;
}

// `ink` without the strokes joined to its rows 0..`row`: what stands
// apart below a vowel's bar.
static Bitmap apart_below(const Bitmap &ink, int row) {
  Bitmap joined(16, 16);
  for (int y = 0; y <= row; y++) joined.row[y] = ink.row[y];
  for (bool grew = true; grew;) {
    grew = false;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        if (ink.get(x, y) && !joined.get(x, y) &&
            (joined.get(x - 1, y) || joined.get(x + 1, y) || joined.get(x, y - 1) || joined.get(x, y + 1)))
          joined.set(x, y), grew = true;
  }
  Bitmap out = ink;
  for (int y = 0; y < 16; y++) out.row[y] &= ~joined.row[y];
  return out;
}

static void make_targets() {
  targets.clear();
  for (unsigned cp = johab::SYLLABLE_FIRST; cp <= johab::SYLLABLE_LAST; cp++)
    targets.push_back(unifont.at(cp));
  for (int c = 0; c < n_initials; c++)
    for (int v : {vowel_wa, vowel_wae, vowel_oe, vowel_ui})
      for (int f = 1; f < n_finals; f++) {
        Parts &p = parts_of(c, v, f);
        const Bitmap &initial = parts_of(c, vowel_wo, f).initial;
        Bitmap vowel = p.vowel;
        for (int y = 0; y < 16; y++) vowel.row[y] &= ~initial.row[y];
        vowel = stub_grown(vowel, initial);
        Bitmap &t = target_of(c, v, f);
        for (int y = 0; y < 16; y++) t.row[y] = initial.row[y] | vowel.row[y] | p.final.row[y];
        p.initial = initial, p.vowel = vowel;
      }
  // Unifont draws ㅜ ㅠ ㅝ ㅞ ㅟ over a final ㄴ (준, 문, 원, 쥔) with the bar
  // a row lower than over the other finals; one vowel piece fitted to both
  // drew a bar two rows thick. Those are drawn with the vowel the other
  // finals' syllables share, over the final as Unifont draws it.
  for (int c = 0; c < n_initials; c++)
    for (int v : {vowel_u, vowel_yu, vowel_wo, vowel_we, vowel_wi}) {
      Bitmap rest[n_finals], vowel(16, 16);
      int bar[n_finals];
      for (int f = 1; f < n_finals; f++) {
        rest[f] = target_of(c, v, f);
        for (int y = 0; y < 16; y++) rest[f].row[y] &= ~parts_of(c, v, f).initial.row[y];
        bar[f] = bar_row(rest[f]);
      }
      for (int y = 0; y < 16; y++) vowel.row[y] = 0xFFFF;
      for (int f = 1; f < n_finals; f++)
        if (bar[f] == bar[final_l])
          for (int y = 0; y < 16; y++) vowel.row[y] &= rest[f].row[y];
      for (int f = 1; f < n_finals; f++) {
        if (bar[f] == bar[final_l]) continue;
        Parts &p = parts_of(c, v, f);
        Bitmap final = apart_below(rest[f], bar[f]);
        Bitmap &t = target_of(c, v, f);
        for (int y = 0; y < 16; y++) t.row[y] = p.initial.row[y] | vowel.row[y] | final.row[y];
        p.vowel = vowel, p.final = final;
      }
    }
}

static johab16::Choice choice_of(int c, int v, int f) {
  uint16_t code = johab::code_of(c, v, f);
  return johab16::choose(uint8_t(code >> 8), uint8_t(code));
}

using johab16::final_pieces, johab16::final_sets, johab16::initial_pieces, johab16::initial_sets,
    johab16::vowel_pieces, johab16::vowel_sets;
static Bitmap hf1[initial_sets][initial_pieces], hf2[vowel_sets][vowel_pieces], hf3[final_sets][final_pieces];

static void make_pieces() {
  std::vector<const Bitmap *> i_inks[initial_sets][initial_pieces], v_inks[vowel_sets][vowel_pieces],
      f_inks[final_sets][final_pieces];
  for (int c = 0; c < n_initials; c++)
    for (int v = 0; v < n_vowels; v++)
      for (int f = 0; f < n_finals; f++) {
        johab16::Choice ch = choice_of(c, v, f);
        Parts &p = parts_of(c, v, f);
        i_inks[ch.initial_set][ch.initial].push_back(&p.initial);
        v_inks[ch.vowel_set][ch.vowel].push_back(&p.vowel);
        if (f) f_inks[ch.final_set][ch.final].push_back(&p.final);
      }
  for (int s = 0; s < initial_sets; s++)
    for (int k = 0; k < initial_pieces; k++)
      hf1[s][k] = k && !i_inks[s][k].empty() ? majority(i_inks[s][k]) : Bitmap(16, 16);
  for (int s = 0; s < vowel_sets; s++)
    for (int k = 0; k < vowel_pieces; k++)
      hf2[s][k] = k && !v_inks[s][k].empty() ? majority(v_inks[s][k]) : Bitmap(16, 16);
  for (int s = 0; s < final_sets; s++)
    for (int k = 0; k < final_pieces; k++)
      hf3[s][k] = k && !f_inks[s][k].empty() ? majority(f_inks[s][k]) : Bitmap(16, 16);
}

// Where a syllable's pieces overlap, the split above gives the shared ink
// to one piece only, and a majority can then drop it (ㅗ's short stroke).
// Each pixel of each piece is therefore settled again by what it does to
// the syllables that use the piece, given their other two pieces: ink
// where that leaves fewer pixels wrong. Every sweep lowers the count.
// Where the other pieces draw a pixel in every syllable that wants it, the
// piece takes it too: so ink can pass from one piece to another (ㅗ's stub
// from the initial ㅇ, which ㅢ does not want, to the vowel). A last sweep
// takes such doubled ink out again from the pieces that did not start with
// it, so that a jamo standing alone keeps its whole letter and no more.
static Bitmap &piece(int kind, const johab16::Choice &ch) {
  return kind == 0   ? hf1[ch.initial_set][ch.initial]
         : kind == 1 ? hf2[ch.vowel_set][ch.vowel]
                     : hf3[ch.final_set][ch.final];
}

// The 2,350 syllables of KS X 1001 are the ones screen texts and most
// prose use: a pixel of one of them weighs as much as `common_weight` of the
// others, so that where one piece cannot serve every syllable of its set
// (ㅝ and ㅘ share their initials' set), the common ones come out closer.
static const int common_weight = 16;

static bool is_common(unsigned cp) {
  static iconv_t cd = iconv_open("EUC-KR", "UTF-32LE");
  if (cd == (iconv_t)-1) {
    std::fprintf(stderr,
                 "mkfont: iconv has no EUC-KR (glibc's gconv modules): cannot tell the common syllables\n");
    std::exit(1);
  }
  char in[4] = {char(cp), char(cp >> 8), 0, 0}, out[8];
  char *ip = in, *op = out;
  size_t il = sizeof in, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return iconv(cd, &ip, &il, &op, &ol) != (size_t)-1;
}

static void refine_pieces(int sweeps) {
  struct Use {
    const Bitmap *target;
    const Bitmap *a, *b;  // the other two pieces (b null without a final)
    int weight;
  };
  std::vector<int> weight;
  for (unsigned cp = johab::SYLLABLE_FIRST; cp <= johab::SYLLABLE_LAST; cp++)
    weight.push_back(is_common(cp) ? common_weight : 1);
  std::map<const Bitmap *, Bitmap> start;
  for (auto &set : hf1)
    for (auto &b : set) start[&b] = b;
  for (auto &set : hf2)
    for (auto &b : set) start[&b] = b;
  for (auto &set : hf3)
    for (auto &b : set) start[&b] = b;
  for (int sweep = 0; sweep <= sweeps; sweep++)
    for (int kind = 0; kind < 3; kind++) {
      bool tidy = sweep == sweeps;
      std::map<Bitmap *, std::vector<Use>> uses;
      for (int c = 0; c < n_initials; c++)
        for (int v = 0; v < n_vowels; v++)
          for (int f = 0; f < n_finals; f++) {
            johab16::Choice ch = choice_of(c, v, f);
            if (kind == 2 && !f) continue;
            const Bitmap *fin = f ? &piece(2, ch) : nullptr;
            Use u{&target_of(c, v, f), kind == 0 ? &piece(1, ch) : &piece(0, ch),
                  kind == 2 ? &piece(1, ch) : fin, weight[johab::syllable(c, v, f) - johab::SYLLABLE_FIRST]};
            uses[&piece(kind, ch)].push_back(u);
          }
      for (auto &[p, list] : uses)
        for (int y = 0; y < 16; y++)
          for (int x = 0; x < 16; x++) {
            int want = 0, against = 0, covered = 0;
            for (const Use &u : list) {
              if (u.a->get(x, y) || (u.b && u.b->get(x, y))) {
                covered += u.target->get(x, y) ? u.weight : -u.weight;
                continue;
              }
              (u.target->get(x, y) ? want : against) += u.weight;
            }
            bool ink = want > against || (want == against && covered > 0);
            if (tidy) ink = p->get(x, y) && (want || against || start[p].get(x, y));
            uint32_t bit = 1u << (15 - x);
            p->row[y] = ink ? p->row[y] | bit : p->row[y] & ~bit;
          }
    }
}

// How far the composed syllables stray from Unifont's own and from the
// syllables as drawn again for fitting: a check on the pieces, printed
// with -v.
static void report_han16() {
  long wrong[2] = {}, worst[2] = {}, exact[2] = {};  // against Unifont, against the targets
  for (int c = 0; c < n_initials; c++)
    for (int v = 0; v < n_vowels; v++)
      for (int f = 0; f < n_finals; f++) {
        johab16::Choice ch = choice_of(c, v, f);
        for (int k = 0; k < 2; k++) {
          const Bitmap &want = k ? target_of(c, v, f) : syllable16(c, v, f);
          Bitmap img(16, 16);
          for (int y = 0; y < 16; y++) {
            img.row[y] = hf1[ch.initial_set][ch.initial].row[y] | hf2[ch.vowel_set][ch.vowel].row[y];
            if (ch.final) img.row[y] |= hf3[ch.final_set][ch.final].row[y];
            img.row[y] ^= want.row[y];
          }
          long d = popcount(img);
          wrong[k] += d;
          exact[k] += d == 0;
          worst[k] = std::max(worst[k], d);
        }
      }
  for (int k = 0; k < 2; k++)
    std::printf("han16: %ld of 11172 syllables as %s; %ld pixels differ in all (worst %ld)\n", exact[k],
                k ? "drawn again for fitting" : "Unifont draws them", wrong[k], worst[k]);
}

std::vector<uint8_t> make_han16() {
  take_syllables_apart();
  make_targets();
  make_pieces();
  if (verbose) report_han16();
  refine_pieces(3);
  if (verbose) report_han16();

  std::vector<uint8_t> out;
  for (auto &set : hf1)
    for (auto &piece : set) put_bitmap(out, piece);
  for (auto &set : hf2)
    for (auto &piece : set) put_bitmap(out, piece);
  for (auto &set : hf3)
    for (auto &piece : set) put_bitmap(out, piece);
  return out;
}
