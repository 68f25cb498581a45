// Every program's loop, picked by one table; the calls of stream.h.
#include "johab_loops.h"
#include "stream.h"
#include "utf8.h"

namespace {

// One row for each program, so the calls below need no switch; on_start may be null, the other two
// are called unchecked.
struct Loop {
  void (*on_start)(Stream &);  // null: the record's own start values do
  char *(*on_piece)(Stream &, const unsigned char *, std::size_t, char *, long &);
  char *(*on_end)(Stream &, char *, long &);
};

// Drops the message count, which uniutf_convert does not take, so that the signature fits
// on_piece.
char *uniutf_piece(Stream &s, const unsigned char *data, std::size_t size, char *room, long &) {
  return uniutf_convert(s, data, size, room);
}
char *uniutf_end(Stream &s, char *room, long &) { return uniutf_finish(s, room); }
char *utfuni_piece(Stream &s, const unsigned char *data, std::size_t size, char *room, long &) {
  return utfuni_convert(s, data, size, room);
}
char *utfuni_end(Stream &s, char *room, long &) { return utfuni_finish(s, room); }

// In the order of Program.
const Loop loops[] = {
    {unijo_start, unijo_convert, unijo_finish}, {nullptr, jouni_convert, johab_finish},
    {nullptr, jojamo_convert, johab_finish},    {nullptr, wanjo_convert, wanjo_finish},
    {nullptr, jowan_convert, jowan_finish},     {nullptr, uniutf_piece, uniutf_end},
    {nullptr, uniutf_piece, uniutf_end},        {nullptr, utfuni_piece, utfuni_end},
};
// Checks the number of rows only: two rows in the wrong order would still compile and run the
// wrong loop.
static_assert(std::size(loops) == UTFUNI + 1);

}  // namespace

Stream stream_start(Program program) {
  Stream s;
  s.program = program;
  if (loops[program].on_start) loops[program].on_start(s);
  return s;
}

// An empty piece returns room unchanged, so no loop is ever called with size 0.
char *stream_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages) {
  if (size == 0) return room;
  return loops[s.program].on_piece(s, data, size, room, messages);
}

char *stream_finish(Stream &s, char *room, long &messages) {
  return loops[s.program].on_end(s, room, messages);
}

// Appends to out.bytes: grows it by the worst case, then cuts it to what was written. With 10
// bytes there and 6 written, end - data() is 16, the new size.
void stream_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out) {
  std::size_t start = out.bytes.size();
  out.bytes.resize(start + stream_room(size));
  // data() is read after the resize, which may move the buffer.
  char *end = stream_convert(s, data, size, out.bytes.data() + start, out.messages);
  out.bytes.resize(std::size_t(end - out.bytes.data()));
}

// Runs even if no input came, as on_end has no size check.
void stream_end(Stream &s, Output &out) {
  std::size_t start = out.bytes.size();
  out.bytes.resize(start + STREAM_END_ROOM);
  char *end = stream_finish(s, out.bytes.data() + start, out.messages);
  out.bytes.resize(std::size_t(end - out.bytes.data()));
}
