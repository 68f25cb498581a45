/*
 * Drives the converters between UTF-8 and the editor's documents, which are big-endian 16-bit
 * units, through the same start, feed and end calls for whole and for cut input. Tables of small
 * cases fix the bytes, the number of losses and the reports. Larger texts go there and back or are
 * compared with iconv and Python's normalization, so the expected result does not come from the
 * code under test. The last tests compare the stream with itself, since neither the cutting of the
 * input nor the vector level may change what it writes.
 */
#include <gtest/gtest.h>

#include <random>

#include "document.h"
#include "iconv_peer.h"
#include "jamo.h"
#include "stream.h"
#include "test_support.h"
#include "unicode_peer.h"
#include "vector_levels.h"

// What one conversion leaves behind: the bytes written, the reports, one to a line, and the number
// of losses.
struct Result {
  std::string bytes, notes;
  long lost;
};

// The input cut into pieces of the given sizes, repeating; none: whole.
static Result run(Program program, const std::string &in, const std::vector<size_t> &cuts = {}) {
  Stream s = stream_start(program);
  Output out;
  const unsigned char *data = reinterpret_cast<const unsigned char *>(in.data());
  size_t at = 0;
  for (size_t k = 0; at < in.size(); k++) {
    // Sizes repeat in turn and the last piece is clipped to what is left: five bytes with cuts {3,
    // 1} go in as 3, 1 and 1. Empty input skips the loop, so only stream_end writes.
    size_t n = cuts.empty() ? in.size() : std::min(cuts[k % cuts.size()], in.size() - at);
    // stream_room must bound the output of each single piece, including anything held from earlier
    // pieces and released now, so growth is measured per call and not over the whole run.
    size_t before = out.bytes.size();
    stream_feed(s, data + at, n, out);
    EXPECT_LE(out.bytes.size() - before, stream_room(n)) << "more than the room made for a piece";
    at += n;
  }
  size_t before = out.bytes.size();
  // A held cluster, an unfinished sequence or a missing line end can come out only here, and
  // STREAM_END_ROOM has to cover them together.
  stream_end(s, out);
  EXPECT_LE(out.bytes.size() - before, size_t(STREAM_END_ROOM)) << "more than the room made for the end";
  return {out.bytes, s.notes, s.utf.lost};
}

static std::string utf8s(std::initializer_list<unsigned> list) {
  std::string s;
  for (unsigned u : list) s += utf8(u);
  return s;
}

// A document ends its lines with the unit 0x000D; LF and CR LF belong to the UTF-8 side.
static const unsigned CR = 0x000D;
static const std::string REPLACED = utf8(0xFFFD);

// lost is also the number of report lines expected, because each loss in these tables makes
// exactly one.
struct Case {
  const char *what;
  std::string in, out;
  long lost;
};

static void check(Program program, const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    Result r = run(program, c.in);
    EXPECT_EQ(r.bytes, c.out) << c.what;
    EXPECT_EQ(r.lost, c.lost) << c.what;
    // Counting line ends checks that no loss goes unreported and that no report comes without a
    // loss.
    EXPECT_EQ(std::count(r.notes.begin(), r.notes.end(), '\n'), c.lost) << c.what;
  }
}

