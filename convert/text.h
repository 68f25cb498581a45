// Text and the editor's units at once, for the editor (text files, the
// clipboard) and any program that has the whole text in hand: exactly the
// loops of utfuni and uniutf (utf8.h, where their rules are), fed the text
// whole, so a file the editor opens holds what utfuni would make of it and
// a file it writes is what uniutf would make of the document.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What did not carry over.
struct TextLoss {
  long count = 0;             // places not carried over (the rest of a full text counts once)
  long line = 0, column = 0;  // where the first stands, as the reports say it; 0 when none
  bool full = false;          // the limit was reached and the rest of the text is not written
  long old_syllables = 0;     // units_to_utf8: 1993 syllables written as precomposed ones
  std::string notes;          // the reports, a line each ("line L, column C: ...")
};

// utfuni: the units of UTF-8 `text` (a byte-order mark at its start is
// skipped). As a document (`document`), at most `limit` units and always
// ending with the line end; otherwise the units of a piece of text, as
// many as `limit` allows, with no line end added.
std::vector<std::uint16_t> utf8_to_units(const unsigned char *text, std::size_t size, long limit,
                                         bool document, TextLoss &loss);

// uniutf: `units` as UTF-8 text, each line end LF, or CR LF with `crlf`.
std::string units_to_utf8(const std::uint16_t *units, std::size_t count, bool crlf, TextLoss &loss);
