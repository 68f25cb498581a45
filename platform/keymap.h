// The PC BIOS keyboard codes (interrupt 16h, key read) of a US keyboard:
// for each physical key its scan code and the word (scan code << 8 |
// character byte) it gives plain, with Shift, with Ctrl and with Alt.
// Grey (enhanced) keys give character 0 as the key read of an AT BIOS does.
#pragma once
#include <cstdint>

enum {
  KEY_OTHER = 0,   // Shift, Caps Lock and Num Lock leave the key alone
  KEY_LETTER = 1,  // Caps Lock swaps plain and Shift
  KEY_PAD = 2,     // Num Lock swaps plain and Shift
};

enum { LOCK_CAPS = 1, LOCK_NUM = 2 };

struct PcKey {
  const char *name;                  // the key's name in key scripts: "a", "1", "Enter", "F10", "Pad7"
  int sdl;                           // its physical position as an SDL scancode, 0 for none
  uint8_t kind;                      // KEY_OTHER, KEY_LETTER or KEY_PAD
  uint16_t plain, shift, ctrl, alt;  // BIOS words; 0 where the BIOS gives no key
};

extern const PcKey pc_keys[];
extern const int pc_key_count;

// The key of that name, ignoring case for names longer than one character;
// null when there is none.
const PcKey *keymap_find(const char *name);

// The main-block key that types the character (printable ASCII or Tab) and
// whether Shift is needed for it; null for a character no key types.
const PcKey *keymap_for_char(int c, int *needs_shift);

// The key at an SDL scancode; null for modifier keys and unknown positions.
const PcKey *keymap_from_sdl(int sdl_scancode);

// The BIOS word a key gives with these shift flags (SHIFT_... of bios.h) and
// locks (LOCK_...); 0 when that combination gives no keystroke.
// Alt comes before Ctrl, Ctrl before Shift, as on the BIOS.
uint16_t keymap_word(const PcKey *key, unsigned shift_flags, unsigned locks);

// The editor's key code for a BIOS word: the character byte when it is not
// zero, else KEY_CODE_SCAN_BASE plus the scan code. Both of the editor's key
// readers convert with it.
enum { KEY_CODE_SCAN_BASE = 0x100 };
int keymap_key_code(unsigned bios_word);