TEST(Uniutf, Loop) {
  // An initial and a vowel, with or without a final, make a cluster. If all its jamo are modern it
  // is written as one syllable: 0x1112, 0x1175, 0x11C2 have indexes 18, 20 and 27, and 0xAC00 +
  // (18 * 21 + 20) * 28 + 27 is 0xD7A3. One archaic jamo or filler keeps the whole cluster in
  // jamo. A high surrogate needs its low one directly after it, so D800 D800 DC00 loses the first
  // and pairs the second. A last odd byte is counted but writes nothing.
  check(UNIUTF,
        {
            {"modern syllable and line end", units({0x1100, 0x1161, CR}), "가\n", 0},
            {"modern syllable with final", units({0x1100, 0x1161, 0x11A8}), "각", 0},
            {"last modern jamo", units({0x1112, 0x1175, 0x11C2}), "힣", 0},
            {"first archaic initial", units({0x1113, 0x1161}), utf8s({0x1113, 0x1161}), 0},
            {"first archaic vowel", units({0x1100, 0x1176}), utf8s({0x1100, 0x1176}), 0},
            {"an archaic final keeps the cluster in jamo", units({0x1100, 0x1161, 0x11C3}),
             utf8s({0x1100, 0x1161, 0x11C3}), 0},
            {"last vowel of a cluster", units({0x1100, 0x11A2}), utf8s({0x1100, 0x11A2}), 0},
            {"final the editor shows but never stores", units({0x1100, 0x1161, NO_FINAL_MARK}),
             utf8s({0x1100, 0x1161, NO_FINAL_MARK}), 0},
            {"initial filler", units({INITIAL_FILLER, 0x1161}), utf8s({INITIAL_FILLER, 0x1161}), 0},
            {"vowel filler", units({0x1100, VOWEL_FILLER}), utf8s({0x1100, VOWEL_FILLER}), 0},
            {"both fillers and a final", units({INITIAL_FILLER, VOWEL_FILLER, 0x11A8}),
             utf8s({INITIAL_FILLER, VOWEL_FILLER, 0x11A8}), 0},
            {"tone marks follow", units({0x1100, 0x1161, 0x302E, 0x1100, 0x1176, 0x302F}),
             "가" + utf8s({0x302E, 0x1100, 0x1176, 0x302F}), 0},
            // Units outside the cluster form are written as they stand.
            {"lone initial at the end", units({0x1100}), utf8(0x1100), 0},
            {"initial then a narrow cell", units({0x1100, 'a'}), utf8(0x1100) + "a", 0},
            {"lone vowel and final", units({0x1161, 0x11A8}), utf8s({0x1161, 0x11A8}), 0},
            {"a second final", units({0x1100, 0x1161, 0x11A8, 0x11A8}), "각" + utf8(0x11A8), 0},
            {"between vowels and finals", units({0x1100, 0x1161, 0x11A3}), "가" + utf8(0x11A3), 0},
            {"line feed and controls", units({0x000A, 0x0009, 0x0000}), std::string("\n\t\0", 3), 0},
            {"letters outside the editor's set", units({0x00E9, 0x4E00, 0xFFFF}),
             utf8s({0xE9, 0x4E00, 0xFFFF}), 0},
            {"empty", "", "", 0},
            {"surrogate pair", units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80", 0},
            {"cluster then surrogate pair", units({0x1100, 0x1161, 0xDBFF, 0xDFFF}), "가\xF4\x8F\xBF\xBF", 0},
            {"lone high surrogate", units({0xD800, 'a'}), REPLACED + "a", 1},
            {"lone high surrogate before a cluster", units({0xDBFF, 0x1100, 0x1161}), REPLACED + "가", 1},
            {"lone low surrogate", units({0xDC00}), REPLACED, 1},
            {"high surrogate at the end", units({'a', 0xD800}), "a" + REPLACED, 1},
            {"two high surrogates", units({0xD800, 0xD800, 0xDC00}), REPLACED + "\xF0\x90\x80\x80", 1},
            {"a last odd byte", units({'a'}) + "\x11", "a", 1},
        });
  // Only the unit 0x000D turns into CR LF; a 0x000A unit is written as a bare LF here too.
  check(UNIUTF_CRLF, {
                         {"CR LF line ends", units({'a', CR, CR}), "a\r\n\r\n", 0},
                         {"a line feed unit stands", units({0x000A}), "\n", 0},
                     });
}

static const std::string CODE_REPLACED = units({'?'});

TEST(Utfuni, Loop) {
  // A document cluster always has an initial and a vowel, so fillers take the place of missing
  // jamo: a final after 각, which already has one, opens a new cluster with both fillers. A line
  // end is added unless the text closes with one, so empty input gives a single CR. A character
  // that is not held costs one '?' whatever its length, but invalid bytes are counted by sequence:
  // 0xF0 0x9F 0x98 at the end is one, while 0xED 0xA0 0x80 is three, because 0xA0 cannot follow
  // 0xED and each byte then fails alone.
  check(
      UTFUNI,
      {
          {"ASCII and LF", "ab\n", units({'a', 'b', CR}), 0},
          {"the closing line end is added", "ab", units({'a', 'b', CR}), 0},
          {"empty", "", units({CR}), 0},
          {"empty lines", "\n\n", units({CR, CR}), 0},
          {"CR LF and a lone CR", "a\r\nb\rc", units({'a', CR, 'b', CR, 'c', CR}), 0},
          {"CR, then CR LF", "\r\r\n", units({CR, CR}), 0},
          {"byte-order mark at the start",
           "\xEF\xBB\xBF"
           "a",
           units({'a', CR}), 0},
          {"byte-order mark later", "a\xEF\xBB\xBF", units({'a', '?', CR}), 1},
          {"syllables", "가각", units({0x1100, 0x1161, 0x1100, 0x1161, 0x11A8, CR}), 0},
          {"last syllable", "힣", units({0x1112, 0x1175, 0x11C2, CR}), 0},
          {"syllable and an archaic final", "가" + utf8(0x11EB), units({0x1100, 0x1161, 0x11EB, CR}), 0},
          {"syllable and a modern final", "가" + utf8(0x11A8), units({0x1100, 0x1161, 0x11A8, CR}), 0},
          {"syllable with final and one more final", "각" + utf8(0x11A8),
           units({0x1100, 0x1161, 0x11A8, INITIAL_FILLER, VOWEL_FILLER, 0x11A8, CR}), 0},
          {"jamo cluster", utf8s({0x1100, 0x119E, 0x11AB}), units({0x1100, 0x119E, 0x11AB, CR}), 0},
          {"fillers as given", utf8s({INITIAL_FILLER, 0x1161, 0x1100, VOWEL_FILLER}),
           units({INITIAL_FILLER, 0x1161, 0x1100, VOWEL_FILLER, CR}), 0},
          {"lone initial", utf8(0x1100) + "a", units({0x1100, VOWEL_FILLER, 'a', CR}), 0},
          {"lone vowel", utf8(0x1161), units({INITIAL_FILLER, 0x1161, CR}), 0},
          {"lone final", utf8(0x11A8), units({INITIAL_FILLER, VOWEL_FILLER, 0x11A8, CR}), 0},
          {"initial then final", utf8s({0x1100, 0x11A8}), units({0x1100, VOWEL_FILLER, 0x11A8, CR}), 0},
          {"two initials", utf8s({0x1100, 0x1100, 0x1161}), units({0x1100, VOWEL_FILLER, 0x1100, 0x1161, CR}),
           0},
          {"two vowels", utf8s({0x1100, 0x1161, 0x1161}), units({0x1100, 0x1161, INITIAL_FILLER, 0x1161, CR}),
           0},
          {"tone marks", "가" + utf8s({0x302E, 0x302F}), units({0x1100, 0x1161, 0x302E, 0x302F, CR}), 0},
          {"compatibility letters stand alone", "ㅋㅏㄳㆍ",
           units({0x110F, VOWEL_FILLER, INITIAL_FILLER, 0x1161, INITIAL_FILLER, VOWEL_FILLER, 0x11AA,
                  INITIAL_FILLER, 0x119E, CR}),
           0},
          {"edges of the held ranges", utf8s({0x20, 0x7E, INITIAL_FILLER, 0x11A2, 0x11A8, 0x11F9}),
           units({0x20, 0x7E, INITIAL_FILLER, 0x11A2, 0x11A8, INITIAL_FILLER, VOWEL_FILLER, 0x11F9, CR}), 0},
          {"hanja, both blocks", "漢字" + utf8(0xF900) + utf8(0x9FFF),
           units({0x6F22, 0x5B57, 0xF900, 0x9FFF, CR}), 0},
          {"ideographs that are not hanja here", utf8(0x3400) + utf8(0x4DBF) + "\xF0\xA0\x80\x80",
           units({'?', '?', '?', CR}), 3},
          {"tab, control, DEL", "\t\x01\x7F", units({'?', '?', '?', CR}), 3},
          {"just outside ASCII", utf8s({0x80, 0xA0}), units({'?', '?', CR}), 2},
          {"extended jamo", utf8s({0xA960, 0xA97F, 0xD7B0, 0xD7FF}), units({'?', '?', '?', '?', CR}), 4},
          {"jamo the editor does not hold", utf8s({0x11A3, 0x11A7, NO_FINAL_MARK, 0x11FF}),
           units({'?', '?', '?', '?', CR}), 4},
          {"a held syllable before what is not held", "가" + utf8(0x3013) + "나",
           units({0x1100, 0x1161, '?', 0x1102, 0x1161, CR}), 1},
          {"halfwidth letter and emoji", utf8(0xFFA1) + "\xF0\x9F\x98\x80", units({'?', '?', CR}), 2},
          {"largest character", "\xF4\x8F\xBF\xBF", units({'?', CR}), 1},
          // Each invalid sequence is one '?'; the byte that breaks a
          // sequence starts afresh.
          {"lone continuation byte",
           "\x80"
           "a",
           units({'?', 'a', CR}), 1},
          {"overlong two bytes", "\xC0\x80", units({'?', '?', CR}), 2},
          {"overlong three bytes", "\xE0\x80\x80", units({'?', '?', '?', CR}), 3},
          {"surrogate", "\xED\xA0\x80", units({'?', '?', '?', CR}), 3},
          {"beyond U+10FFFF", "\xF4\x90\x80\x80", units({'?', '?', '?', '?', CR}), 4},
          {"bytes that lead nothing", "\xF5\xFF", units({'?', '?', CR}), 2},
          {"truncated by ASCII",
           "\xE4\xB8"
           "a",
           units({'?', 'a', CR}), 1},
          {"truncated by a syllable", "\xE4가", units({'?', 0x1100, 0x1161, CR}), 1},
          {"truncated at the end", "a\xF0\x9F\x98", units({'a', '?', CR}), 1},
          {"a held syllable, then truncated at the end", "가\xE4", units({0x1100, 0x1161, '?', CR}), 1},
          {"invalid after CR", "\r\xFF\n", units({CR, '?', CR}), 1},
      });
}

TEST(Utfuni, ReportsNameLineAndColumn) {
  // Columns count characters from 1, not bytes: after the mark in column 1 and 漢 in column 2, the
  // two-byte U+00E9 is in column 3 and the cut sequence in column 4. The mark is reported because
  // only one at the very start of the text is skipped.
  Result r = run(UTFUNI, "a\tb\r\n\xEF\xBB\xBF漢\xC3\xA9\xE4\xB8\n");
  EXPECT_EQ(r.notes, "line 1, column 2: U+0009 is not held in a document; '?' written in its place\n"
                     "line 2, column 1: U+FEFF is not held in a document; '?' written in its place\n"
                     "line 2, column 3: U+00E9 is not held in a document; '?' written in its place\n"
                     "line 2, column 4: invalid UTF-8 0xE4 0xB8; '?' written in its place\n");
  EXPECT_EQ(run(UNIUTF, units({'a', CR, 'b', 0xDC00}) + "x").notes,
            "line 2, column 2: lone surrogate U+DC00; U+FFFD written in its place\n"
            "line 2, column 3: a last odd byte 0x78 is half a unit; dropped\n");
}

TEST(Utfuni, FullDocument) {
  struct Full {
    const char *what;
    std::string in;
    size_t units;
    long lost;
  };
  const size_t full = MEMORY_UNITS;
  // Four units short of full, so each case decides what happens to the last four. One of them must
  // stay free for the closing line end.
  const std::string a(full - 4, 'a');
  // With 각 the three jamo and the line end fill the four units exactly. With "a각" only two units
  // are free after the 'a' and the line end, so the cluster goes as a whole and the document
  // closes at full - 2. With "aa가" one is free, and it closes at full - 1. Reaching the limit is a
  // single loss, however much text follows.
  const Full cases[] = {
      {"exactly full with its line end", a + "aaa\n", full, 0},
      {"exactly full, line end added", a + "aaa", full, 0},
      {"one unit too many", a + "aaaa", full, 1},
      {"a cluster that just fits", a + "각", full, 0},
      {"a cluster is never cut", a + "a각", full - 2, 1},
      {"a held syllable that does not fit", a + "aa가", full - 1, 1},
      {"an empty line too many", a + "aaa\n\n", full, 1},
      {"what follows is not reported", a + "aaaa漢\xFF", full, 1},
  };
  for (const Full &c : cases) {
    Result r = run(UTFUNI, c.in);
    EXPECT_EQ(r.bytes.size(), c.units * 2) << c.what;
    // Even a cut document closes with its line end, which is why that unit is kept back.
    EXPECT_EQ(r.bytes.substr(r.bytes.size() - 2), units({CR})) << c.what;
    EXPECT_EQ(r.lost, c.lost) << c.what;
  }
  // Of the full letters in the first line, full - 1 fit beside the line end, so the report names
  // column full. The three spellings of a line end count alike, and one that closes the text opens
  // no fourth line.
  for (const char *rest : {"\nb\nc", "\r\nb\r\nc\r\n", "\rb\rc\r"})
    EXPECT_EQ(run(UTFUNI, a + "aaaa" + rest).notes,
              "line 1, column " + std::to_string(full) + ": the document is full (" + std::to_string(full) +
                  " units); the text from here to its end at line 3 is not written\n");
  // Past the end the lines are counted sixty-four bytes at a time, CR LF
  // across two blocks included: the line the report gives is the one a
  // byte at a time gives.
  std::mt19937 random(4);
  for (int round = 0; round < 4; round++) {
    std::string rest;
    // The growing length shifts where the text ends within a block. The last round draws only CR
    // and LF, which packs in pairs that a block edge can split; feeding one byte at a time gives
    // the count to compare with.
    for (int i = 0; i < 3000 + round; i++) rest += "\r\nb"[random() % (round == 3 ? 2 : 3)];
    EXPECT_EQ(run(UTFUNI, a + "aaaa" + rest).notes, run(UTFUNI, a + "aaaa" + rest, {1}).notes) << round;
  }
}

// Editor documents: cells as the editor stores them.
static std::string random_document(std::mt19937 &random, int cells, bool archaic_finals = true) {
  // The ranges for cho and jung run into the fillers, so clusters with a filler turn up among the
  // archaic ones.
  std::uniform_int_distribution<int> kind(0, 9), ascii(0x20, 0x7E), cho(0x1100, INITIAL_FILLER),
      jung(VOWEL_FILLER, 0x11A2), modern_cho(0x1100, 0x1112), modern_jung(0x1161, 0x1175),
      jong(0x11A8, 0x11F9), modern_jong(0x11A8, 0x11C2);
  std::string doc;
  for (int i = 0; i < cells; i++) {
    // Out of ten draws, one is a line end, two are ASCII, one is a tone mark, three are modern
    // clusters and three come from the full ranges. The last kind can still hit a modern initial
    // and vowel by chance.
    int k = kind(random);
    if (k == 0) {
      doc += units({CR});
    } else if (k < 3) {
      doc += units({unsigned(ascii(random))});
    } else if (k == 3) {
      doc += units({0x302E + unsigned(random() % 2)});
    } else {
      bool modern = k < 7;
      doc += units({unsigned(modern ? modern_cho(random) : cho(random)),
                    unsigned(modern ? modern_jung(random) : jung(random))});
      // Half the clusters get a final. With archaic_finals false no cluster can end in an archaic
      // one, which the comparison with NFC in ArchaicText relies on.
      if (random() % 2)
        doc += units({unsigned(modern || !archaic_finals ? modern_jong(random) : jong(random))});
    }
  }
  // The document must end with CR: utfuni would add a missing one, and a round trip would then
  // come back longer.
  return doc + units({CR});
}

// The document's units as UTF-8 with LF line ends, unchanged otherwise.
static std::string jamo_text(const std::string &doc) {
  std::string text;
  EXPECT_TRUE(iconv_convert("UTF-16BE", "UTF-8", doc, text));
  // Safe on the UTF-8 bytes, because 0x0D never occurs inside a longer sequence.
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

TEST(RoundTrip, DocumentsTypedInTheEditor) {
  std::mt19937 random(13);
  std::vector<std::string> docs = {
      units({CR}),
      units({CR, CR, 'a', CR}),
      units({0x1100, 0x1161, 0x11AB, 0x1100, 0x1173, 0x11AF, ' ', 'O', 'K', CR}),
      units({0x1109, 0x119E, 0x11BC, 0x302E, 0x1112, 0x1161, 0x11F9, 0x302F, CR, INITIAL_FILLER, VOWEL_FILLER,
             0x11EB, CR}),
  };
  for (int n = 0; n < 20; n++) docs.push_back(random_document(random, 700));
  for (const std::string &doc : docs)
    for (Program program : {UNIUTF, UNIUTF_CRLF}) {
      Result text = run(program, doc);
      EXPECT_EQ(text.lost, 0);
      Result back = run(UTFUNI, text.bytes);
      EXPECT_EQ(back.lost, 0);
      EXPECT_TRUE(back.bytes == doc) << program;
    }
}

// The text cut after line ends into pieces of about 9000 bytes: no piece
// fills a document.
static std::vector<std::string> pieces_of_lines(const std::string &text) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size();) {
    // The search starts 9000 bytes on, or at the last byte if the text is shorter, and the piece
    // ends just after the line end found. With none left, the last piece takes the rest. Cutting
    // there matters to callers that join results: a piece cut inside a line would gain a line end
    // from utfuni.
    size_t end = text.find('\n', std::min(text.size() - 1, at + 9000));
    end = end == std::string::npos ? text.size() : end + 1;
    pieces.push_back(text.substr(at, end - at));
    at = end;
  }
  return pieces;
}

