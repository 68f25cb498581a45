// The Hangul text engine: jamo classes, the three-set old-Hangul layout, the
// composite-jamo tables, the bitmap fonts, the painters and the key reader.
#include "hanlib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bios.h"
#include "datafile.h"
#include "hgkit.h"
#include "iso_c.h"
#include "johab.h"
#include "johab16.h"
#include "keymap.h"
#include "rescue.h"
#include "rivo.h"
#include "scroll.h"
#include "select.h"

// ---- jamo classes and keyboard tables ----

// 65 keys
const uint16_t keyarray[94] = {
    0x11BD,  // ! final CIEUC
    0,       // "
    0,       // #
    0,       // $
    0,       // %
    0,       // &
    0x1110,  // ' initial THIEUTH
    0,       // (
    0,       // )
    0,       // *
    0,       // +
    0,       // ,
    0,       // -
    0,       // .
    0x1169,  // / vowel O
    0x110F,  // 0 initial KHIEUKH
    0x11C2,  // 1 final HIEUH
    0x11BB,  // 2 final SSANGSIOS
    0x11B8,  // 3 final PIEUP
    0x116D,  // 4 vowel YO
    0x1172,  // 5 vowel YU
    0x1163,  // 6 vowel YA
    0x1168,  // 7 vowel YE
    0x1174,  // 8 vowel YI
    0x116E,  // 9 vowel U
    0,       // :
    0x1107,  // ; initial PIEUP
    0x113C,  // < initial CHITUEUMSIOS
    0,       // =
    0x113E,  // > initial CEONGCHIEUMSIOS
    0,       // ?
    0x11EB,  // @ final PANSIOS
    0x11AE,  // A final TIKEUT
    0,       // B
    0x11B1,  // C final RIEUL-MIEUM
    0x11B0,  // D final RIEUL-KIYEOK
    0x11BF,  // E final KHIEUKH
    0x11A9,  // F final SSANGKIYEOK
    0x119E,  // G vowel ARAEA
    0,       // H
    0x1154,  // I initial CHITUEUMCHIEUCH
    0x114C,  // J initial YESIEUNG
    0x114E,  // K initial CHITUEUMCIEUC
    0x1150,  // L initial CEONGCHIEUMCIEUC
    0x1159,  // M initial YEORINHIEUH
    0x1140,  // N initial PANSIOS
    0x1155,  // O initial CEONGCHIEUMCHIEUCH
    0,       // P
    0x11C1,  // Q final PHIEUPH
    0x1164,  // R vowel YAE
    0x11AD,  // S final NIEUN-HIEUH
    0,       // T
    0,       // U
    0x11B6,  // V final RIEUL-HIEUH
    0x11C0,  // W final THIEUTH
    0x11B9,  // X final PIEUP-SIOS
    0,       // Y
    0x11BE,  // Z final CHIEUCH
    0,       // [
    0,       // backslash
    0,       // ]
    0,       // ^
    0,       // _
    0x11F9,  // ` final YEORINHIEUH
    0x11BC,  // a final IEUNG
    0x116E,  // b vowel U
    0x1166,  // c vowel E
    0x1175,  // d vowel I
    0x1167,  // e vowel YEO
    0x1161,  // f vowel A
    0x1173,  // g vowel EU
    0x1102,  // h initial NIEUN
    0x1106,  // i initial MIEUM
    0x110B,  // j initial IEUNG
    0x1100,  // k initial KIYEOK
    0x110C,  // l initial CIEUC
    0x1112,  // m initial HIEUH
    0x1109,  // n initial SIOS
    0x110E,  // o initial CHIEUCH
    0x1111,  // p initial PHIEUPH
    0x11BA,  // q final SIOS
    0x1162,  // r vowel AE
    0x11AB,  // s final NIEUN
    0x1165,  // t vowel EO
    0x1103,  // u initial TIKEUT
    0x1169,  // v vowel O
    0x11AF,  // w final RIEUL
    0x11A8,  // x final KIYEOK
    0x1105,  // y initial RIEUL
    0x11B7,  // z final MIEUM
    0,       // {
    0,       // |
    0,       // }
    0x11F0,  // ~ final YESIEUNG
};

