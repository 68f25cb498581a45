/*
 * Keeps one table of PC keys, pairing each SDL scancode with the BIOS keyboard words the key gives
 * alone, with Shift, with Ctrl and with Alt, and searches it. An entry is found by name, by the
 * character it types or by scancode; keymap_word then picks one of its four words from the
 * modifier and lock state, and keymap_key_code folds such a word into a single number. Lookups
 * scan in table order and the first match wins, so the order of entries matters. Nothing here
 * changes at run time, so calls need no set-up.
 */
#include "keymap.h"

#include <SDL_scancode.h>
#include <strings.h>

#include "bios.h"

// A letter key: Ctrl gives its control character, Alt character 0.
#define LETTER(ch, scan, sdl)                                                                                \
  {                                                                                                          \
    ch, sdl, KEY_LETTER, (scan) << 8 | ch[0], (scan) << 8 | (ch[0] - 32), (scan) << 8 | (ch[0] - 96),        \
        (scan) << 8                                                                                          \
  }
// Each word holds the scan code in its high byte and the character in its low byte: 0x0231 is scan
// code 0x02 with character 0x31, '1'. A low byte of 0 means no character, as in 0x3B00 for F1, and
// a whole word of 0 means the combination gives nothing. The initialiser is positional, so the
// arguments must stay in the order of the fields of PcKey.
#define KEY(name, sdl, kind, plain, shift, ctrl, alt)                                                        \
  { name, sdl, kind, plain, shift, ctrl, alt }

