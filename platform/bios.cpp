/*
 * Keeps keystrokes and mouse events in one first-in, first-out queue, filled by the push
 * functions. bios_key_read takes the front item and remembers it, so bios_mouse and
 * bios_shift_state describe that item and are meant to be called after the read. The backend is
 * polled or waited on only while the queue is empty.
 */
#include "bios.h"

#include <cstdio>
#include <deque>

#include "backend.h"

struct Keystroke {
  uint8_t ascii, scan, shift;
  uint8_t mouse;  // MOUSE_... for a mouse event, else 0
  int16_t x, y;
};

static struct {
  std::deque<Keystroke> keys;  // typed, not yet read
  unsigned last_shift;         // shift flags of the key last read
  Keystroke last;              // the item last read
  unsigned long bells;
} bios;

void bios_push_key(uint8_t ascii, uint8_t scan, uint8_t shift) {
  bios.keys.push_back({ascii, scan, shift, 0, 0, 0});
}

void bios_push_mouse(int event, int x, int y) {
  // Only the newest item can be replaced: drag, drag leaves the second position, while drag, key,
  // drag stays three items.
  if (event == MOUSE_DRAG && !bios.keys.empty() && bios.keys.back().mouse == MOUSE_DRAG) bios.keys.pop_back();
  bios.keys.push_back({0, 0, 0, (uint8_t)event, (int16_t)x, (int16_t)y});
}

int bios_mouse(int *x, int *y) {
  *x = bios.last.x;
  *y = bios.last.y;
  return bios.last.mouse;
}
void bios_clear_keys() { bios.keys.clear(); }
int bios_keys_waiting() { return (int)bios.keys.size(); }

int bios_key_ready() {
  if (bios.keys.empty()) backend->poll();
  return !bios.keys.empty();
}

unsigned bios_key_read() {
  while (bios.keys.empty()) backend->wait(-1);
  Keystroke k = bios.keys.front();
  bios.keys.pop_front();
  bios.last_shift = k.shift;
  bios.last = k;
  return (unsigned)k.scan << 8 | k.ascii;
}

unsigned bios_shift_state() { return bios.last_shift; }

// Takes a match from anywhere in the queue, leaving the others in order and the last-read item
// unchanged.
int bios_key_take(uint8_t ascii) {
  bios_key_ready();
  for (auto k = bios.keys.begin(); k != bios.keys.end(); ++k)
    if (k->ascii == ascii) {
      bios.keys.erase(k);
      return 1;
    }
  return 0;
}

void bios_idle() {
  if (bios.keys.empty()) backend->wait(-1);
}

void bios_bell() {
  bios.bells++;
  fputc(0x07, stdout);
  fflush(stdout);
  backend->beep();
}

unsigned long bios_bell_count() { return bios.bells; }