// Shifted U and Y, which the layout leaves free, type the tone marks.
static const struct {
  int key;
  uint16_t mark;
} tone_keys[] = {{'U', TONE_MARK_1}, {'Y', TONE_MARK_2}};

int tone_mark_of(int key) {
  for (const auto &t : tone_keys)
    if (t.key == key) return t.mark;
  return 0;
}

// 66 rows: first, second, composite
static const uint16_t cho_table[][3] = {
    {0x1100, 0x1100, 0x1101}, {0x1103, 0x1103, 0x1104}, {0x1107, 0x1107, 0x1108}, {0x1109, 0x1109, 0x110A},
    {0x110C, 0x110C, 0x110D}, {0x1102, 0x1100, 0x1113}, {0x1102, 0x1102, 0x1114}, {0x1102, 0x1103, 0x1115},
    {0x1102, 0x1107, 0x1116}, {0x1103, 0x1100, 0x1117}, {0x1105, 0x1102, 0x1118}, {0x1105, 0x1105, 0x1119},
    {0x1105, 0x1112, 0x111A}, {0x1105, 0x110B, 0x111B}, {0x1106, 0x1107, 0x111C}, {0x1106, 0x110B, 0x111D},
    {0x1107, 0x1100, 0x111E}, {0x1107, 0x1102, 0x111F}, {0x1107, 0x1103, 0x1120}, {0x1107, 0x1109, 0x1121},
    {0x1121, 0x1100, 0x1122}, {0x1121, 0x1103, 0x1123}, {0x1121, 0x1107, 0x1124}, {0x1121, 0x1109, 0x1125},
    {0x1121, 0x110C, 0x1126}, {0x1107, 0x110C, 0x1127}, {0x1107, 0x110E, 0x1128}, {0x1107, 0x1110, 0x1129},
    {0x1107, 0x1111, 0x112A}, {0x1107, 0x110B, 0x112B}, {0x1108, 0x110B, 0x112C}, {0x1109, 0x1100, 0x112D},
    {0x1109, 0x1102, 0x112E}, {0x1109, 0x1103, 0x112F}, {0x1109, 0x1105, 0x1130}, {0x1109, 0x1106, 0x1131},
    {0x1109, 0x1107, 0x1132}, {0x1132, 0x1100, 0x1133}, {0x110A, 0x1109, 0x1134}, {0x1109, 0x110B, 0x1135},
    {0x1109, 0x110C, 0x1136}, {0x1109, 0x110E, 0x1137}, {0x1109, 0x110F, 0x1138}, {0x1109, 0x1110, 0x1139},
    {0x1109, 0x1111, 0x113A}, {0x1109, 0x1112, 0x113B}, {0x113C, 0x113C, 0x113D}, {0x113E, 0x113E, 0x113F},
    {0x110B, 0x1100, 0x1141}, {0x110B, 0x1103, 0x1142}, {0x110B, 0x1106, 0x1143}, {0x110B, 0x1107, 0x1144},
    {0x114C, 0x1140, 0x1146}, {0x110B, 0x110B, 0x1147}, {0x110B, 0x110C, 0x1148}, {0x110B, 0x110E, 0x1149},
    {0x110B, 0x1110, 0x114A}, {0x110B, 0x1111, 0x114B}, {0x110C, 0x110B, 0x114D}, {0x114E, 0x114E, 0x114F},
    {0x1150, 0x1150, 0x1151}, {0x110E, 0x110F, 0x1152}, {0x110E, 0x1112, 0x1153}, {0x1111, 0x1107, 0x1156},
    {0x1111, 0x110B, 0x1157}, {0x1112, 0x1112, 0x1158},
};
// 50 rows: first, second, composite
static const uint16_t jung_table[][3] = {
    {0x1169, 0x1161, 0x116A}, {0x1169, 0x1162, 0x116B}, {0x1169, 0x1175, 0x116C}, {0x116D, 0x1175, 0x1188},
    {0x116E, 0x1165, 0x116F}, {0x116E, 0x1166, 0x1170}, {0x116E, 0x116E, 0x118D}, {0x116E, 0x1175, 0x1171},
    {0x1173, 0x1175, 0x1174}, {0x1161, 0x1169, 0x1176}, {0x1161, 0x116E, 0x1177}, {0x1163, 0x1169, 0x1178},
    {0x1163, 0x116D, 0x1179}, {0x1165, 0x1169, 0x117A}, {0x1165, 0x116E, 0x117B}, {0x1165, 0x1173, 0x117C},
    {0x1167, 0x1169, 0x117D}, {0x1167, 0x116E, 0x117E}, {0x1169, 0x1165, 0x117F}, {0x1169, 0x1166, 0x1180},
    {0x1169, 0x1168, 0x1181}, {0x1169, 0x1169, 0x1182}, {0x1169, 0x116E, 0x1183}, {0x116D, 0x1163, 0x1184},
    {0x116D, 0x1164, 0x1185}, {0x116D, 0x1167, 0x1186}, {0x116D, 0x1169, 0x1187}, {0x116E, 0x1161, 0x1189},
    {0x116E, 0x1162, 0x118A}, {0x116F, 0x1173, 0x118B}, {0x116E, 0x1168, 0x118C}, {0x1172, 0x1161, 0x118E},
    {0x1172, 0x1165, 0x118F}, {0x1172, 0x1166, 0x1190}, {0x1172, 0x1167, 0x1191}, {0x1172, 0x1168, 0x1192},
    {0x1172, 0x116E, 0x1193}, {0x1172, 0x1175, 0x1194}, {0x1173, 0x116E, 0x1195}, {0x1173, 0x1173, 0x1196},
    {0x1174, 0x116E, 0x1197}, {0x1175, 0x1161, 0x1198}, {0x1175, 0x1163, 0x1199}, {0x1175, 0x1169, 0x119A},
    {0x1175, 0x116E, 0x119B}, {0x1175, 0x1173, 0x119C}, {0x1175, 0x119E, 0x119D}, {0x1165, 0x119E, 0x119F},
    {0x119E, 0x116E, 0x11A0}, {0x119E, 0x1175, 0x11A1},
};
// 65 rows: first, second, composite
static const uint16_t jong_table[][3] = {
    {0x11A8, 0x11A8, 0x11A9}, {0x11A8, 0x11BA, 0x11AA}, {0x11A8, 0x11AF, 0x11C3}, {0x11AB, 0x11BD, 0x11AC},
    {0x11AB, 0x11C2, 0x11AD}, {0x11AF, 0x11A8, 0x11B0}, {0x11AF, 0x11B7, 0x11B1}, {0x11AF, 0x11B8, 0x11B2},
    {0x11AF, 0x11BA, 0x11B3}, {0x11AF, 0x11C0, 0x11B4}, {0x11AF, 0x11C1, 0x11B5}, {0x11AF, 0x11C2, 0x11B6},
    {0x11B8, 0x11BA, 0x11B9}, {0x11BA, 0x11BA, 0x11BB}, {0x11BA, 0x11AF, 0x11E9}, {0x11AA, 0x11A8, 0x11C4},
    {0x11AB, 0x11A8, 0x11C5}, {0x11AB, 0x11AE, 0x11C6}, {0x11AB, 0x11BA, 0x11C7}, {0x11AB, 0x11EB, 0x11C8},
    {0x11AB, 0x11C0, 0x11C9}, {0x11AE, 0x11A8, 0x11CA}, {0x11AE, 0x11AF, 0x11CB}, {0x11B0, 0x11BA, 0x11CC},
    {0x11AF, 0x11AB, 0x11CD}, {0x11AF, 0x11AE, 0x11CE}, {0x11CE, 0x11C2, 0x11CF}, {0x11AF, 0x11AF, 0x11D0},
    {0x11B1, 0x11A8, 0x11D1}, {0x11B1, 0x11BA, 0x11D2}, {0x11B2, 0x11BA, 0x11D3}, {0x11B2, 0x11C2, 0x11D4},
    {0x11B2, 0x11BC, 0x11D5}, {0x11B3, 0x11BA, 0x11D6}, {0x11AF, 0x11EB, 0x11D7}, {0x11AF, 0x11BF, 0x11D8},
    {0x11AF, 0x11F9, 0x11D9}, {0x11B7, 0x11A8, 0x11DA}, {0x11B7, 0x11AF, 0x11DB}, {0x11B7, 0x11B8, 0x11DC},
    {0x11B7, 0x11BA, 0x11DD}, {0x11DD, 0x11BA, 0x11DE}, {0x11B7, 0x11EB, 0x11DF}, {0x11B7, 0x11BE, 0x11E0},
    {0x11B7, 0x11C2, 0x11E1}, {0x11B7, 0x11BC, 0x11E2}, {0x11B8, 0x11AF, 0x11E3}, {0x11B8, 0x11C1, 0x11E4},
    {0x11B8, 0x11C2, 0x11E5}, {0x11B8, 0x11BC, 0x11E6}, {0x11BA, 0x11A8, 0x11E7}, {0x11BA, 0x11AE, 0x11E8},
    {0x11BA, 0x11B8, 0x11EA}, {0x11BC, 0x11A8, 0x11EC}, {0x11EC, 0x11A8, 0x11ED}, {0x11BC, 0x11BC, 0x11EE},
    {0x11BC, 0x11BF, 0x11EF}, {0x11F0, 0x11BA, 0x11F1}, {0x11F0, 0x11EB, 0x11F2}, {0x11C1, 0x11B8, 0x11F3},
    {0x11C1, 0x11BC, 0x11F4}, {0x11C2, 0x11AB, 0x11F5}, {0x11C2, 0x11AF, 0x11F6}, {0x11C2, 0x11B7, 0x11F7},
    {0x11C2, 0x11B8, 0x11F8},
};

