// The conversion loops, fed in pieces of any size: all the state a loop
// carries from one piece to the next is in Stream, so feeding an input
// whole or piece by piece gives the same output. This header holds that
// record, the output writers and the calls every caller makes; the two
// families of loops (johab_loops.h: johab, jamo and KS C 5601; utf8.h:
// UTF-8) depend on it alone, and loops.cpp holds the one table that picks a
// program's loop and the calls below.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "document.h"

enum Program { UNIJO, JOUNI, JOJAMO, WANJO, JOWAN, UNIUTF, UNIUTF_CRLF, UTFUNI };

// What the UTF-8 loops carry from piece to piece (utf8.h has their rules).
struct UtfState {
  // both
  int flag = 0;  // 0 no cluster held, 1 initial held, 2 initial and vowel held
  std::uint16_t cho = 0, jung = 0;
  long line = 1, column = 0;              // where the last character read stands
  long lost = 0;                          // places not carried over
  long first_line = 0, first_column = 0;  // where the first of them stands; 0 while there is none
  // uniutf
  int odd = -1;            // a unit's first byte waiting for its second, or -1
  std::uint16_t high = 0;  // a high surrogate waiting for its low half, or 0
  long old_syllables = 0;  // units of the 1993 area written as precomposed syllables
  // utfuni
  std::uint32_t code = 0;     // the character being decoded
  int need = 0;               // continuation bytes it still needs
  unsigned char seq[4] = {};  // its bytes so far, for the report
  int seq_len = 0;
  unsigned char low = 0x80, high_byte = 0xBF;  // the range the next continuation byte must lie in
  bool after_cr = false;                       // a CR was read: an LF right after it is the same line end
  bool started = false;       // a character has been read (a byte-order mark before it is skipped)
  bool ended_line = false;    // the last unit written is the line end
  long units = 0;             // units written
  long limit = MEMORY_UNITS;  // the most units the document may hold
  bool close = true;          // the document ends with a line end
  bool full = false;          // the document is full; nothing more is written
  long full_line = 0, full_column = 0;
};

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
