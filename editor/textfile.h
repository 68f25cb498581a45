// The forms of the files the editor opens, told by their content, and the
// document as the bytes of each. A .UC2 document is the buffer's units high
// byte first (function.h); a text file is UTF-8 (or UTF-16 with a
// byte-order mark) that becomes the document by exactly utfuni's rules and
// is written back by uniutf's (convert/text.h), in the line ends and with
// the byte-order mark it had, so a text file stays a text file.
//
// How the form is told, first rule first:
// 0. A name ending in .UC2 (any case) is a document, whatever it holds:
//    such a file's bytes are the units, as they always were.
// 1. A byte-order mark FF FE or FE FF and an even length: UTF-16 text.
// 2. An even length ending in 00 0D (the line end every document the
//    editor writes ends with) and every unit one a document holds: a
//    document.
// 3. Valid UTF-8 (overlong forms, surrogates and characters past U+10FFFF
//    are not) with no NUL byte, with or without a byte-order mark: UTF-8
//    text.
// 4. An even length and every unit one a document holds, or a line feed or
//    a tab (UCS-2 from another program, jouni's complete syllables): a
//    document.
// 5. Anything else is binary: no document and no text.
// An empty file is a document, or UTF-8 text when its name ends in .TXT.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text.h"

enum { FORM_UC2, FORM_UTF8, FORM_UTF16LE, FORM_UTF16BE, FORM_BINARY };

struct FileForm {
  int form = FORM_UC2;
  bool bom = false;       // text: it begins with a byte-order mark
  bool crlf = false;      // text: its line ends are CR LF (its first line end tells)
  bool open_end = false;  // text: its last line has no line end
};

FileForm file_form(const uint8_t *bytes, size_t n, const char *name);
// What a file of this name starts as when it does not exist yet.
FileForm new_file_form(const char *name);

// The units of text of form `f` as a document of at most `limit` units;
// `loss` says what could not be held (loss.full: the text does not fit).
std::vector<uint16_t> text_units(const uint8_t *bytes, size_t n, const FileForm &f, long limit,
                                 TextLoss &loss);
// The document's units as a text file of form f (a text form: the .UC2
// bytes are document_bytes', editor/rivo.h).
std::string form_bytes(const uint16_t *units, size_t count, const FileForm &f);

// Whether saving the document a file gives writes the file back byte for
// byte: for text, form_bytes of its units is the file (not so after an odd
// line end, a compatibility letter or a syllable utfuni takes apart in
// another way); a document not named .UC2 must be whole units ending in the
// line end. A .UC2 file is its units by definition: always.
bool file_kept_as_is(const uint8_t *bytes, size_t n, const FileForm &f, const char *name,
                     const std::vector<uint16_t> &units);

// The form as the status line shows it: "" for a document, "UTF-8" ...
const char *form_tag(const FileForm &f);
