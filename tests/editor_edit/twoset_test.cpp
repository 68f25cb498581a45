// The two-set old-Hangul layout: syllable assembly with moved finals, the
// keys that store a pending syllable, digits and tone marks, and the same
// keys typed into libhangul's 2y keyboard as a peer.
#include <hangul.h>

#include <fstream>
#include <random>
#include <regex>

#include "edit_fixture.h"
#include "layout2.h"

using TwoSet = Edit;

// Keys as text: a character is its key; '\b' is Backspace, '\x1b' Esc,
// '\t' the toggle chord, '\v' Ins, '\f' the 한/영 key.
static int key_of(char c) {
  switch (c) {
    case '\b': return KEY_BACKSPACE;
    case '\x1b': return KEY_ESC;
    case '\t': return KEY_TOGGLE;
    case '\v': return KEY_INS;
    case '\f': return KEY_HANGUL;
    default: return (unsigned char)c;
  }
}

// The document (less its closing CR) after typing `keys` into an empty one
// on the two-set layout and then Esc; the buffer and screen stay sound.
static Units typed2(const std::string &keys) {
  rivo_reset_state();
  Edit::load({});
  Layout = LAYOUT_TWO;
  for (char c : keys) Edit::press(key_of(c));
  Edit::press(KEY_ESC);
  EXPECT_EQ(Edit::broken(), "") << keys;
  EXPECT_TRUE(Edit::screen_is_buffer()) << keys;
  Units got = Edit::doc();
  got.pop_back();
  return got;
}

struct TwoSetCase {
  const char *what;
  std::string keys;
  Units want;
};

enum : uint16_t { I_F = INITIAL_FILLER, V_F = VOWEL_FILLER };

TEST_F(TwoSet, SyllablesAreAssembledWithMovedFinals) {
  const TwoSetCase cases[] = {
      {"a final moves to the next vowel", "ekfk", {0x1103, 0x1161, 0x1105, 0x1161}},
      {"the same after IEUNG", "dkfk", {0x110B, 0x1161, 0x1105, 0x1161}},
      {"the second part of a compound final moves", "rkqtk", {0x1100, 0x1161, 0x11B8, 0x1109, 0x1161}},
      {"a compound final that stays", "ekfr", {0x1103, 0x1161, 0x11B0}},
      {"words",
       "dkssudgktpdy",
       {0x110B, 0x1161, 0x11AB, 0x1102, 0x1167, 0x11BC, 0x1112, 0x1161, 0x1109, 0x1166, 0x110B, 0x116D}},
      {"compound vowels", "dhkddnjf", {0x110B, 0x116A, 0x11BC, 0x110B, 0x116F, 0x11AF}},
      {"a double vowel the table makes ARAEA", "dkk", {0x110B, 0x119E}},
      {"an archaic initial", "Dkfk", {0x114C, 0x1161, 0x1105, 0x1161}},
      {"an archaic initial with a moved final", "Kdk", {I_F, 0x119E, 0x110B, 0x1161}},
      {"an archaic final moves", "rkAk", {0x1100, 0x1161, 0x1140, 0x1161}},
      {"an archaic final that stays", "rkG", {0x1100, 0x1161, 0x11F9}},
      {"archaic vowels", "tKeL", {0x1109, 0x119E, 0x1103, 0x1194}},
      {"Shift for a tense consonant", "Rk", {0x1101, 0x1161}},
      {"a double press for a tense initial", "rrk", {0x1101, 0x1161}},
      {"a double press for a tense final", "rkrr", {0x1100, 0x1161, 0x11A9}},
      {"a consonant that cannot be a final starts the next syllable",
       "ekEk",
       {0x1103, 0x1161, 0x1104, 0x1161}},
      {"two initials that do not combine", "rg", {0x1100, V_F, 0x1112, V_F}},
      {"a vowel first, then a consonant and a vowel", "krk", {I_F, 0x1161, 0x1100, 0x1161}},
      {"a syllable without initial takes no final", "kr", {I_F, 0x1161, 0x1100, V_F}},
      {"a vowel that does not combine", "rkj", {0x1100, 0x1161, I_F, 0x1165}},
      {"Backspace takes back one key of a compound final", "rkqt\bk", {0x1100, 0x1161, 0x1107, 0x1161}},
      {"Backspace after a moved final", "ekfk\b", {0x1103, 0x1161, 0x1105, V_F}},
      {"twice, the moved consonant goes too", "ekfk\b\b", {0x1103, 0x1161}},
      {"three times, into the stored syllable", "ekfk\b\b\b", {}},
      {"Backspace inside a compound vowel", "dhk\b", {0x110B, 0x1169}},
      {"Esc stores the syllable: the next vowel moves nothing",
       "ekf\x1bk",
       {0x1103, 0x1161, 0x11AF, I_F, 0x1161}},
      {"so does the toggle", "ekf\tk\tk", {0x1103, 0x1161, 0x11AF, 'k', I_F, 0x1161}},
      {"and the 한/영 key", "ekf\fk\fk", {0x1103, 0x1161, 0x11AF, 'k', I_F, 0x1161}},
      {"and Ins", "ekf\vk", {0x1103, 0x1161, 0x11AF, I_F, 0x1161}},
      {"digits and punctuation", "2026sus 12dnjf, 25dlf.", {'2', '0', '2', '6',    0x1102, 0x1167, 0x11AB,
                                                            ' ', '1', '2', 0x110B, 0x116F, 0x11AF, ',',
                                                            ' ', '2', '5', 0x110B, 0x1175, 0x11AF, '.'}},
      {"tone marks on the keys of the three-set layout",
       "rkUrkY",
       {0x1100, 0x1161, 0x302E, 0x1100, 0x1161, 0x302F}},
      {"NIEUN-HIEUH, which the editor draws", "S", {0x115D, V_F}},
  };
  for (const TwoSetCase &c : cases) EXPECT_EQ(typed2(c.keys), c.want) << c.what;
}

