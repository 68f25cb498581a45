// Queues an editor key code (a character byte, or KEY_SCAN_BASE plus a scan
// code) in the BIOS keyboard buffer, as the key reader will give it back.
#pragma once
#include <cstdint>

#include "bios.h"
#include "keys.h"

inline void queue_key(int key) {
  if (key < KEY_SCAN_BASE)
    bios_push_key((uint8_t)key, 0, 0);
  else
    bios_push_key(0, (uint8_t)(key - KEY_SCAN_BASE), 0);
}
