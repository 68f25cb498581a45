// Feeds arbitrary bytes to one converter's loop (FUZZ_PROGRAM) whole and in
// pieces whose sizes come from the input itself; both must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Stream whole_stream = stream_start(FUZZ_PROGRAM);
  Output whole;
  stream_feed(whole_stream, data, size, whole);
  stream_end(whole_stream, whole);

  Stream piece_stream = stream_start(FUZZ_PROGRAM);
  Output pieces;
  std::size_t at = 0, k = 0;
  while (at < size) {
    std::size_t n = 1 + data[k++ % size] % 7;
    if (n > size - at) n = size - at;
    stream_feed(piece_stream, data + at, n, pieces);
    at += n;
    // Empty pieces carry nothing.
    stream_feed(piece_stream, data + at, 0, pieces);
  }
  stream_end(piece_stream, pieces);

  if (pieces.bytes != whole.bytes || pieces.messages != whole.messages ||
      piece_stream.notes != whole_stream.notes || piece_stream.utf.lost != whole_stream.utf.lost)
    std::abort();
  return 0;
}
