/*
 * Checks how the names and positions of PC keys become the key codes the editor works with. A key
 * is looked up by name, by SDL scancode or by character; the lookup gives a PcKey, from which
 * keymap_word makes the BIOS word for the given shift and lock flags, and keymap_key_code turns
 * that word into the editor's code. The tests hold tables of expected codes and go through the
 * code_of helper where the final code matters. They keep no state between them and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "bios.h"
#include "keymap.h"

struct KeyCase {
  const char *key;
  unsigned flags;
  int code;  // the editor's key code
};

// A word of 0 means that the combination gives no keystroke; it comes back as -1, so that a case
// can expect it, as Ctrl+1 does.
static int code_of(const char *name, unsigned flags, unsigned locks = 0) {
  const PcKey *k = keymap_find(name);
  EXPECT_NE(k, nullptr) << name;
  uint16_t word = keymap_word(k, flags, locks);
  return word ? keymap_key_code(word) : -1;
}

TEST(Keymap, EditorCodesOfTheKeysTheEditorNames) {
  const unsigned S = SHIFT_LEFT, C = SHIFT_CTRL, A = SHIFT_ALT;
  // Keys without a character come out as 0x100 plus the second byte of the BIOS word: F10 is
  // 0x144. Alt wins when Ctrl is held too, so Ctrl+Alt+x gives the same 0x12D as Alt+x.
  const KeyCase cases[] = {
      {"Up", 0, 0x148},    {"F10", 0, 0x144},
      {"F1", A, 0x168},    {"F6", S, 0x159},
      {"F7", A, 0x16E},    {"F10", A, 0x171},
      {"PgDn", C, 0x176},  {"PgUp", C, 0x184},
      {"x", A, 0x12D},     {"o", A, 0x118},
      {"p", A, 0x119},     {"s", A, 0x11F},
      {"v", A, 0x12F},     {"n", A, 0x131},
      {"p", C, 16},        {"y", C, 25},
      {"Esc", 0, 27},      {"Enter", 0, 13},
      {"Backspace", 0, 8}, {"F1", 0, 0x13B},
      {"Home", 0, 0x147},  {"End", 0, 0x14F},
      {"Del", 0, 0x153},   {"PgUp", 0, 0x149},
      {"PgDn", 0, 0x151},  {"Ins", 0, 0x152},
      {"Left", 0, 0x14B},  {"Right", 0, 0x14D},
      {"Down", 0, 0x150},  {"F2", 0, 0x13C},
      {"F3", 0, 0x13D},    {"F6", SHIFT_RIGHT, 0x159},
      {"Space", S, 32},    {"Space", SHIFT_RIGHT, 32},
      {"a", 0, 'a'},       {"a", S, 'A'},
      {"2", S, '@'},       {"2", C, 0x103},
      {"1", C, -1},        {"Tab", S, 0x10F},
      {"Up", C, 0x18D},    {"Left", C, 0x173},
      {"Right", C, 0x174}, {"Home", C, 0x177},
      {"End", C, 0x175},   {"F11", 0, 0x185},
      {"F12", A, 0x18C},   {"Up", S, 0x148},
      {"Enter", C, 10},    {"Backspace", C, 127},
      {"x", C | A, 0x12D}, {"Pad7", 0, 0x147},
  };
  for (const KeyCase &c : cases) EXPECT_EQ(code_of(c.key, c.flags), c.code) << c.key << " flags " << c.flags;
}

// Caps Lock turns the Shift state round for letters only: with Shift it gives 'a' again, and '1'
// stays '1'. Num Lock does the same for the pad, so Pad8 types '8' and with Shift moves up, while
// the separate Up key ignores it.
TEST(Keymap, LocksActAsTheBiosAppliesThem) {
  struct LockCase {
    const char *key;
    unsigned flags, locks;
    int code;
  } cases[] = {
      {"a", 0, LOCK_CAPS, 'A'},      {"a", SHIFT_LEFT, LOCK_CAPS, 'a'},
      {"1", 0, LOCK_CAPS, '1'},      {"a", SHIFT_CTRL, LOCK_CAPS, 1},
      {"Pad8", 0, LOCK_NUM, '8'},    {"Pad8", SHIFT_RIGHT, LOCK_NUM, 0x148},
      {"Pad8", 0, 0, 0x148},         {"Up", 0, LOCK_NUM, 0x148},
      {"Pad8", 0, LOCK_CAPS, 0x148}, {"a", 0, LOCK_NUM, 'a'},
  };
  for (const LockCase &c : cases)
    EXPECT_EQ(code_of(c.key, c.flags, c.locks), c.code) << c.key << " locks " << c.locks;
}

TEST(Keymap, PhysicalPositionsFromSdl) {
  // SDL scancodes are the USB usage numbers of the key positions.
  struct SdlCase {
    int sdl;
    const char *key;
  } cases[] = {{4, "a"},     {20, "q"},    {29, "z"},   {82, "Up"},
               {95, "Pad7"}, {74, "Home"}, {41, "Esc"}, {67, "F10"}};
  // Pointers are compared, so both lookups must lead to the same table entry and not merely to
  // equal ones.
  for (const SdlCase &c : cases) EXPECT_EQ(keymap_from_sdl(c.sdl), keymap_find(c.key)) << c.key;
  EXPECT_EQ(keymap_from_sdl(225), nullptr);  // left Shift gives no keystroke of its own
  EXPECT_EQ(keymap_from_sdl(0), nullptr);
  EXPECT_EQ(keymap_from_sdl(-1), nullptr);
}

TEST(Keymap, EveryPrintableCharacterHasAKey) {
  for (int c = 0x20; c < 0x7F; c++) {
    int shift = 0;
    const PcKey *k = keymap_for_char(c, &shift);
    ASSERT_NE(k, nullptr) << (char)c;
    // The low byte of the BIOS word is the character, so a key found for a character must type
    // that character again with the Shift state reported for it.
    EXPECT_EQ(keymap_word(k, shift ? SHIFT_LEFT : 0, 0) & 0xFF, c) << (char)c;
  }
  int shift;
  EXPECT_EQ(keymap_for_char(0x80, &shift), nullptr);
  EXPECT_EQ(keymap_find("NoSuchKey"), nullptr);
  // Names longer than one character match in either case.
  EXPECT_EQ(keymap_find("pgdn"), keymap_find("PgDn"));
  EXPECT_EQ(keymap_find("A"), nullptr);  // a single character names a key by its legend, case kept
}
