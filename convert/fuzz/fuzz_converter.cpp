// Feeds arbitrary bytes to one converter's loop (FUZZ_PROGRAM) whole and in
// pieces whose sizes come from the input itself; both must agree, and the
// whole input must give the same at every vector level the machine has
// (pieces this small never reach the loops' blocks). Each
// piece is converted into room of exactly the size the loops ask for, so
// that a write past it is caught. The document's bound lies past any input
// the fuzzer makes, so utfuni's streams get a small one from the input's
// first byte, the same for both: the cut of a full document is reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "stream.h"
#include "vector_level.h"

static Output convert_whole(const std::uint8_t *data, std::size_t size, long limit, Stream &s) {
  s = stream_start(FUZZ_PROGRAM);
  s.utf.limit = limit;
  Output out;
  stream_feed(s, data, size, out);
  stream_end(s, out);
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  long limit = 16 + 8L * (size ? data[0] : 0);
  Stream whole_stream;
  Output whole = convert_whole(data, size, limit, whole_stream);
  for (int level = VECTOR_BASE; level < best_vector_level(); level++) {
    set_vector_level(VectorLevel(level));
    Stream s;
    Output out = convert_whole(data, size, limit, s);
    set_vector_level(best_vector_level());
    if (out.bytes != whole.bytes || out.messages != whole.messages || s.notes != whole_stream.notes)
      std::abort();
  }

  Stream piece_stream = stream_start(FUZZ_PROGRAM);
  piece_stream.utf.limit = limit;
  std::string pieces;
  long messages = 0;
  std::size_t at = 0, k = 0;
  while (at < size) {
    std::size_t n = 1 + data[k++ % size] % 29;
    if (n > size - at) n = size - at;
    // Empty pieces carry nothing.
    for (std::size_t piece : {n, std::size_t(0)}) {
      std::unique_ptr<char[]> room(new char[stream_room(piece)]);
      char *end = stream_convert(piece_stream, data + at, piece, room.get(), messages);
      pieces.append(room.get(), std::size_t(end - room.get()));
      at += piece;
    }
  }
  std::unique_ptr<char[]> room(new char[STREAM_END_ROOM]);
  char *end = stream_finish(piece_stream, room.get(), messages);
  pieces.append(room.get(), std::size_t(end - room.get()));

  if (pieces != whole.bytes || messages != whole.messages || piece_stream.notes != whole_stream.notes ||
      piece_stream.utf.lost != whole_stream.utf.lost)
    std::abort();
  return 0;
}
