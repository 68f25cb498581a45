// The UTF-8 loops beside glibc's iconv on the same text in memory (about
// 40 MB), without the files and processes that tools/bench_convert.sh
// times. utfuni is fed documents' worth of text, each with a fresh stream,
// so that every byte is converted rather than counted past a full document.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "stream.h"
#include "test_support.h"

namespace {

enum { PIECE = 1 << 16, MB = 40 };

// Every modern syllable as the editor stores it, some archaic clusters and
// tone marks, ASCII and line ends, repeated to about 40 MB of units.
const std::string &document() {
  static std::string doc;
  if (!doc.empty()) return doc;
  std::string block;
  for (unsigned u = 0xAC00; u <= 0xD7A3; u++) {
    unsigned s = u - 0xAC00, t = s % 28;
    block += units({0x1100 + s / 588, 0x1161 + s % 588 / 28});
    if (t) block += units({0x11A7 + t});
    if (u % 16 == 0) block += units({0x1109, 0x119E, 0x11BC, 0x302E, ' ', 'o', 'k'});
    if (u % 40 == 0) block += units({0x000D});
  }
  while (doc.size() < size_t(MB) << 20) doc += block;
  return doc;
}

std::string convert_all(Program program, const std::string &in) {
  std::vector<char> room(stream_room(PIECE));
  std::string out;
  Stream s = stream_start(program);
  long messages = 0;
  for (size_t at = 0; at < in.size(); at += PIECE) {
    size_t n = std::min<size_t>(PIECE, in.size() - at);
    char *end =
        stream_convert(s, reinterpret_cast<const unsigned char *>(in.data()) + at, n, room.data(), messages);
    out.append(room.data(), size_t(end - room.data()));
  }
  char *end = stream_finish(s, room.data(), messages);
  out.append(room.data(), size_t(end - room.data()));
  return out;
}

const std::string &text() {
  static std::string t = convert_all(UNIUTF, document());
  return t;
}

// The text cut after line ends into pieces that each fill less than a document.
const std::vector<std::pair<size_t, size_t>> &documents() {
  static std::vector<std::pair<size_t, size_t>> pieces;
  if (!pieces.empty()) return pieces;
  const std::string &t = text();
  for (size_t at = 0; at < t.size();) {
    size_t end = t.find('\n', std::min(t.size() - 1, at + 9000));
    end = end == std::string::npos ? t.size() : end + 1;
    pieces.push_back({at, end - at});
    at = end;
  }
  return pieces;
}

// iconv writes into a piece of room at a time, as a program would.
void iconv_pieces(benchmark::State &state, const char *from, const char *to, const std::string &in) {
  std::vector<char> out(PIECE * 2);
  for (auto _ : state) {
    iconv_t cd = iconv_open(to, from);
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    while (left > 0) {
      char *dst = out.data();
      size_t room = out.size();
      if (iconv(cd, &src, &left, &dst, &room) == size_t(-1) && errno != E2BIG)
        state.SkipWithError("iconv refused");
      benchmark::DoNotOptimize(out.data());
      if (state.error_occurred()) break;
    }
    iconv_close(cd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

void uniutf_loop(benchmark::State &state) {
  const std::string &doc = document();
  std::vector<char> room(stream_room(PIECE));
  for (auto _ : state) {
    Stream s = stream_start(UNIUTF);
    long messages = 0;
    for (size_t at = 0; at < doc.size(); at += PIECE) {
      size_t n = std::min<size_t>(PIECE, doc.size() - at);
      benchmark::DoNotOptimize(stream_convert(s, reinterpret_cast<const unsigned char *>(doc.data()) + at, n,
                                              room.data(), messages));
    }
    benchmark::DoNotOptimize(stream_finish(s, room.data(), messages));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(uniutf_loop)->Unit(benchmark::kMillisecond);

void iconv_utf16be_to_utf8(benchmark::State &state) { iconv_pieces(state, "UTF-16BE", "UTF-8", document()); }
BENCHMARK(iconv_utf16be_to_utf8)->Unit(benchmark::kMillisecond);

void utfuni_loop(benchmark::State &state) {
  const std::string &t = text();
  std::vector<char> room(stream_room(PIECE));
  for (auto _ : state)
    for (auto [at, n] : documents()) {
      Stream s = stream_start(UTFUNI);
      long messages = 0;
      char *end =
          stream_convert(s, reinterpret_cast<const unsigned char *>(t.data()) + at, n, room.data(), messages);
      benchmark::DoNotOptimize(stream_finish(s, end, messages));
    }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.size()));
}
BENCHMARK(utfuni_loop)->Unit(benchmark::kMillisecond);

void iconv_utf8_to_utf16be(benchmark::State &state) { iconv_pieces(state, "UTF-8", "UTF-16BE", text()); }
BENCHMARK(iconv_utf8_to_utf16be)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
