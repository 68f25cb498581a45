#include "bios.h"

#include <cstdio>
#include <deque>

#include "backend.h"

struct Keystroke {
  uint8_t ascii, scan, shift;
};

static std::deque<Keystroke> keys;
static unsigned last_shift;
static unsigned long bells;

void bios_push_key(uint8_t ascii, uint8_t scan, uint8_t shift) { keys.push_back({ascii, scan, shift}); }
void bios_clear_keys() { keys.clear(); }
int bios_keys_waiting() { return (int)keys.size(); }

int bios_key_ready() {
  if (keys.empty()) backend->poll();
  return !keys.empty();
}

unsigned bios_key_read() {
  while (keys.empty()) backend->wait(-1);
  Keystroke k = keys.front();
  keys.pop_front();
  last_shift = k.shift;
  return (unsigned)k.scan << 8 | k.ascii;
}

unsigned bios_shift_state() { return last_shift; }

void bios_idle() {
  if (keys.empty()) backend->wait(-1);
}

void bios_bell() {
  bells++;
  fputc(0x07, stdout);
  fflush(stdout);
  backend->beep();
}

unsigned long bios_bell_count() { return bells; }
