#include "stream.h"

#include "iso_c.h"
#include "ksc5601.h"
#include "nj_tbj.h"

enum { NO_FINAL = 0xFFFF };

// Most output bytes one input byte can give (jojamo: two bytes, six out),
// and what the end of an input adds.
enum { MOST_PER_BYTE = 3, MOST_AT_END = 8 };

Stream stream_start(Program program) {
  Stream s;
  s.program = program;
  return s;
}

// The loops write through a position into room made beforehand.
struct Room {
  Output &out;
  std::size_t start;
  char *at;
  Room(Output &o, std::size_t most) : out(o), start(o.bytes.size()) {
    out.bytes.resize(start + most);
    at = out.bytes.data() + start;
  }
  ~Room() { out.bytes.resize(std::size_t(at - out.bytes.data())); }
};

static char *not_converted(Output &out, char *at) {
  out.messages++;
  put_code(at, 0x0020);
  return at;
}

/* unijo: UCS-2 units to johab */

static char *write_held_pair(Stream &s, char *at) {
  if (s.flag != 2) return at;
  s.jong = NO_FINAL;
  put_tbj(at, nj_to_tbj({s.cho, s.jung, s.jong}));
  s.flag = 0;
  return at;
}

static inline char *unijo_unit(Stream &s, std::uint16_t u, Output &out, char *at) {
  if (u >= 0x3400 && u <= 0x4DFF) {
    at = write_held_pair(s, at);
    put_tbj(at, iso_complete_han_to_tbj(u));
  } else if (u >= 0x1100 && u <= 0x115F) {
    at = write_held_pair(s, at);
    s.cho = u;
    s.flag = 1;
  } else if (u >= 0x1160 && u <= 0x117A) {
    // A vowel that follows no initial is a cluster of its own, not a
    // new vowel for the last cluster's initial.
    if (s.flag != 1) {
      at = write_held_pair(s, at);
      s.cho = INITIAL_FILLER;
    }
    s.jung = u;
    s.flag = 2;
  } else if (u >= 0x11A8 && u <= 0x11C2) {
    if (s.flag == 0) s.cho = INITIAL_FILLER;  // a lone final
    if (s.flag != 2) s.jung = VOWEL_FILLER;
    s.jong = u;
    put_tbj(at, nj_to_tbj({s.cho, s.jung, s.jong}));
    s.flag = 0;
  } else if (u >= 0x0020 && u <= 0x007F) {
    at = write_held_pair(s, at);  // a held initial stays held
    *at++ = char(iso10646_to_ascii(u));
  } else if (u == 0x000D) {
    at = write_held_pair(s, at);
    *at++ = '\r';
    *at++ = '\n';
    s.flag = 0;
  } else {
    at = write_held_pair(s, at);
    *at++ = '\r';
    out.messages++;
    *at++ = ' ';
    s.flag = 0;
  }
  return at;
}

// The loops work on a copy of the stream state in a local, which the
// compiler can keep in registers while bytes are stored.
static char *unijo_feed(Stream &stream, const unsigned char *data, std::size_t size, Output &out, char *at) {
  Stream s = stream;
  std::size_t i = 0;
  if (s.held >= 0) {
    at = unijo_unit(s, std::uint16_t(s.held << 8 | data[0]), out, at);
    s.held = -1;
    i = 1;
  }
  for (; i + 1 < size; i += 2) at = unijo_unit(s, std::uint16_t(data[i] << 8 | data[i + 1]), out, at);
  if (i < size) s.held = data[i];
  stream = s;
  return at;
}

/* jouni: johab to complete syllables; jojamo: johab to jamo sequences */

// A two-byte johab code, or a CR and the byte after it.
static inline char *johab_pair(Program program, unsigned first, unsigned second, Output &out, char *at) {
  if (first == 0x0D) {
    if (program == JOJAMO || second == 0x0A)
      put_code(at, 0x000D);
    else
      at = not_converted(out, at);
  } else if (program == JOUNI) {
    std::uint16_t unit = tbj_to_iso_complete_han(std::uint16_t(first << 8 | second));
    if (unit)
      put_code(at, unit);
    else
      at = not_converted(out, at);
  } else {
    NJ n = tbj_to_nj(std::uint16_t(first << 8 | second));
    put_code(at, n.cho);
    put_code(at, n.jung);
    if (n.jong != NO_FINAL) put_code(at, n.jong);
  }
  return at;
}