// Overwrite mode replaces the width of each stored syllable, the one a
// moved final begins included; a full buffer refuses a syllable whole and
// the document stays sound.
TEST_F(TwoSet, OverwriteAndAFullBuffer) {
  rivo_reset_state();
  Edit::load(text("abcdef"));
  Layout = LAYOUT_TWO;
  Edit_mode = 1;
  type("ekfk");
  press(KEY_ESC);
  EXPECT_EQ(doc(), (Units{0x1103, 0x1161, 0x1105, 0x1161, 'e', 'f', CR}));
  EXPECT_EQ(broken(), "");
  EXPECT_TRUE(screen_is_buffer());

  const struct {
    int spare;
    std::string keys;
    Units stored;
  } cases[] = {{2, "ekfk", {0x1103, 0x1161}}, {3, "rkqtk", {0x1100, 0x1161, 0x11B8}}, {1, "ekfk2", {'2'}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    rivo_reset_state();
    load(letter_lines(MEMORY_UNITS - 1 - c.spare));
    Layout = LAYOUT_TWO;
    press(KEY_DOWN);
    press(KEY_END);
    Units want = doc();
    want.insert(want.begin() + Index, c.stored.begin(), c.stored.end());
    type(c.keys);
    press(KEY_ESC);
    EXPECT_EQ(doc(), want);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}

TEST_F(TwoSet, TheSyllableIsDrawnAsItGrows) {
  Layout = LAYOUT_TWO;
  for (char c : std::string("rkqt")) {
    press(c);
    // The screen shows the record: drawing it again in place changes nothing.
    auto before = screen();
    clearchar(X, Y, 24);
    Print_c24(X, Y, cc, 64, char_color);
    EXPECT_EQ(screen(), before) << c;
  }
  EXPECT_EQ(cc[2], 0x11B9);
}

TEST_F(TwoSet, TheThreeSetLayoutIsTheDefaultAndUnchanged) {
  EXPECT_EQ(Layout, LAYOUT_THREE);
  type("kfx");
  press(KEY_ESC);
  EXPECT_EQ(doc(), (Units{0x1100, 0x1161, 0x11A8, CR}));
}

// The help's two-set examples ("e k f k  => 다라") make what they show.
TEST_F(TwoSet, HelpExamplesMakeTheirSyllables) {
  std::ifstream in(RIVO_HELP_SOURCE);
  ASSERT_TRUE(in) << RIVO_HELP_SOURCE;
  const std::regex example("((?:[!-~] )*[!-~]) +=> ((?:[\\xEA-\\xED][\\x80-\\xBF]{2})+)");
  int examples = 0;
  for (std::string line; std::getline(in, line);) {
    for (std::sregex_iterator m(line.begin(), line.end(), example), end; m != end; ++m) {
      std::string keys, shown = (*m)[2];
      for (char c : std::string((*m)[1]))
        if (c != ' ') keys += c;
      Units want;
      for (size_t i = 0; i + 2 < shown.size(); i += 3) {
        int n = ((shown[i] & 0x0F) << 12 | (shown[i + 1] & 0x3F) << 6 | (shown[i + 2] & 0x3F)) - 0xAC00;
        want.push_back((uint16_t)(0x1100 + n / 588));
        want.push_back((uint16_t)(0x1161 + n % 588 / 28));
        if (n % 28) want.push_back((uint16_t)(0x11A7 + n % 28));
      }
      EXPECT_EQ(typed2(keys), want) << keys;
      examples++;
    }
  }
  EXPECT_GT(examples, 0);  // the pattern still finds the examples
}

// ---- libhangul as the peer ----

// Units as cells: each cluster with its fillers, each narrow unit alone.
static std::vector<Units> cells(const std::u32string &text) {
  std::vector<Units> out;
  for (size_t i = 0; i < text.size();) {
    char32_t u = text[i];
    if (u >= 0xAC00 && u <= 0xD7A3) {  // a modern syllable, decomposed
      int s = (int)u - 0xAC00;
      Units c = {(uint16_t)(0x1100 + s / 588), (uint16_t)(0x1161 + s % 588 / 28)};
      if (s % 28) c.push_back((uint16_t)(0x11A7 + s % 28));
      out.push_back(c);
      i++;
      continue;
    }
    int k = u <= 0xFFFF ? find_cjj((uint16_t)u) : 4;
    if (k == 4) {
      out.push_back({(uint16_t)u});
      i++;
      continue;
    }
    Units c = {INITIAL_FILLER, VOWEL_FILLER};
    if (k == 0) c[0] = (uint16_t)text[i++];
    if (i < text.size() && text[i] <= 0xFFFF && find_cjj((uint16_t)text[i]) == 1) c[1] = (uint16_t)text[i++];
    if (i < text.size() && text[i] <= 0xFFFF && find_cjj((uint16_t)text[i]) == 2)
      c.push_back((uint16_t)text[i++]);
    out.push_back(c);
  }
  return out;
}

static std::vector<Units> cells(const Units &units) {
  return cells(std::u32string(units.begin(), units.end()));
}

// Whether every unit is one the editor keeps in a cluster or as text.
static bool in_editor_set(const std::u32string &s) {
  for (char32_t u : s)
    if (u > 0x7E && !(u >= 0x1100 && u <= 0x115F) && !(u >= 0x1160 && u <= 0x11A2) &&
        !(u >= 0x11A8 && u <= 0x11F9))
      return false;
  return true;
}

struct Peer {
  HangulInputContext *hic = hangul_ic_new("2y");
  std::u32string out;
  Peer() { hangul_ic_set_output_mode(hic, HANGUL_OUTPUT_JAMO); }
  ~Peer() { hangul_ic_delete(hic); }
  void take(const ucschar *s) {
    while (s && *s) out.push_back(*s++);
  }
  void key(char c) {
    if (c == '\b') {
      hangul_ic_backspace(hic);
      return;
    }
    bool used = hangul_ic_process(hic, (unsigned char)c);
    take(hangul_ic_get_commit_string(hic));
    if (!used) {
      take(hangul_ic_flush(hic));
      out.push_back((unsigned char)c);
    }
  }
  std::u32string end() {
    take(hangul_ic_flush(hic));
    return out;
  }
};

static std::u32string peer_typed(const std::string &keys) {
  Peer p;
  for (char c : keys) p.key(c);
  return p.end();
}

TEST_F(TwoSet, TypesAsLibhangulsTwoSetOldHangulKeyboard) {
  const char *sequences[] = {
      "ekfk",
      "dkfk",
      "rkqtk",
      "rkqt",
      "dkssudgktpdy",
      "dhkdnjf",
      "dmlwk",
      "ekfrk",
      "ekfrrk",
      "dkfgk",
      // archaic letters, initials and finals
      "Akfk",
      "rkAk",
      "rkA",
      "Dkd",
      "rkD",
      "Gkg",
      "rkGk",
      "Kdk",
      "Hdl",
      "rL",
      "tKe",
      "Bk",
      "Ck",
      "Fk",
      "Nk",
      "Vk",
      "Xk",
      "Zk",
      "rkZk",
      "S",
      // compound finals split by a vowel, tense doubles
      "ekfrk",
      "rkfak",
      "dlfqk",
      "rkqtk",
      "dkswk",
      "dksgk",
      "rkrt",
      "rkrtk",
      "rrk",
      "ttk",
      "rkrr",
      "rkrrk",
      "ekEk",
      "qkQk",
      "Rk",
      "Tk",
      "rkTk",
      // Backspace inside a syllable, after a moved final
      "rkqt\bk",
      "ekfk\b",
      "ekfk\bk",
      "dhk\bk",
      "ekfr\b\bk",
      "rr\bk",
      // vowels first, vowels that do not combine, digits and punctuation
      "krk",
      "kk",
      "rkk",
      "hk",
      "2026ssus 12dnjf",
      "rk,rk.",
      "1a2b",
  };
  for (const char *s : sequences) {
    std::u32string want = peer_typed(s);
    ASSERT_TRUE(in_editor_set(want)) << s;
    EXPECT_EQ(cells(typed2(s)), cells(want)) << s;
  }
}

// Where the peer's table makes jamo of the later Hangul Jamo Extended blocks,
// the editor, which has no glyphs for them, keeps the two jamo apart.
TEST_F(TwoSet, JamoOutsideTheEditorsSetStayApart) {
  const TwoSetCase cases[] = {
      {"TIKEUT-MIEUM initial (U+A960)", "eak", {0x1103, V_F, 0x1106, 0x1161}},
      {"SSANGTIKEUT cannot be a final (U+D7CD)", "rkE", {0x1100, 0x1161, 0x1104, V_F}},
  };
  for (const TwoSetCase &c : cases) {
    EXPECT_FALSE(in_editor_set(peer_typed(c.keys))) << c.what;
    EXPECT_EQ(typed2(c.keys), c.want) << c.what;
  }
}

// Seeded random keys: the letters of both hands, the archaic and tense
// shifted keys, a digit, a space, and Backspace while the peer has a
// syllable under composition. U and Y type tone marks in the editor and are
// left out; sequences whose peer text leaves the editor's set are counted
// and passed over.
TEST_F(TwoSet, RandomKeysTypeAsThePeerTypesThem) {
  const std::string alphabet = "qwertasdfgzxcvyuiopghjklbnmABCDEFGHKLNQRSTVWXZOP1 ";
  std::mt19937 random(24);
  int compared = 0, outside = 0;
  for (int round = 0; round < 400; round++) {
    Peer p;
    std::string keys;
    int n = 1 + (int)(random() % 24);
    for (int i = 0; i < n; i++) {
      char c = alphabet[random() % alphabet.size()];
      if (random() % 8 == 0 && !hangul_ic_is_empty(p.hic)) c = '\b';
      keys.push_back(c);
      p.key(c);
    }
    std::u32string want = p.end();
    Units got = typed2(keys);  // sound either way
    if (!in_editor_set(want)) {
      outside++;
      continue;
    }
    compared++;
    ASSERT_EQ(cells(got), cells(want)) << "keys: " << keys;
  }
  printf("compared %d sequences, %d passed over for jamo outside the editor's set\n", compared, outside);
  EXPECT_GT(compared, 300);
}
