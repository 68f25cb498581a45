// Key codes as the key readers return them: the character byte for keys with
// a character, KEY_SCAN_BASE plus the BIOS scan code for keys without one, and
// KEY_TOGGLE for Space with the left Shift key (the input-mode chord). Every
// key the editor, its tests and tools name is named here.
//
// The editing commands added to the main loop take keys it leaves free:
// control letters, Ctrl+Ins, Alt+Backspace, and Shift with the keys below
// that the main loop's key reader tells apart from the plain key
// (KEY_SHIFTED). Mouse events come through the same reader as KEY_MOUSE_...
// codes; bios_mouse() (bios.h) says where.
#pragma once
#include "keymap.h"

enum {
  // keys with a character
  KEY_CTRL_A = 1,  // select the document
  KEY_CTRL_C = 3,  // copy
  KEY_CTRL_F = 6,  // find
  KEY_CTRL_G = 7,  // find the next match
  KEY_CTRL_P = 0x10,
  KEY_CTRL_R = 18,  // replace
  KEY_CTRL_V = 22,  // paste
  KEY_CTRL_X = 24,  // cut
  KEY_CTRL_Z = 26,  // undo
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
  KEY_ALT_BACKSPACE = 0x10E,  // undo

  // function keys
  KEY_F1 = 0x13B,
  KEY_F2 = 0x13C,
  KEY_F3 = 0x13D,
  KEY_F9 = 0x143,  // hanja: the syllable before the cursor to hanja, or a hanja back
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
  KEY_CTRL_INS = 0x192,  // copy

  KEY_TOGGLE = 1000,  // Space with the left Shift key: Hangul/English input

  // Korean keyboards' own keys, with the scan codes they send: the 한/영
  // key (and Right Alt where it is no AltGr) toggles as KEY_TOGGLE does;
  // the 한자 key is a key of its own.
  KEY_HANJA = KEY_SCAN_BASE + 0xF1,
  KEY_HANGUL = KEY_SCAN_BASE + 0xF2,

  // Shift with a movement key extends the selection; Shift+Ins pastes,
  // Shift+Del cuts, Ctrl+Shift+Z and Alt+Shift+Backspace redo.
  KEY_SHIFTED = 0x400,
  KEY_SHIFT_HOME = KEY_SHIFTED | KEY_HOME,
  KEY_SHIFT_UP = KEY_SHIFTED | KEY_UP,
  KEY_SHIFT_PGUP = KEY_SHIFTED | KEY_PGUP,
  KEY_SHIFT_LEFT = KEY_SHIFTED | KEY_LEFT,
  KEY_SHIFT_RIGHT = KEY_SHIFTED | KEY_RIGHT,
  KEY_SHIFT_END = KEY_SHIFTED | KEY_END,
  KEY_SHIFT_DOWN = KEY_SHIFTED | KEY_DOWN,
  KEY_SHIFT_PGDN = KEY_SHIFTED | KEY_PGDN,
  KEY_SHIFT_CTRL_PGDN = KEY_SHIFTED | KEY_CTRL_PGDN,
  KEY_SHIFT_CTRL_PGUP = KEY_SHIFTED | KEY_CTRL_PGUP,
  KEY_SHIFT_INS = KEY_SHIFTED | KEY_INS,
  KEY_SHIFT_DEL = KEY_SHIFTED | KEY_DEL,
  KEY_CTRL_SHIFT_Z = KEY_SHIFTED | KEY_CTRL_Z,
  KEY_ALT_SHIFT_BACKSPACE = KEY_SHIFTED | KEY_ALT_BACKSPACE,

  // the mouse, in the text area's terms (bios_mouse gives the pixel)
  KEY_MOUSE_PRESS = 0x800,  // the left button went down
  KEY_MOUSE_DRAG,           // the pointer moved with the left button down
  KEY_MOUSE_RELEASE,        // the left button came up
  KEY_WHEEL_UP,
  KEY_WHEEL_DOWN,
};

// The keys whose Shift form is a key of its own (KEY_SHIFTED | key).
inline constexpr int shifted_keys[] = {
    KEY_HOME, KEY_UP,  KEY_PGUP, KEY_LEFT,   KEY_RIGHT,         KEY_END,       KEY_DOWN,
    KEY_PGDN, KEY_INS, KEY_DEL,  KEY_CTRL_Z, KEY_ALT_BACKSPACE, KEY_CTRL_PGDN, KEY_CTRL_PGUP,
};
