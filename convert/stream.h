// The conversion loops, fed in pieces of any size: all the state a loop
// carries from one piece to the next is in Stream, so feeding an input
// whole or piece by piece gives the same output. The UTF-8 loops are in
// utf8.h.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "utf8.h"

enum Program { UNIJO, JOUNI, JOJAMO, WANJO, JOWAN, UNIUTF, UNIUTF_CRLF, UTFUNI };

struct Stream {
  Program program;
  int held = -1;              // a byte waiting for the byte after it, or -1
  int flag = 0;               // unijo: 0 no cluster, 1 initial held, 2 initial and vowel held
  std::uint16_t cluster = 0;  // unijo: the held cluster as a johab code without a final
  UtfState utf;               // uniutf, utfuni
  std::string notes;          // uniutf, utfuni: reports owed to standard error, a line each
};

Stream stream_start(Program program);

// The loops write into room the caller makes: stream_room(size) bytes for
// a piece of size bytes, STREAM_END_ROOM for the end. That is the most a
// piece can give (jojamo makes six bytes of two) and a word's slack, for a
// loop may store a whole word of which only part counts. Each returns the
// end of what it wrote and adds the not-converted messages it owes
// standard output to messages.
enum { STREAM_END_ROOM = 8 };
inline std::size_t stream_room(std::size_t size) { return size * 3 + STREAM_END_ROOM; }
char *stream_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages);
char *stream_finish(Stream &s, char *room, long &messages);

// The same, appending to a string.
struct Output {
  std::string bytes;  // to be written to the output file
  long messages = 0;  // not-converted messages owed to standard output
};
void stream_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out);
void stream_end(Stream &s, Output &out);

// The output writers put a code's high byte, then its low byte, at the
// write position and step past them.
inline void put_tbj(char *&at, std::uint16_t code) {
  if constexpr (std::endian::native == std::endian::little) code = __builtin_bswap16(code);
  std::memcpy(at, &code, sizeof code);
  at += 2;
}
inline void put_code(char *&at, std::uint16_t unit) { put_tbj(at, unit); }
inline void put_ksc5601(char *&at, std::uint16_t code) { put_tbj(at, code); }
