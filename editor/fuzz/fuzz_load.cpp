// Feeds arbitrary bytes to the document loader as a file's content: a file
// that fits becomes exactly its whole units with a closing line end, one
// that does not leaves the document as it was; then the loaded text is
// painted, walked through with the movement keys and typed into, the cursor
// staying on the document after every key. Each input starts on the
// buffer's first block; an input whose first byte is odd is repeated until
// it passes that block, so the buffer grows. For every third input size
// growing fails, as when memory runs out, and what needs more room is
// refused as at the buffer's bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "function.h"
#include "hgkit.h"
#include "keys.h"
#include "rivo.h"
#include "scroll.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t input_size) {
  static std::vector<uint8_t> file;
  file.assign(input, input + input_size);
  if (input_size && (input[0] & 1))
    while (file.size() <= 2 * (size_t)MEMORY_START_UNITS) file.insert(file.end(), input, input + input_size);
  const uint8_t *data = file.data();
  size_t size = file.size();

  static int ready;
  if (!ready) {
    hg_reset();
    ready = 1;
  }
  close_memory();
  memory_fail = 0;
  memory_allocation();
  rivo_reset_state();
  memory_fail = size % 3 == 0;
  Memory[0] = 'x';
  Memory[1] = CR;
  End_index = 1;

  size_t units = size / 2;
  int closed = units > 0 && data[2 * units - 2] == 0 && data[2 * units - 1] == CR;
  if (load_bytes(data, size) == -1) {
    check(units + !closed > (memory_fail ? (size_t)MEMORY_START_UNITS : (size_t)MEMORY_UNITS));
    check(End_index == 1 && Memory[0] == 'x' && Memory[1] == CR);
    return 0;
  }
  check((size_t)End_index + 1 == units + !closed);
  for (size_t i = 0; i < units; i++) check(Memory[i] == (data[2 * i] << 8 | data[2 * i + 1]));
  check(Memory[End_index] == CR && Index == 0 && Change_flag == UNCHANGED);

  print_screen(TEXT_TOP);
  static const int walk[] = {KEY_CTRL_PGDN, KEY_END,  KEY_LEFT, KEY_PGUP, KEY_HOME,      KEY_DOWN,
                             KEY_DOWN,      KEY_DOWN, KEY_END,  KEY_UP,   KEY_RIGHT,     KEY_RIGHT,
                             KEY_RIGHT,     KEY_PGDN, KEY_PGDN, KEY_UP,   KEY_CTRL_PGUP, KEY_RIGHT,
                             'k',           'f',      'w',      ' ',      'a',           KEY_ENTER,
                             KEY_CTRL_PGDN, 'd',      'k',      KEY_DEL,  KEY_BACKSPACE, KEY_CTRL_Y};
  for (int key : walk) {
    dispatch_key(key);
    check(Index >= 0 && Index <= End_index && Memory[End_index] == CR);
    check(!memory_fail || End_index < MEMORY_START_UNITS);  // refused, not grown
  }
  return 0;
}