TEST(RoundTrip, KoreanTextTheEditorHolds) {
  std::mt19937 random(14);
  std::string text =
      "첫 줄\n\n옛 글자: " + utf8s({0x1109, 0x119E, 0x11BC, 0x302E}) + " 가" + utf8(0x11EB) + "\n";
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) text += utf8(u) + (u % 50 ? "" : " ab\n");
  text += jamo_text(random_document(random, 3000));
  std::string nfc, back_nfc;
  // Normalizing first makes the text comparable, since 가 followed by an archaic final is not kept
  // in that form: utfuni joins them into one cluster and uniutf writes it back as three jamo. The
  // result is normalized again below for the same reason.
  ASSERT_TRUE(python_normalize("NFC", text, nfc));
  std::string back;
  for (const std::string &piece : pieces_of_lines(nfc)) {
    Result doc = run(UTFUNI, piece);
    EXPECT_EQ(doc.lost, 0);
    back += run(UNIUTF, doc.bytes).bytes;
  }
  ASSERT_TRUE(python_normalize("NFC", back, back_nfc));
  EXPECT_TRUE(back_nfc == nfc);
}

// Mixed script: the preface's first sentence, every hanja of both blocks,
// through utfuni and back through uniutf, byte for byte; the hanja stay
// one unit each.
TEST(RoundTrip, HanjaBothWays) {
  const std::string preface = "國之語音이 異乎中國하야 與文字로 不相流通할" + utf8s({0x110A, 0x11A1}) + "\n";
  Result doc = run(UTFUNI, preface);
  EXPECT_EQ(doc.lost, 0);
  // Ten bytes are five units: four hanja at one unit each, then the initial of 이.
  EXPECT_EQ(doc.bytes.substr(0, 10), units({0x570B, 0x4E4B, 0x8A9E, 0x97F3, 0x110B}));
  EXPECT_EQ(run(UNIUTF, doc.bytes).bytes, preface);
  std::string all[3];  // three documents' worth
  // The block has 20992 code points, so u - 0x4E00 divided by 8000 gives 0, 1 or 2. The third text
  // gets the remaining 4992 and has room for the second block.
  for (unsigned u = 0x4E00; u <= 0x9FFF; u++) all[(u - 0x4E00) / 8000] += utf8(u) + (u % 40 ? "" : "\n");
  for (unsigned u = 0xF900; u <= 0xFAFF; u++) all[2] += utf8(u);
  for (const std::string &text : all) {
    Result every = run(UTFUNI, text + "\n");
    EXPECT_EQ(every.lost, 0);
    Result back = run(UNIUTF, every.bytes);
    EXPECT_EQ(back.lost, 0);
    EXPECT_TRUE(back.bytes == text + "\n");
  }
}

