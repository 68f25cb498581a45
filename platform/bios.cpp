#include "bios.h"

#include <cstdio>
#include <deque>

#include "backend.h"

struct Keystroke {
  uint8_t ascii, scan, shift;
};

static struct {
  std::deque<Keystroke> keys;  // typed, not yet read
  unsigned last_shift;         // shift flags of the key last read
  unsigned long bells;
} bios;

void bios_push_key(uint8_t ascii, uint8_t scan, uint8_t shift) { bios.keys.push_back({ascii, scan, shift}); }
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
  return (unsigned)k.scan << 8 | k.ascii;
}

unsigned bios_shift_state() { return bios.last_shift; }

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
