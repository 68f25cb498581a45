// Key codes as the key readers return them: the character byte for keys with
// a character, KEY_SCAN_BASE plus the BIOS scan code for keys without one, and
// KEY_TOGGLE for Space with the left Shift key (the input-mode chord). Every
// key the editor, its tests and tools name is named here.
#pragma once
#include "keymap.h"

enum {
  // keys with a character
  KEY_CTRL_P = 0x10,
  KEY_BACKSPACE = 8,
  KEY_TAB = 9,
  KEY_ENTER = 13,
  KEY_CTRL_Y = 25,
  KEY_ESC = 27,
  KEY_SPACE = 0x20,

  KEY_SCAN_BASE = KEY_CODE_SCAN_BASE,  // plus the scan code of a key without a character

  // Alt with a letter
  KEY_ALT_Q = 0x110,
  KEY_ALT_O = 0x118,
  KEY_ALT_P = 0x119,
  KEY_ALT_S = 0x11F,
  KEY_ALT_X = 0x12D,
  KEY_ALT_V = 0x12F,
  KEY_ALT_N = 0x131,

  // function keys
  KEY_F1 = 0x13B,
  KEY_F2 = 0x13C,
  KEY_F3 = 0x13D,
  KEY_F10 = 0x144,
  KEY_SHIFT_F6 = 0x159,
  KEY_ALT_F1 = 0x168,
  KEY_ALT_F2 = 0x169,  // switches between the three-set and two-set layouts
  KEY_ALT_F7 = 0x16E,
  KEY_ALT_F10 = 0x171,

  // cursor and editing keys
  KEY_HOME = 0x147,
  KEY_UP = 0x148,
  KEY_PGUP = 0x149,
  KEY_LEFT = 0x14B,
  KEY_RIGHT = 0x14D,
  KEY_END = 0x14F,
  KEY_DOWN = 0x150,
  KEY_PGDN = 0x151,
  KEY_INS = 0x152,
  KEY_DEL = 0x153,
  KEY_CTRL_PGDN = 0x176,
  KEY_CTRL_PGUP = 0x184,

  KEY_TOGGLE = 1000,  // Space with the left Shift key: Hangul/English input

  // Korean keyboards' own keys, with the scan codes they send: the 한/영
  // key (and Right Alt where it is no AltGr) toggles as KEY_TOGGLE does;
  // the 한자 key is a key of its own.
  KEY_HANJA = KEY_SCAN_BASE + 0xF1,
  KEY_HANGUL = KEY_SCAN_BASE + 0xF2,
};