TEST(UnicodePeer, AllModernSyllables) {
  std::string text;
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) text += utf8(u) + (u % 40 ? "" : "\n");
  text += "\n";
  std::string nfd, nfd_units;
  // Python's NFD gives the expected jamo, so the check does not lean on this program's own
  // arithmetic.
  ASSERT_TRUE(python_normalize("NFD", text, nfd));
  ASSERT_TRUE(iconv_convert("UTF-8", "UTF-16BE", nfd, nfd_units));
  // i stands on the low byte of each unit. The high byte has to be tested as well, or the jamo
  // 0x110A, whose low byte is also 0x0A, would be changed.
  for (size_t i = 1; i < nfd_units.size(); i += 2)
    if (nfd_units[i - 1] == 0 && nfd_units[i] == '\n') nfd_units[i] = '\r';
  // The document holds the decomposed syllables; written out they compose.
  EXPECT_TRUE(run(UNIUTF, nfd_units).bytes == text);
  // Fed in pieces a document holds.
  std::string doc;
  // Each piece ends with its own line end, so utfuni adds none and the joined documents equal the
  // whole.
  for (const std::string &piece : pieces_of_lines(text)) doc += run(UTFUNI, piece).bytes;
  EXPECT_TRUE(doc == nfd_units);
}

TEST(UnicodePeer, ArchaicText) {
  std::mt19937 random(15);
  // Without archaic finals after a modern syllable, the text is NFC.
  std::string doc = random_document(random, 15000, false), nfc;
  ASSERT_TRUE(python_normalize("NFC", jamo_text(doc), nfc));
  EXPECT_TRUE(run(UNIUTF, doc).bytes == nfc);
  // With them, the text is canonically the document.
  doc = random_document(random, 15000);
  std::string ours, theirs;
  // NFD takes both spellings apart into the same jamo, so what is compared here is the content and
  // not the chosen form.
  ASSERT_TRUE(python_normalize("NFD", run(UNIUTF, doc).bytes, ours));
  ASSERT_TRUE(python_normalize("NFD", jamo_text(doc), theirs));
  EXPECT_TRUE(ours == theirs);
}