// The layout has no key for IEUNG-SIOS; it composes from IEUNG and SIOS, as its name says.
static const uint16_t cho_extra[][3] = {{0x110B, 0x1109, 0x1145}};

template <size_t N>
static int find_pair(const uint16_t (&rows)[N][3], int first, int second) {
  for (const auto &r : rows)
    if (r[0] == first && r[1] == second) return r[2];
  return -1;
}

int find_complex_cho(int first, int second) {
  int c = find_pair(cho_table, first, second);
  return c != -1 ? c : find_pair(cho_extra, first, second);
}
int find_complex_jung(int first, int second) { return find_pair(jung_table, first, second); }
int find_complex_jong(int first, int second) { return find_pair(jong_table, first, second); }

int get_han_code(int key, int *cls) {
  if (key <= 32 || key > 126) return -1;
  uint16_t j = keyarray[key - 33];
  if (!j) return -1;
  *cls = find_cjj(j);
  return j;
}

uint16_t cc[3] = {INITIAL_FILLER, VOWEL_FILLER, NO_FINAL_MARK};

void initc(uint16_t *record) {
  record[0] = INITIAL_FILLER;
  record[1] = VOWEL_FILLER;
  record[2] = NO_FINAL_MARK;
}

// ---- fonts ----

uint8_t sic[font::SIC_SIZE], spc[font::SPC_SIZE], sfc[font::SFC_SIZE];
uint8_t eng[font::ENG_SIZE];
uint8_t HF1[font::HF1_SIZE], HF2[font::HF2_SIZE], HF3[font::HF3_SIZE];
uint8_t EF[font::EF_SIZE];
uint8_t hanja24[font::HANJA24_SIZE], hanja16[font::HANJA16_SIZE];

