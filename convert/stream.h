// The five conversion loops, fed in pieces of any size: all the state a
// loop carries from one piece to the next is in Stream, so feeding an
// input whole or piece by piece gives the same output.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "jamo.h"

enum Program { UNIJO, JOUNI, JOJAMO, WANJO, JOWAN };

struct Output {
  std::string bytes;  // to be written to the output file
  long messages = 0;  // not-converted messages owed to standard output
};

struct Stream {
  Program program;
  int held = -1;  // a byte waiting for the byte after it, or -1
  int flag = 0;   // unijo: 0 no cluster, 1 initial held, 2 initial and vowel held
  std::uint16_t cho = INITIAL_FILLER, jung = VOWEL_FILLER, jong = 0xFFFF;
};

Stream stream_start(Program program);
void stream_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out);
void stream_end(Stream &s, Output &out);

// The output writers put a code's high byte, then its low byte, at the
// write position and step past them.
inline void put_tbj(char *&at, std::uint16_t code) {
  at[0] = char(code >> 8);
  at[1] = char(code & 0xFF);
  at += 2;
}
inline void put_code(char *&at, std::uint16_t unit) { put_tbj(at, unit); }
inline void put_ksc5601(char *&at, std::uint16_t code) { put_tbj(at, code); }