TEST(IconvPeer, UniutfOfJojamoIsJohabAsUtf8) {
  std::string text;
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) text += utf8(u) + (u % 30 ? "" : " x\r\n");
  std::string johab;
  ASSERT_TRUE(iconv_convert("UTF-8", "JOHAB", text, johab));
  std::string from_iconv;
  // iconv's own reading of the Johab bytes is the expected text; the program reaches it in two
  // steps, jojamo into a document and uniutf out of it.
  ASSERT_TRUE(iconv_convert("JOHAB", "UTF-8", johab, from_iconv));
  // jojamo closes the document with one more line end.
  Stream s = stream_start(JOJAMO);
  Output doc;
  stream_feed(s, reinterpret_cast<const unsigned char *>(johab.data()), johab.size(), doc);
  stream_end(s, doc);
  EXPECT_TRUE(run(UNIUTF_CRLF, doc.bytes).bytes == from_iconv + "\r\n");
}

TEST(Utf8Stream, PiecesGiveTheSameOutput) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> byte(0, 255), pick(0, 11);
  // Bytes that open, continue or break something in one of the two formats: line ends, high bytes
  // of jamo and surrogate units, and the leads and continuations of UTF-8. Drawn alone at random
  // they would rarely meet in a telling order.
  const unsigned char telling[12] = {0x0D, 0x0A, 0x11, 0xD8, 0xDC, 0x61, 0xEA, 0xB0, 0x80, 0xE1, 0x84, 0xF0};
  for (Program program : {UNIUTF, UNIUTF_CRLF, UTFUNI})
    for (int round = 0; round < 40; round++) {
      std::string in;
      // Sizes run from 1 to 1444 and alternate between odd and even, so uniutf also meets inputs
      // with half a unit at the end.
      int size = 1 + round * 37;
      for (int i = 0; i < size; i++) in += char(pick(random) < 8 ? telling[pick(random)] : byte(random));
      // Long rounds for utfuni fill the document mid-piece.
      if (program == UTFUNI && round % 10 == 9)
        for (int i = 0; i < 9000; i++) in += i % 7 ? "가a" : (i % 2 ? "\r\n" : "\r");
      Result whole = run(program, in);
      // One byte at a time splits every sequence, unit and CR LF pair. The uneven lists move the
      // cut from piece to piece, so state has to be carried over from different places, and 64
      // gives longer pieces.
      for (std::vector<size_t> cuts : {std::vector<size_t>{1}, {2}, {3, 1}, {7, 2, 5}, {64}}) {
        // Bytes alone would not be enough: a line or column lost between two pieces shows only in
        // the notes.
        Result pieces = run(program, in, cuts);
        EXPECT_EQ(pieces.bytes, whole.bytes) << program << " " << round;
        EXPECT_EQ(pieces.notes, whole.notes);
        EXPECT_EQ(pieces.lost, whole.lost);
      }
    }
}

