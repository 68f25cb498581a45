// The loops of unijo (UCS-2 to johab), jouni and jojamo (johab to complete
// syllables, to jamo sequences), wanjo and jowan (KS C 5601 to johab and
// back). Each takes a piece of input, writes into room the caller makes
// (stream_room) and returns the end of what it wrote; the not-converted
// messages it owes standard output are added to `messages`. Each finish
// writes what the last byte held, at most STREAM_END_ROOM bytes.
#pragma once
#include <cstddef>

#include "stream.h"

void unijo_start(Stream &s);  // the held cluster before any jamo: the fillers
char *unijo_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages);
char *jouni_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages);
char *jojamo_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages);
char *wanjo_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages);
char *jowan_convert(Stream &s, const unsigned char *data, std::size_t size, char *room, long &messages);
char *unijo_finish(Stream &s, char *room, long &messages);
char *johab_finish(Stream &s, char *room, long &messages);  // jouni and jojamo
char *wanjo_finish(Stream &s, char *room, long &messages);
char *jowan_finish(Stream &s, char *room, long &messages);
