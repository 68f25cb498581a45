/*
 * Runs the UTF-8 loops over text held in memory, a piece at a time. One Stream lives through all
 * the pieces, so a character or cluster cut at a piece's edge carries on in the next.
 */
#include "text.h"

#include "utf8.h"

// Pieces keep the loops' room small however large the text.
static const std::size_t TEXT_PIECE = 1 << 15;

// Call after the finish step, which can still add a loss and its report; the notes are moved out
// of the stream.
static void take_loss(const UtfState &u, std::string &notes, TextLoss &loss) {
  loss.count = u.lost;
  loss.line = u.first_line;
  loss.column = u.first_column;
  loss.full = u.full;
  loss.old_syllables = u.old_syllables;
  loss.notes = std::move(notes);
}

static void append_units(std::vector<std::uint16_t> &units, const char *bytes, const char *end) {
  for (const char *p = bytes; p + 1 < end; p += 2)
    units.push_back(std::uint16_t(std::uint8_t(p[0]) << 8 | std::uint8_t(p[1])));
}

std::vector<std::uint16_t> utf8_to_units(const unsigned char *text, std::size_t size, long limit,
                                         bool document, TextLoss &loss) {
  Stream s = stream_start(UTFUNI);
  s.utf.limit = limit;
  s.utf.close = document;
  std::vector<char> room(stream_room(TEXT_PIECE));
  std::vector<std::uint16_t> units;
  for (std::size_t at = 0; at < size; at += TEXT_PIECE) {
    std::size_t n = size - at < TEXT_PIECE ? size - at : TEXT_PIECE;
    append_units(units, room.data(), utfuni_convert(s, text + at, n, room.data()));
  }
  // With empty text the loop is skipped, and a document's closing line end comes from here.
  append_units(units, room.data(), utfuni_finish(s, room.data()));
  take_loss(s.utf, s.notes, loss);
  return units;
}

std::string units_to_utf8(const std::uint16_t *units, std::size_t count, bool crlf, TextLoss &loss) {
  Stream s = stream_start(crlf ? UNIUTF_CRLF : UNIUTF);
  std::vector<unsigned char> bytes(2 * TEXT_PIECE);
  // Sized from the bytes, two to a unit, not from the units.
  std::vector<char> room(stream_room(bytes.size()));
  std::string text;
  for (std::size_t at = 0; at < count; at += TEXT_PIECE) {
    std::size_t n = count - at < TEXT_PIECE ? count - at : TEXT_PIECE;
    for (std::size_t k = 0; k < n; k++) {
      // High byte first, as the loop reads them: 0xAC00 goes in as AC 00.
      bytes[2 * k] = std::uint8_t(units[at + k] >> 8);
      bytes[2 * k + 1] = std::uint8_t(units[at + k]);
    }
    text.append(room.data(), uniutf_convert(s, bytes.data(), 2 * n, room.data()));
  }
  text.append(room.data(), uniutf_finish(s, room.data()));
  take_loss(s.utf, s.notes, loss);
  return text;
}
