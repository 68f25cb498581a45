// Feeds arbitrary bytes to the document loader as a file's content: a file
// that fits becomes exactly its whole units with a closing line end, one
// that does not leaves the document as it was; then the loaded text is
// painted and walked through with the movement keys, the cursor staying on
// the document after every key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "function.h"
#include "hgkit.h"
#include "keys.h"
#include "rivo.h"
#include "scroll.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static int ready;
  if (!ready) {
    memory_allocation();
    hg_reset();
    ready = 1;
  }
  rivo_reset_state();
  Memory[0] = 'x';
  Memory[1] = CR;
  End_index = 1;

  size_t units = size / 2;
  int closed = units > 0 && data[2 * units - 2] == 0 && data[2 * units - 1] == CR;
  if (load_bytes(data, size) == -1) {
    check(units + !closed > MEMORY_UNITS);
    check(End_index == 1 && Memory[0] == 'x' && Memory[1] == CR);
    return 0;
  }
  check((size_t)End_index + 1 == units + !closed);
  for (size_t i = 0; i < units; i++) check(Memory[i] == (data[2 * i] << 8 | data[2 * i + 1]));
  check(Memory[End_index] == CR && Index == 0 && Change_flag == UNCHANGED);

  print_screen(TEXT_TOP);
  static const int walk[] = {KEY_CTRL_PGDN, KEY_END,  KEY_LEFT, KEY_PGUP, KEY_HOME,      KEY_DOWN,
                             KEY_DOWN,      KEY_DOWN, KEY_END,  KEY_UP,   KEY_RIGHT,     KEY_RIGHT,
                             KEY_RIGHT,     KEY_PGDN, KEY_PGDN, KEY_UP,   KEY_CTRL_PGUP, KEY_RIGHT};
  for (int key : walk) {
    dispatch_key(key);
    check(Index >= 0 && Index <= End_index);
  }
  return 0;
}