struct Store {
  uint8_t *data;
  size_t size;
};

// Reads the stores of one font file in order. A font file that is there but
// cannot be read ends the program, and so does a 24-dot font the editor
// cannot do without when it is missing or short; the 16-dot stores stay zero
// where their file is short.
static void load_font(const char *name, const Store *stores, int count, int required) {
  size_t want = 0;
  for (int i = 0; i < count; i++) want += stores[i].size;
  FILE *f = datafile_open(name);
  size_t got = 0;
  if (f) {
    for (int i = 0; i < count; i++) {
      size_t n = fread(stores[i].data, 1, stores[i].size, f);
      got += n;
      if (n < stores[i].size) {
        memset(stores[i].data + n, 0, stores[i].size - n);
        for (int k = i + 1; k < count; k++) memset(stores[k].data, 0, stores[k].size);
        break;
      }
    }
    fclose(f);
  }
  if (f ? !required || got == want : !*datafile_error() && !required) return;
  hgSetMode(0);
  if (*datafile_error())
    fprintf(stderr, "rivo: font file %s cannot be used: %s\n", datafile_path(), datafile_error());
  else if (!f)
    fprintf(stderr, "rivo: font file %s not found (current directory, data directory or built-in copy)\n",
            name);
  else
    fprintf(stderr, "rivo: font file %s is too short: %zu of %zu bytes\n", datafile_path(), got, want);
  exit(1);
}

