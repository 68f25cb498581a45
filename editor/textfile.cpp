// Text forms of files: see textfile.h.
#include "textfile.h"

#include <strings.h>

#include <cstring>

#include "document.h"

// Recognises how a file's bytes encode text and converts between those bytes and document units.
// file_form settles the encoding, byte order mark and line ends in a FileForm, and the same
// FileForm must then go to text_units for reading and form_bytes for writing. UTF-16 passes
// through UTF-8 in both directions, so a single pair of unit converters serves all the text forms.
// file_kept_as_is writes the units back in memory to learn whether saving would reproduce the
// file.
enum : uint32_t { LF = 0x0A, CR_BYTE = 0x0D, BOM = 0xFEFF, REPLACEMENT = 0xFFFD };

static const char UTF8_BOM[] = "\xEF\xBB\xBF";

// The bytes 41 00 give 0x4100 with big_endian set and 0x0041 without; two bytes must be readable
// at p.
static uint16_t unit_at(const uint8_t *p, bool big_endian) {
  return big_endian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

// Every unit is one a document holds (or, with `loose`, a line feed or a tab).
static bool units_held(const uint8_t *bytes, size_t n, bool loose) {
  for (size_t i = 0; i + 1 < n; i += 2) {
    uint16_t u = unit_at(bytes + i, true);
    if (!document_unit(u) && !(loose && (u == LF || u == '\t'))) return false;
  }
  return true;
}

// Valid UTF-8 without a NUL byte.
static bool is_utf8_text(const uint8_t *b, size_t n) {
  for (size_t i = 0; i < n;) {
    unsigned c = b[i];
    if (c == 0) return false;
    if (c < 0x80) {
      i++;
      continue;
    }
    // C0, C1 and anything above F4 cannot start a character, nor can a stray continuation byte;
    // all of these give -1.
    int need = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (need < 0 || n - i <= size_t(need)) return false;
    // Four lead bytes narrow the range of the second byte: E0 and F0 to refuse overlong forms, ED
    // to refuse surrogates, F4 to stop at U+10FFFF.
    unsigned low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (b[i + 1] < low || b[i + 1] > high) return false;
    for (int k = 2; k <= need; k++)
      if ((b[i + k] & 0xC0) != 0x80) return false;
    i += size_t(need) + 1;
  }
  return true;
}

static bool named(const char *name, const char *extension) {
  size_t n = strlen(name);
  // Only the last four characters are compared, ignoring case, so the extension passed in must be
  // four long, dot included.
  return n >= 4 && strcasecmp(name + n - 4, extension) == 0;
}

FileForm new_file_form(const char *name) {
  FileForm f;
  if (named(name, ".TXT")) f.form = FORM_UTF8;
  return f;
}

// The line ends of text whose characters are `width` bytes wide: the first
// line end tells CR LF from LF, and whether the last character ends a line.
static void line_ends(const uint8_t *b, size_t n, int width, bool big_endian, FileForm &f) {
  auto at = [&](size_t i) -> unsigned { return width == 1 ? b[i] : unit_at(b + i, big_endian); };
  for (size_t i = 0; i + size_t(width) <= n; i += size_t(width)) {
    unsigned c = at(i);
    if (c == LF || c == CR_BYTE) {
      f.crlf = c == CR_BYTE && i + 2 * size_t(width) <= n && at(i + size_t(width)) == LF;
      break;
    }
  }
  // Text with no characters, such as a file holding only a byte order mark, counts as having an
  // open end.
  unsigned last = n >= size_t(width) ? at(n - size_t(width)) : 0;
  f.open_end = last != LF && last != CR_BYTE;
}

// The order of the tests decides the form. The .UC2 name wins over any content, and a byte order
// mark over guessing. UTF-8 is tried before the loose unit test because plain ASCII of even length
// can also read as 16-bit units: "AB" would be 0x4142.
FileForm file_form(const uint8_t *b, size_t n, const char *name) {
  FileForm f;
  if (named(name, ".UC2")) return f;
  if (n == 0) return new_file_form(name);
  bool even = n % 2 == 0;
  if (even && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    f.form = b[0] == 0xFF ? FORM_UTF16LE : FORM_UTF16BE;
    f.bom = true;
    line_ends(b + 2, n - 2, 2, f.form == FORM_UTF16BE, f);
    return f;
  }
  // n is even and not 0 here, so b[n - 2] exists.
  if (even && b[n - 2] == 0 && b[n - 1] == CR_BYTE && units_held(b, n, false)) return f;
  if (is_utf8_text(b, n)) {
    f.form = FORM_UTF8;
    f.bom = n >= 3 && memcmp(b, UTF8_BOM, 3) == 0;
    line_ends(b, n, 1, true, f);
    return f;
  }
  if (even && units_held(b, n, true)) return f;
  f.form = FORM_BINARY;
  return f;
}

static void put_utf8(std::string &s, uint32_t c) {
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | c >> 6), s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += char(0xE0 | c >> 12), s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xF0 | c >> 18), s += char(0x80 | (c >> 12 & 0x3F));
    s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
  }
}

