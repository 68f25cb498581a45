// The PC BIOS services the editor uses: keyboard (interrupt 16h), printer
// status (interrupt 17h) and the console bell.
#pragma once
#include <cstdint>

enum {
  SHIFT_RIGHT = 0x01,
  SHIFT_LEFT = 0x02,
  SHIFT_CTRL = 0x04,
  SHIFT_ALT = 0x08,
};

int bios_key_ready();      // a keystroke or mouse event is waiting (it is not taken)
unsigned bios_key_read();  // takes one, waiting for it: scan code << 8 | character byte; 0 for a mouse event
unsigned bios_shift_state();       // shift flags as they were for the key last read
void bios_idle();                  // nothing to do until the next key: block instead of spinning
int bios_key_take(uint8_t ascii);  // takes the first waiting keystroke of that character byte: 1, else 0

void bios_push_key(uint8_t ascii, uint8_t scan, uint8_t shift);  // for the backends and tests

// The mouse shares the keyboard's queue, so a click and the keys around it
// arrive in the order they were made. Positions are screen pixels.
enum { MOUSE_PRESS = 1, MOUSE_DRAG, MOUSE_RELEASE, MOUSE_WHEEL_UP, MOUSE_WHEEL_DOWN };
void bios_push_mouse(int event, int x, int y);  // a drag right after a drag only moves it
int bios_mouse(int *x, int *y);                 // the event the last read took (0 for a key), and where
void bios_clear_keys();
int bios_keys_waiting();

void bios_bell();  // writes 0x07 to the terminal and sounds it in a window
unsigned long bios_bell_count();

// Status byte of parallel port `port` (0 = LPT1), BIOS bits:
// 0x80 not busy, 0x40 acknowledge, 0x20 out of paper, 0x10 selected,
// 0x08 I/O error, 0x01 time-out.
int bios_printer_status(int port);