void Init_old_han() {
  const Store han24[] = {{sic, sizeof sic}, {spc, sizeof spc}, {sfc, sizeof sfc}};
  const Store eng24[] = {{eng, sizeof eng}};
  load_font("han24-2.fnt", han24, 3, 1);
  load_font("eng24.fnt", eng24, 1, 1);
  const Store hanja[] = {{hanja24, sizeof hanja24}};
  load_font("hanja24.fnt", hanja, 1, 1);
}

void Init_han() {
  const Store han16[] = {{HF1, sizeof HF1}, {HF2, sizeof HF2}, {HF3, sizeof HF3}};
  const Store eng16[] = {{EF, sizeof EF}};
  load_font("han16.fnt", han16, 3, 0);
  load_font("eng16.fnt", eng16, 1, 0);
  const Store hanja[] = {{hanja16, sizeof hanja16}};
  load_font("hanja16.fnt", hanja, 1, 0);
}

void Or_Image(const uint8_t *source, uint8_t *destination, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {  // a word at a time: a glyph is 72 bytes
    uint64_t s, d;
    memcpy(&s, source + i, 8);
    memcpy(&d, destination + i, 8);
    d |= s;
    memcpy(destination + i, &d, 8);
  }
  for (; i < n; i++) destination[i] |= source[i];
}

static uint8_t image24[font::CLUSTER_BYTES], image_narrow[font::NARROW_BYTES], image16[font::HAN16_BYTES];

// Glyph offsets, with any out-of-range unit taken as the filler of its slot.
static const uint8_t *sic_glyph(uint16_t i) {
  if (i < INITIAL_FIRST || i > INITIAL_LAST) i = INITIAL_FILLER;
  return &sic[(i - INITIAL_FIRST) * font::CLUSTER_BYTES];
}
static const uint8_t *spc_glyph(uint16_t v) {
  if (v < VOWEL_FIRST || v >= FINAL_FIRST) v = VOWEL_FILLER;
  return &spc[(v - VOWEL_FIRST) * font::CLUSTER_BYTES];
}
static const uint8_t *sfc_glyph(uint16_t f) {
  if (f < FINAL_FIRST || f > FINAL_LAST) f = NO_FINAL_MARK;
  return &sfc[(f - FINAL_FIRST) * font::CLUSTER_BYTES];
}

const uint8_t *cluster_image(uint16_t i, uint16_t v, uint16_t f) {
  memset(image24, 0, sizeof image24);
  Or_Image(sic_glyph(i), image24, font::CLUSTER_BYTES);
  Or_Image(spc_glyph(v), image24, font::CLUSTER_BYTES);
  Or_Image(sfc_glyph(f), image24, font::CLUSTER_BYTES);
  return image24;
}

// Units the narrow font has no glyph for show as a dotted box.
static const uint8_t replacement[font::NARROW_BYTES] = {
    0, 0, 0,    0,    0, 0, 0xAA, 0x80, 0, 0, 0x80, 0x80, 0, 0, 0x80, 0x80,
    0, 0, 0x80, 0x80, 0, 0, 0x80, 0x80, 0, 0, 0x80, 0x80, 0, 0, 0xD5, 0x80,
    0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0,    0,
};

const uint8_t *narrow_image(uint16_t unit) {
  int glyph = font::eng_glyph(unit);
  return glyph < 0 ? replacement : &eng[glyph * font::NARROW_BYTES];
}

static const uint8_t *stray_image(uint16_t unit) {
  int k = find_cjj(unit);
  const uint8_t *g =
      cluster_image(k == JAMO_INITIAL ? unit : INITIAL_FILLER, k == JAMO_VOWEL ? unit : VOWEL_FILLER,
                    k == JAMO_FINAL ? unit : NO_FINAL_MARK);
  font::squeeze_to_narrow(g, 24, image_narrow);
  return image_narrow;
}