static char *johab_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out, char *at) {
  const Program program = s.program;
  std::size_t i = 0;
  if (s.held >= 0) {
    at = johab_pair(program, unsigned(s.held), data[0], out, at);
    s.held = -1;
    i = 1;
  }
  while (i < size) {
    unsigned b = data[i];
    if (b >= 0x20 && b < 0x80) {
      put_code(at, ascii_to_iso10646(std::uint8_t(b)));
      i++;
    } else if (b & 0x80 || b == 0x0D) {
      if (i + 1 == size) {
        s.held = int(b);
        break;
      }
      at = johab_pair(program, b, data[i + 1], out, at);
      i += 2;
    } else {
      at = not_converted(out, at);
      i++;
    }
  }
  return at;
}

// A lead byte at the end has no second byte: it is not converted. A CR at
// the end is a line end for jojamo, which takes a CR with any byte after
// it, and a lone CR for jouni, which wants CR LF.
static char *johab_end(Stream &s, Output &out, char *at) {
  if (s.held == 0x0D && s.program == JOJAMO)
    put_code(at, 0x000D);
  else if (s.held >= 0)
    at = not_converted(out, at);
  s.held = -1;
  if (s.program == JOJAMO) put_code(at, 0x000D);
  return at;
}

/* wanjo: KS C 5601 to johab; jowan: johab to KS C 5601 */

static bool is_syllable_lead(unsigned c) { return c >= 0xB0 && c <= 0xC8; }
// Any first byte of a two-byte KS C 5601 code: syllables, symbols, hanja.
static bool is_lead(unsigned c) { return c >= 0xA1 && c <= 0xFE; }

// A syllable with a bad second byte is dropped; a symbol or hanja is copied.
static inline char *wanjo_pair(unsigned first, unsigned second, char *at) {
  if (!is_syllable_lead(first)) {
    *at++ = char(first);
    *at++ = char(second);
  } else if (second >= 0xA1 && second <= 0xFE) {
    put_tbj(at, ksc5601_to_tbj(std::uint16_t((first - 0xB0) << 8 | (second - 0xA1))));
  }
  return at;
}

static char *wanjo_feed(Stream &s, const unsigned char *data, std::size_t size, char *at) {
  std::size_t i = 0;
  if (s.held >= 0) {
    at = wanjo_pair(unsigned(s.held), data[0], at);
    s.held = -1;
    i = 1;
  }
  while (i < size) {
    unsigned c = data[i];
    if (!is_lead(c)) {
      *at++ = char(c);
      i++;
    } else if (i + 1 == size) {
      s.held = int(c);
      break;
    } else {
      at = wanjo_pair(c, data[i + 1], at);
      i += 2;
    }
  }
  return at;
}

// A syllable lead byte at the end is dropped like one with a bad second
// byte; any other lead byte is copied.
static char *wanjo_end(Stream &s, char *at) {
  if (s.held >= 0 && !is_syllable_lead(unsigned(s.held))) *at++ = char(s.held);
  s.held = -1;
  return at;
}

static char *jowan_feed(Stream &s, const unsigned char *data, std::size_t size, char *at) {
  std::size_t i = 0;
  if (s.held >= 0) {
    put_ksc5601(at, tbj_to_ksc5601(std::uint16_t(s.held << 8 | data[0])));
    s.held = -1;
    i = 1;
  }
  while (i < size) {
    unsigned c = data[i];
    if (c < 0x80) {
      *at++ = char(c);
      i++;
    } else if (i + 1 == size) {
      s.held = int(c);
      break;
    } else {
      put_ksc5601(at, tbj_to_ksc5601(std::uint16_t(c << 8 | data[i + 1])));
      i += 2;
    }
  }
  return at;
}

// A lead byte at the end is a code that is no KS C 5601 syllable.
static char *jowan_end(Stream &s, char *at) {
  if (s.held >= 0) put_ksc5601(at, 0x2020);
  s.held = -1;
  return at;
}

void stream_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out) {
  if (size == 0) return;
  Room room(out, size * MOST_PER_BYTE + MOST_AT_END);
  switch (s.program) {
    case UNIJO: room.at = unijo_feed(s, data, size, out, room.at); break;
    case JOUNI:
    case JOJAMO: room.at = johab_feed(s, data, size, out, room.at); break;
    case WANJO: room.at = wanjo_feed(s, data, size, room.at); break;
    case JOWAN: room.at = jowan_feed(s, data, size, room.at); break;
  }
}

void stream_end(Stream &s, Output &out) {
  Room room(out, MOST_AT_END);
  switch (s.program) {
    case UNIJO:
      s.held = -1;  // a last odd byte is half a unit: ignored
      room.at = write_held_pair(s, room.at);
      break;
    case JOUNI:
    case JOJAMO: room.at = johab_end(s, out, room.at); break;
    case WANJO: room.at = wanjo_end(s, room.at); break;
    case JOWAN: room.at = jowan_end(s, room.at); break;
  }
}
