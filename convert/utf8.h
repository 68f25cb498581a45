// The loops of uniutf (.UC2 documents to UTF-8 text) and utfuni (UTF-8 text
// to .UC2 documents). Like the other loops (johab_loops.h) they take their
// input in pieces of any size, write into room the caller makes (stream_room)
// and keep everything they carry between pieces in UtfState (stream.h), so an input
// fed whole or piece by piece gives the same output, the same reports and
// the same count of places not carried over.
//
// uniutf: a cluster of modern jamo (initial U+1100-U+1112, vowel
// U+1161-U+1175, no final or a final U+11A8-U+11C2) becomes its
// precomposed syllable U+AC00-U+D7A3; a unit of the 1993 syllable area
// U+3400-U+4DFE becomes the precomposed syllable the complete-syllable
// table (iso_c.h) gives it, counted in `old_syllables`; any other cluster,
// and every other unit outside a cluster, is written as it stands. 0x000D becomes LF (CR LF
// with UNIUTF_CRLF). A surrogate pair becomes its one character; a lone
// surrogate becomes U+FFFD and a last odd byte is dropped, each reported.
//
// utfuni: writes only what the editor holds, in clusters of initial,
// vowel and at most one final, missing parts as fillers; LF, CR LF and a
// lone CR become the line end 0x000D and the document always ends with
// one. Whatever the editor cannot hold, and each invalid UTF-8 sequence,
// becomes one '?' and one report; at `limit` units (MEMORY_UNITS unless a
// caller sets it) the document is full and the rest of the text is not written
// (one report). A caller that wants the units of a piece of text rather
// than a document (a paste) clears `close`: no line end is added and the
// limit needs no room for one.
//
// A report is one line for standard error, "line L, column C: ...", where
// the line counts from 1 and the column counts characters (units for
// uniutf) from 1; the loops append them to Stream's notes. `lost` counts
// the places not carried over, and `first_line`, `first_column` say where
// the first of them stands.
#pragma once
#include <cstddef>
#include <cstdint>

#include "stream.h"

// Each returns the end of what it wrote.
char *uniutf_convert(Stream &s, const unsigned char *data, std::size_t size, char *room);
char *uniutf_finish(Stream &s, char *room);
char *utfuni_convert(Stream &s, const unsigned char *data, std::size_t size, char *room);
char *utfuni_finish(Stream &s, char *room);
