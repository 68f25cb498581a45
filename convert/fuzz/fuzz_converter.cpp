// Feeds arbitrary bytes to one converter's loop (FUZZ_PROGRAM) whole and in
// pieces whose sizes come from the input itself; both must agree, and the
// whole input must give the same at every vector level the machine has
// (pieces this small never reach the loops' blocks). Every piece, the
// whole input included, is converted into room of exactly the size the
// loops ask for, so that a write past it is caught. The document's bound
// lies past any input the fuzzer makes, so utfuni's streams get a small one
// from the input's first byte, the same for all: the cut of a full
// document is reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "stream.h"
#include "vector_level.h"

// One piece into room of its own exact size, appended to out.
static void convert_piece(Stream &s, const std::uint8_t *data, std::size_t size, std::string &out,
                          long &messages) {
  std::unique_ptr<char[]> room(new char[stream_room(size)]);
  char *end = stream_convert(s, data, size, room.get(), messages);
  out.append(room.get(), std::size_t(end - room.get()));
}

static void finish(Stream &s, std::string &out, long &messages) {
  std::unique_ptr<char[]> room(new char[STREAM_END_ROOM]);
  char *end = stream_finish(s, room.get(), messages);
  out.append(room.get(), std::size_t(end - room.get()));
}

static Stream start(long limit) {
  Stream s = stream_start(FUZZ_PROGRAM);
  s.utf.limit = limit;
  return s;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  long limit = 16 + 8L * (size ? data[0] : 0);
  Stream whole_stream = start(limit);
  std::string whole;
  long whole_messages = 0;
  convert_piece(whole_stream, data, size, whole, whole_messages);
  finish(whole_stream, whole, whole_messages);
  for (int level = VECTOR_BASE; level < best_vector_level(); level++) {
    set_vector_level(VectorLevel(level));
    Stream s = start(limit);
    std::string out;
    long messages = 0;
    convert_piece(s, data, size, out, messages);
    finish(s, out, messages);
    set_vector_level(best_vector_level());
    if (out != whole || messages != whole_messages || s.notes != whole_stream.notes) std::abort();
  }

  Stream piece_stream = start(limit);
  std::string pieces;
  long messages = 0;
  std::size_t at = 0, k = 0;
  while (at < size) {
    std::size_t n = 1 + data[k++ % size] % 29;
    if (n > size - at) n = size - at;
    // Empty pieces carry nothing.
    for (std::size_t piece : {n, std::size_t(0)}) {
      convert_piece(piece_stream, data + at, piece, pieces, messages);
      at += piece;
    }
  }
  finish(piece_stream, pieces, messages);

  if (pieces != whole || messages != whole_messages || piece_stream.notes != whole_stream.notes ||
      piece_stream.utf.lost != whole_stream.utf.lost)
    std::abort();
  return 0;
}