// UTF-16 as UTF-8 for utfuni; a lone surrogate becomes U+FFFD, which
// utfuni reports as a place it cannot hold.
static std::string utf16_as_utf8(const uint8_t *b, size_t n, bool big_endian) {
  std::string s;
  // A two-byte unit grows to at most three bytes, and a surrogate pair stays at four.
  s.reserve(n * 3 / 2);
  for (size_t i = 0; i + 1 < n; i += 2) {
    uint32_t u = unit_at(b + i, big_endian);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
      uint32_t low = unit_at(b + i + 2, big_endian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        put_utf8(s, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low half; the loop's own step skips the high one.
        i += 2;
        continue;
      }
    }
    put_utf8(s, u >= 0xD800 && u <= 0xDFFF ? REPLACEMENT : u);
  }
  return s;
}

// Any form but UTF-8 is taken as UTF-16 whose first two bytes are the mark, so the default and
// binary forms must not come here. file_form reports UTF-16 only when that mark is present, which
// keeps n - 2 from wrapping.
std::vector<uint16_t> text_units(const uint8_t *b, size_t n, const FileForm &f, long limit, TextLoss &loss) {
  if (f.form == FORM_UTF8) return utf8_to_units(b, n, limit, true, loss);
  std::string text = utf16_as_utf8(b + 2, n - 2, f.form == FORM_UTF16BE);
  return utf8_to_units(reinterpret_cast<const unsigned char *>(text.data()), text.size(), limit, true, loss);
}

// uniutf's UTF-8 (always valid: it writes U+FFFD for a lone surrogate) as UTF-16.
static std::string utf8_as_utf16(const std::string &s, bool big_endian) {
  std::string out;
  auto unit = [&](uint32_t u) {
    out += char(big_endian ? u >> 8 : u & 0xFF);
    out += char(big_endian ? u & 0xFF : u >> 8);
  };
  // The mark is written whatever f.bom says, since file_form recognises UTF-16 only by it.
  unit(BOM);
  for (size_t i = 0; i < s.size();) {
    unsigned c = uint8_t(s[i]);
    int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t u = more == 0 ? c : more == 1 ? c & 0x1F : more == 2 ? c & 0x0F : c & 0x07;
    for (int k = 1; k <= more && i + size_t(k) < s.size(); k++)
      u = u << 6 | (uint8_t(s[i + size_t(k)]) & 0x3F);
    i += size_t(more) + 1;
    if (u >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose top bits give D83D and low
      // ten bits DE00.
      unit(0xD800 + ((u - 0x10000) >> 10));
      unit(0xDC00 + ((u - 0x10000) & 0x3FF));
    } else {
      unit(u);
    }
  }
  return out;
}

std::string form_bytes(const uint16_t *units, size_t count, const FileForm &f) {
  TextLoss loss;  // a document's units all carry over
  std::string text = units_to_utf8(units, count, f.crlf, loss);
  // The closing line end the document always has is the text's only when it had one.
  const char *end = f.crlf ? "\r\n" : "\n";
  size_t end_size = strlen(end);
  if (f.open_end && text.size() >= end_size && text.compare(text.size() - end_size, end_size, end) == 0)
    text.resize(text.size() - end_size);
  if (f.form != FORM_UTF8) return utf8_as_utf16(text, f.form == FORM_UTF16BE);
  return f.bom ? UTF8_BOM + text : text;
}

bool file_kept_as_is(const uint8_t *b, size_t n, const FileForm &f, const char *name,
                     const std::vector<uint16_t> &units) {
  if (f.form == FORM_UTF8 || f.form == FORM_UTF16LE || f.form == FORM_UTF16BE) {
    // Mixed line ends show up here as a difference: "a\r\nb\n" is 5 bytes, but its first line end
    // makes the form CR LF and it comes back as 6.
    std::string back = form_bytes(units.data(), units.size(), f);
    return back.size() == n && memcmp(back.data(), b, n) == 0;
  }
  if (named(name, ".UC2")) return true;
  return n % 2 == 0 && n >= 2 && b[n - 2] == 0 && b[n - 1] == CR_BYTE;
}

const char *form_tag(const FileForm &f) {
  static const char *const tags[2][2][4] = {
      {{"", "UTF-8", "UTF-16LE", "UTF-16BE"}, {"", "UTF-8 BOM", "UTF-16LE", "UTF-16BE"}},
      {{"", "UTF-8 CRLF", "UTF-16LE CRLF", "UTF-16BE CRLF"},
       {"", "UTF-8 BOM CRLF", "UTF-16LE CRLF", "UTF-16BE CRLF"}},
  };
  if (f.form == FORM_BINARY) return "";
  // The two flags index as 0 or 1 and the form by its number, so the columns must follow the order
  // of the form constants. Binary has no column and has already returned.
  return tags[f.crlf][f.bom][f.form];
}