// Text of modern clusters, ASCII and line ends, which uniutf takes eight
// or sixteen units a step, with now and then a unit that sends a step the
// way unit by unit (an archaic final after a cluster, a lone vowel, a tab,
// a lone surrogate): whole it gives the bytes and the reports, with their
// lines and columns, that it gives a unit at a time, whichever units a
// step's clusters end on, at every vector level the machine has.
TEST(Utf8Stream, ClusterStepsGiveWhatUnitsGive) {
  std::mt19937 random(26);
  std::uniform_int_distribution<int> pick(0, 99);
  // Some of these are odd only by position: 0x1161 and 0x1175 are ordinary vowels inside a cluster
  // but stand alone here, while 0x11C3 may land right after a cluster and has to keep it from
  // being composed.
  const unsigned odd[] = {0x11C3, 0x1161, 0x0009, 0xDC00, 0x11FF, 0x115F, 0x1175};
  for (int round = 0; round < 60; round++) {
    std::vector<unsigned> list;
    while (list.size() < 2000) {
      // Of a hundred draws, 60 give a cluster, 20 ASCII, 10 a line end and 3 an odd unit; the
      // other 7 add nothing and draw again. Odd units stay rare so that long runs between them can
      // go by whole steps.
      int r = pick(random);
      if (r < 60) {
        list.push_back(0x1100 + random() % 19);
        list.push_back(0x1161 + random() % 21);
        // Clusters of two and of three units mix, so their ends fall at changing places within a
        // step.
        if (random() % 2) list.push_back(0x11A8 + random() % 27);
      } else if (r < 80) {
        list.push_back(" ,.a"[random() % 4]);
      } else if (r < 90) {
        list.push_back(CR);
      } else if (r < 93) {
        list.push_back(odd[random() % std::size(odd)]);
      }
    }
    std::string in;
    for (unsigned u : list) {
      in += char(u >> 8);
      in += char(u & 0xFF);
    }
    for (Program program : {UNIUTF, UNIUTF_CRLF})
      at_every_vector_level([&](VectorLevel level) {
        // Pieces of two bytes hold a single unit, so no step over several units can be taken; that
        // run is the reference for the whole one at the same level.
        Result whole = run(program, in), units = run(program, in, {2});
        EXPECT_EQ(whole.bytes, units.bytes) << program << " " << round << " level " << level;
        EXPECT_EQ(whole.notes, units.notes) << program << " " << round << " level " << level;
      });
  }
}