// Main block first: keymap_for_char takes the first key that types a character.
const PcKey pc_keys[] = {
    KEY("Esc", SDL_SCANCODE_ESCAPE, KEY_OTHER, 0x011B, 0x011B, 0x011B, 0x0100),
    KEY("1", SDL_SCANCODE_1, KEY_OTHER, 0x0231, 0x0221, 0, 0x7800),
    KEY("2", SDL_SCANCODE_2, KEY_OTHER, 0x0332, 0x0340, 0x0300, 0x7900),
    KEY("3", SDL_SCANCODE_3, KEY_OTHER, 0x0433, 0x0423, 0, 0x7A00),
    KEY("4", SDL_SCANCODE_4, KEY_OTHER, 0x0534, 0x0524, 0, 0x7B00),
    KEY("5", SDL_SCANCODE_5, KEY_OTHER, 0x0635, 0x0625, 0, 0x7C00),
    KEY("6", SDL_SCANCODE_6, KEY_OTHER, 0x0736, 0x075E, 0x071E, 0x7D00),
    KEY("7", SDL_SCANCODE_7, KEY_OTHER, 0x0837, 0x0826, 0, 0x7E00),
    KEY("8", SDL_SCANCODE_8, KEY_OTHER, 0x0938, 0x092A, 0, 0x7F00),
    KEY("9", SDL_SCANCODE_9, KEY_OTHER, 0x0A39, 0x0A28, 0, 0x8000),
    KEY("0", SDL_SCANCODE_0, KEY_OTHER, 0x0B30, 0x0B29, 0, 0x8100),
    KEY("-", SDL_SCANCODE_MINUS, KEY_OTHER, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200),
    KEY("=", SDL_SCANCODE_EQUALS, KEY_OTHER, 0x0D3D, 0x0D2B, 0, 0x8300),
    KEY("Backspace", SDL_SCANCODE_BACKSPACE, KEY_OTHER, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    KEY("Tab", SDL_SCANCODE_TAB, KEY_OTHER, 0x0F09, 0x0F00, 0x9400, 0xA500),
    LETTER("q", 0x10, SDL_SCANCODE_Q),
    LETTER("w", 0x11, SDL_SCANCODE_W),
    LETTER("e", 0x12, SDL_SCANCODE_E),
    LETTER("r", 0x13, SDL_SCANCODE_R),
    LETTER("t", 0x14, SDL_SCANCODE_T),
    LETTER("y", 0x15, SDL_SCANCODE_Y),
    LETTER("u", 0x16, SDL_SCANCODE_U),
    LETTER("i", 0x17, SDL_SCANCODE_I),
    LETTER("o", 0x18, SDL_SCANCODE_O),
    LETTER("p", 0x19, SDL_SCANCODE_P),
    KEY("[", SDL_SCANCODE_LEFTBRACKET, KEY_OTHER, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00),
    KEY("]", SDL_SCANCODE_RIGHTBRACKET, KEY_OTHER, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00),
    KEY("Enter", SDL_SCANCODE_RETURN, KEY_OTHER, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00),
    LETTER("a", 0x1E, SDL_SCANCODE_A),
    LETTER("s", 0x1F, SDL_SCANCODE_S),
    LETTER("d", 0x20, SDL_SCANCODE_D),
    LETTER("f", 0x21, SDL_SCANCODE_F),
    LETTER("g", 0x22, SDL_SCANCODE_G),
    LETTER("h", 0x23, SDL_SCANCODE_H),
    LETTER("j", 0x24, SDL_SCANCODE_J),
    LETTER("k", 0x25, SDL_SCANCODE_K),
    LETTER("l", 0x26, SDL_SCANCODE_L),
    KEY(";", SDL_SCANCODE_SEMICOLON, KEY_OTHER, 0x273B, 0x273A, 0, 0x2700),
    KEY("'", SDL_SCANCODE_APOSTROPHE, KEY_OTHER, 0x2827, 0x2822, 0, 0x2800),
    KEY("`", SDL_SCANCODE_GRAVE, KEY_OTHER, 0x2960, 0x297E, 0, 0x2900),
    KEY("\\", SDL_SCANCODE_BACKSLASH, KEY_OTHER, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00),
    LETTER("z", 0x2C, SDL_SCANCODE_Z),
    LETTER("x", 0x2D, SDL_SCANCODE_X),
    LETTER("c", 0x2E, SDL_SCANCODE_C),
    LETTER("v", 0x2F, SDL_SCANCODE_V),
    LETTER("b", 0x30, SDL_SCANCODE_B),
    LETTER("n", 0x31, SDL_SCANCODE_N),
    LETTER("m", 0x32, SDL_SCANCODE_M),
    KEY(",", SDL_SCANCODE_COMMA, KEY_OTHER, 0x332C, 0x333C, 0, 0x3300),
    KEY(".", SDL_SCANCODE_PERIOD, KEY_OTHER, 0x342E, 0x343E, 0, 0x3400),
    KEY("/", SDL_SCANCODE_SLASH, KEY_OTHER, 0x352F, 0x353F, 0, 0x3500),
    KEY("Space", SDL_SCANCODE_SPACE, KEY_OTHER, 0x3920, 0x3920, 0x3920, 0x3920),
    // The extra key of 102-key keyboards, left of Z; a US BIOS gives it \ and |.
    KEY("Key102", SDL_SCANCODE_NONUSBACKSLASH, KEY_OTHER, 0x565C, 0x567C, 0, 0),
    // The keys of Korean keyboards, which send one scan code and no break.
    KEY("Hangul", SDL_SCANCODE_LANG1, KEY_OTHER, 0xF200, 0xF200, 0xF200, 0xF200),
    KEY("Hanja", SDL_SCANCODE_LANG2, KEY_OTHER, 0xF100, 0xF100, 0xF100, 0xF100),
    KEY("F1", SDL_SCANCODE_F1, KEY_OTHER, 0x3B00, 0x5400, 0x5E00, 0x6800),
    KEY("F2", SDL_SCANCODE_F2, KEY_OTHER, 0x3C00, 0x5500, 0x5F00, 0x6900),
    KEY("F3", SDL_SCANCODE_F3, KEY_OTHER, 0x3D00, 0x5600, 0x6000, 0x6A00),
    KEY("F4", SDL_SCANCODE_F4, KEY_OTHER, 0x3E00, 0x5700, 0x6100, 0x6B00),
    KEY("F5", SDL_SCANCODE_F5, KEY_OTHER, 0x3F00, 0x5800, 0x6200, 0x6C00),
    KEY("F6", SDL_SCANCODE_F6, KEY_OTHER, 0x4000, 0x5900, 0x6300, 0x6D00),
    KEY("F7", SDL_SCANCODE_F7, KEY_OTHER, 0x4100, 0x5A00, 0x6400, 0x6E00),
    KEY("F8", SDL_SCANCODE_F8, KEY_OTHER, 0x4200, 0x5B00, 0x6500, 0x6F00),
    KEY("F9", SDL_SCANCODE_F9, KEY_OTHER, 0x4300, 0x5C00, 0x6600, 0x7000),
    KEY("F10", SDL_SCANCODE_F10, KEY_OTHER, 0x4400, 0x5D00, 0x6700, 0x7100),
    KEY("F11", SDL_SCANCODE_F11, KEY_OTHER, 0x8500, 0x8700, 0x8900, 0x8B00),
    KEY("F12", SDL_SCANCODE_F12, KEY_OTHER, 0x8600, 0x8800, 0x8A00, 0x8C00),
    // The grey keys: Num Lock and Shift leave them alone.
    KEY("Ins", SDL_SCANCODE_INSERT, KEY_OTHER, 0x5200, 0x5200, 0x9200, 0xA200),
    KEY("Home", SDL_SCANCODE_HOME, KEY_OTHER, 0x4700, 0x4700, 0x7700, 0x9700),
    KEY("PgUp", SDL_SCANCODE_PAGEUP, KEY_OTHER, 0x4900, 0x4900, 0x8400, 0x9900),
    KEY("Del", SDL_SCANCODE_DELETE, KEY_OTHER, 0x5300, 0x5300, 0x9300, 0xA300),
    KEY("End", SDL_SCANCODE_END, KEY_OTHER, 0x4F00, 0x4F00, 0x7500, 0x9F00),
    KEY("PgDn", SDL_SCANCODE_PAGEDOWN, KEY_OTHER, 0x5100, 0x5100, 0x7600, 0xA100),
    KEY("Up", SDL_SCANCODE_UP, KEY_OTHER, 0x4800, 0x4800, 0x8D00, 0x9800),
    KEY("Left", SDL_SCANCODE_LEFT, KEY_OTHER, 0x4B00, 0x4B00, 0x7300, 0x9B00),
    KEY("Down", SDL_SCANCODE_DOWN, KEY_OTHER, 0x5000, 0x5000, 0x9100, 0xA000),
    KEY("Right", SDL_SCANCODE_RIGHT, KEY_OTHER, 0x4D00, 0x4D00, 0x7400, 0x9D00),
    // The numeric keypad. Alt with a digit builds a character code on a real
    // BIOS; that entry method is not offered, so those give nothing here.
    KEY("Pad/", SDL_SCANCODE_KP_DIVIDE, KEY_OTHER, 0x352F, 0x352F, 0x9500, 0xA400),
    KEY("Pad*", SDL_SCANCODE_KP_MULTIPLY, KEY_OTHER, 0x372A, 0x372A, 0x9600, 0x3700),
    KEY("Pad-", SDL_SCANCODE_KP_MINUS, KEY_OTHER, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00),
    KEY("Pad+", SDL_SCANCODE_KP_PLUS, KEY_OTHER, 0x4E2B, 0x4E2B, 0x9000, 0x4E00),
    KEY("PadEnter", SDL_SCANCODE_KP_ENTER, KEY_OTHER, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600),
    KEY("Pad7", SDL_SCANCODE_KP_7, KEY_PAD, 0x4700, 0x4737, 0x7700, 0),
    KEY("Pad8", SDL_SCANCODE_KP_8, KEY_PAD, 0x4800, 0x4838, 0x8D00, 0),
    KEY("Pad9", SDL_SCANCODE_KP_9, KEY_PAD, 0x4900, 0x4939, 0x8400, 0),
    KEY("Pad4", SDL_SCANCODE_KP_4, KEY_PAD, 0x4B00, 0x4B34, 0x7300, 0),
    KEY("Pad5", SDL_SCANCODE_KP_5, KEY_PAD, 0x4C00, 0x4C35, 0x8F00, 0),
    KEY("Pad6", SDL_SCANCODE_KP_6, KEY_PAD, 0x4D00, 0x4D36, 0x7400, 0),
    KEY("Pad1", SDL_SCANCODE_KP_1, KEY_PAD, 0x4F00, 0x4F31, 0x7500, 0),
    KEY("Pad2", SDL_SCANCODE_KP_2, KEY_PAD, 0x5000, 0x5032, 0x9100, 0),
    KEY("Pad3", SDL_SCANCODE_KP_3, KEY_PAD, 0x5100, 0x5133, 0x7600, 0),
    KEY("Pad0", SDL_SCANCODE_KP_0, KEY_PAD, 0x5200, 0x5230, 0x9200, 0),
    KEY("Pad.", SDL_SCANCODE_KP_PERIOD, KEY_PAD, 0x5300, 0x532E, 0x9300, 0),
};
// Taken from the table itself, so the searches below cover an added key without further change.
const int pc_key_count = (int)(sizeof pc_keys / sizeof pc_keys[0]);

// Names of one character must match exactly, longer ones in any case: "esc" finds Esc, but "A"
// finds nothing because letter keys are named in lower case. An empty or unknown name gives null;
// name itself must not be null.
const PcKey *keymap_find(const char *name) {
  bool single = name[0] && !name[1];
  for (int i = 0; i < pc_key_count; i++) {
    const char *n = pc_keys[i].name;
    // The test of n[1] keeps "F" from matching F1.
    if (single ? (n[0] == name[0] && !n[1]) : !strcasecmp(n, name)) return &pc_keys[i];
  }
  return nullptr;
}

// Searches the plain and Shift words only, so a character reachable just through Ctrl, such as 1,
// gives null. For 'A' (0x41) the entry "a" matches by its Shift word 0x1E41 and needs_shift
// becomes 1. On failure needs_shift is left unwritten.
const PcKey *keymap_for_char(int c, int *needs_shift) {
  for (int i = 0; i < pc_key_count; i++) {
    const PcKey *k = &pc_keys[i];
    // What a keypad key types depends on Num Lock, which needs_shift cannot express. No character
    // is lost by the skip: the main block also types the digits, the full stop, the backslash and
    // the bar.
    if (k->kind == KEY_PAD || k->sdl == SDL_SCANCODE_NONUSBACKSLASH) continue;
    // Without the test for 0, a search for 0 would stop at Tab, whose Shift word 0x0F00 has no
    // character. Plain is tried before Shift, so Space, with 0x3920 in both, asks for no Shift.
    if (c != 0 && (k->plain & 0xFF) == c) {
      *needs_shift = 0;
      return k;
    }
    if (c != 0 && (k->shift & 0xFF) == c) {
      *needs_shift = 1;
      return k;
    }
  }
  return nullptr;
}

// An unlisted scancode gives null, which keymap_word accepts and turns into 0.
const PcKey *keymap_from_sdl(int sdl_scancode) {
  // SDL uses 0 for an unknown key.
  if (sdl_scancode <= 0) return nullptr;
  for (int i = 0; i < pc_key_count; i++)
    if (pc_keys[i].sdl == sdl_scancode) return &pc_keys[i];
  return nullptr;
}

// Alt outranks Ctrl, and Ctrl outranks Shift. The chosen word is returned even when it is 0, with
// no fall back to another: Ctrl with "1" gives 0, not 0x0231.
uint16_t keymap_word(const PcKey *key, unsigned shift_flags, unsigned locks) {
  if (!key) return 0;
  if (shift_flags & SHIFT_ALT) return key->alt;
  if (shift_flags & SHIFT_CTRL) return key->ctrl;
  bool shifted = (shift_flags & (SHIFT_LEFT | SHIFT_RIGHT)) != 0;
  // A lock reverses Shift instead of forcing it. Pad7 gives 0x4700 alone, 0x4737 ('7') with Num
  // Lock, and 0x4700 again with Num Lock and Shift. Caps Lock touches letters only, so "1" still
  // gives 0x0231 under it.
  if ((key->kind == KEY_LETTER && (locks & LOCK_CAPS)) || (key->kind == KEY_PAD && (locks & LOCK_NUM)))
    shifted = !shifted;
  return shifted ? key->shift : key->plain;
}

// A word with a character becomes that character, so keys typing the same one merge: 0x0C2D and
// 0x4A2D, the two minus keys, both give 0x2D. Other words become the base plus the scan code,
// 0x3B00 giving base + 0x3B. A word of 0 gives the base itself, not 0, so a caller must test for
// "no key" beforehand.
int keymap_key_code(unsigned bios_word) {
  unsigned ascii = bios_word & 0xFF, scan = (bios_word >> 8) & 0xFF;
  return ascii ? (int)ascii : KEY_CODE_SCAN_BASE + (int)scan;
}