// A 1993 syllable is drawn as the modern syllable the converters' table
// gives it, from the same pieces as the cluster of its jamo.
const uint8_t *wide_image(uint16_t unit) {
  if (is_old_syllable(unit)) {
    unsigned syllable = johab::syllable_of_code(iso_complete_han_to_tbj(unit));
    if (!syllable) return cluster_image(INITIAL_FILLER, VOWEL_FILLER, NO_FINAL_MARK);  // every entry has one
    johab::Syllable s = johab::split(syllable);
    return cluster_image(uint16_t(0x1100 + s.initial), uint16_t(0x1161 + s.vowel),
                         s.final ? uint16_t(0x11A7 + s.final) : NO_FINAL_MARK);
  }
  return &hanja24[hanja_glyph(unit) * font::CLUSTER_BYTES];
}

const uint8_t *hanja16_image(uint16_t unit) { return &hanja16[hanja_glyph(unit) * font::HAN16_BYTES]; }

const uint8_t *narrow_cell_image(uint16_t unit) {
  return find_cjj(unit) == JAMO_NONE ? narrow_image(unit) : stray_image(unit);
}

const uint8_t *han16_image(uint8_t b1, uint8_t b2) {
  johab16::Choice ch = johab16::choose(b1, b2);
  memset(image16, 0, sizeof image16);
  if (ch.initial) Or_Image(&HF1[font::hf1_piece(ch.initial_set, ch.initial)], image16, font::HAN16_BYTES);
  if (ch.vowel) Or_Image(&HF2[font::hf2_piece(ch.vowel_set, ch.vowel)], image16, font::HAN16_BYTES);
  if (ch.final) Or_Image(&HF3[font::hf3_piece(ch.final_set, ch.final)], image16, font::HAN16_BYTES);
  return image16;
}

// Plots the set bits of an image `width` pixels wide and `height` high,
// (width + 7) / 8 bytes to a row.
static void putdot(int x, int y, const uint8_t *image, int width, int height, int colour) {
  hgVPutBits(x, y, width, height, image, colour);
}

void Putdot_han24(int x, int y, const uint8_t *image, int colour) { putdot(x, y, image, 24, 24, colour); }
void Putdot_asc24(int x, int y, const uint8_t *image, int colour) { putdot(x, y, image, 12, 24, colour); }
void Putdot_han16(int x, int y, const uint8_t *image, int colour) { putdot(x, y, image, 16, 16, colour); }
void Putdot_asc16(int x, int y, const uint8_t *image, int colour) { putdot(x, y, image, 8, 16, colour); }

// ---- painters ----

void Print_c24(int x, int y, const uint16_t *units, int, int colour) {
  int k = find_cjj(units[0]);
  if (is_wide_unit(units[0])) {
    Putdot_han24(x, y, wide_image(units[0]), colour);
    return;
  }
  if (k == JAMO_NONE) {
    Putdot_asc24(x, y, narrow_image(units[0]), colour);
    return;
  }
  uint16_t i = k == JAMO_INITIAL ? units[0] : INITIAL_FILLER;
  uint16_t v = k == JAMO_INITIAL ? units[1] : k == JAMO_VOWEL ? units[0] : VOWEL_FILLER;
  uint16_t f = k == JAMO_INITIAL ? units[2] : k == JAMO_VOWEL ? units[1] : units[0];
  if (find_cjj(v) != JAMO_VOWEL) v = VOWEL_FILLER;
  if (find_cjj(f) != JAMO_FINAL) f = NO_FINAL_MARK;  // the mark itself stays
  Putdot_han24(x, y, cluster_image(i, v, f), colour);
}

static void clear_cell(int x, int y, int width) {
  hgEnableBoxFill(hgVBoxFill);
  hgBoxFill(x, y, x + width, y + 24, bk_color);
}

// clear_cell, then the glyph of the cell's width on it: one pass over the cell.
// Paper other than the background keeps off the row's first and last pixel
// lines, which the rows above and below reach into: a row painted alone then
// shows what a repaint of the whole area shows.
static void paint_cell(int x, int y, int width, const uint8_t *image, int colour, int paper) {
  hgVPutCell(x, y, width, 24, image, colour, paper);
  if (paper == bk_color) return;
  hgEnableBoxFill(hgVBoxFill);
  hgBoxFill(x, y, x + width, y, bk_color);
  hgBoxFill(x, y + 24, x + width, y + 24, bk_color);
}

// Whether the cell at u is in the selection, which is shown inverted.
static bool shown_selected(const uint16_t *u) {
  return Memory && u >= Memory && u <= Memory + End_index && is_selected((int)(u - Memory));
}

static void paint_line(int x, int y, const uint16_t *u, int colour, bool interruptible) {
  if (int into = units_into_cluster(u)) {  // the line starts inside a cluster
    static const uint16_t space[3] = {0x20, 0, 0};
    clear_cell(x, y, 24);
    if (shown_selected(u))
      paint_cell(x, y, 12, narrow_image(0x20), bk_color, colour);
    else
      Print_c24(x, y, space, 64, char_color);
    x += 12;
    u += cluster_length(u - into) - into;
  }
  while (*u != CR) {
    if (interruptible && bios_key_ready()) {
      Rescreen = REPAINT_OWED;
      return;
    }
    int n = cluster_length(u);
    bool inverted = shown_selected(u);
    int ink = inverted ? bk_color : colour, paper = inverted ? colour : bk_color;
    if (n) {
      if (x + 24 > TEXT_RIGHT) break;
      paint_cell(x, y, 24, cluster_image(u[0], u[1], n == 3 ? u[2] : NO_FINAL_MARK), ink, paper);
      x += 24;
      u += n;
    } else if (is_wide_unit(*u)) {
      if (x + 24 > TEXT_RIGHT) break;
      paint_cell(x, y, 24, wide_image(*u), ink, paper);
      x += 24;
      u++;
    } else {
      if (x + 12 > TEXT_RIGHT) break;
      paint_cell(x, y, 12, narrow_cell_image(*u), ink, paper);
      x += 12;
      u++;
    }
  }
  if (*u == CR && x + 12 <= TEXT_RIGHT) {
    bool inverted = shown_selected(u);
    paint_cell(x, y, 12, &eng[13 * font::NARROW_BYTES], inverted ? bk_color : colour,
               inverted ? colour : bk_color);
    x += 12;
  }
  while (x + 12 < TEXT_RIGHT) {
    if (interruptible && bios_key_ready()) {
      Rescreen = REPAINT_OWED;
      return;
    }
    clear_cell(x, y, 12);
    x += 12;
  }
}

void Print_s24_len(int x, int y, const uint16_t *units, int, int colour) {
  paint_line(x, y, units, colour, true);
}
void Print_s24_len_no_break(int x, int y, const uint16_t *units, int, int colour) {
  paint_line(x, y, units, colour, false);
}

int Print_s16(int x, int y, const char *string, int, int colour) {
  const uint8_t *s = (const uint8_t *)string;
  int len = (int)strlen(string);
  for (int i = 0; i < len;) {
    if (s[i] >= 0x80) {
      Putdot_han16(x, y, han16_image(s[i], s[i + 1]), colour);
      x += 16;
      i += 2;
    } else {
      Putdot_asc16(x, y, &EF[s[i] * font::ASC16_BYTES], colour);
      x += 8;
      i += 1;
    }
  }
  return len;
}

int findlength(const uint16_t *units) {
  int n = 0;
  while (units[n] != CR) n++;
  return n + 1;
}

// ---- the main loop's key reader ----

int getkey() {
  rescue_rest();
  while (!bios_key_ready()) {
    if (Rescreen == REPAINT_OWED) {
      rescue_busy();  // the repaint walks the cursor through the lines
      print_screen_no_break(TEXT_TOP);
      Rescreen = NO_REPAINT_OWED;
      rescue_rest();
    } else {
      show_cursor();
      bios_idle();
    }
  }
  int key = read_editor_key();
  rescue_busy();
  return key;
}

int read_editor_key() {
  unsigned k = bios_key_read();
  unsigned shift = bios_shift_state();
  if (k == 0) {
    int x, y;
    static const int mouse_keys[] = {
        0, KEY_MOUSE_PRESS, KEY_MOUSE_DRAG, KEY_MOUSE_RELEASE, KEY_WHEEL_UP, KEY_WHEEL_DOWN};
    return mouse_keys[bios_mouse(&x, &y)];
  }
  if ((shift & SHIFT_LEFT) && (k & 0xFF) == KEY_SPACE) return KEY_TOGGLE;
  int key = keymap_key_code(k);
  if (shift & (SHIFT_LEFT | SHIFT_RIGHT))
    for (int s : shifted_keys)
      if (s == key) return KEY_SHIFTED | key;
  return key;
}
