// The built converters, run in a scratch directory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document.h"
#include "test_support.h"

namespace fs = std::filesystem;

// Each test gets a scratch directory of its own, and file names passed to write, read and exists
// are relative to it. run leaves the program's standard output in stdout_text, replaced at each
// call, so a test must look at it before the next run.
class Cli : public ::testing::Test {
protected:
  TempDir tmp;
  // Initialised from tmp, so tmp has to stay declared first.
  fs::path dir = tmp.path;
  std::string stdout_text;

  // Runs the program in dir; the result is its exit status.
  int run(const char *program, const std::string &args) {
    // The arguments go to the shell unquoted, which lets a test add redirections such as 2>ERR;
    // the cd makes those files land in dir too.
    std::string command = "cd '" + dir.string() + "' && '" + program + "' " + args;
    std::FILE *p = popen(command.c_str(), "r");
    if (!p) return -1;
    stdout_text.clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) stdout_text.append(buffer, n);
    int status = pclose(p);
    // A program ended by a signal gives -1, which no expected status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void write(const std::string &name, const std::string &data) { write_file(dir / name, data); }
  std::string read(const std::string &name) { return slurp(dir / name); }
  bool exists(const std::string &name) { return fs::exists(dir / name); }
  size_t files() { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

struct Program {
  const char *path, *name, *version;
  const char *arguments = "<input-file> <output-file>";
};

static const Program programs[] = {
    {UNIJO_PATH, "unijo", "1.1"},   {JOUNI_PATH, "jouni", "1.1"},
    {JOJAMO_PATH, "jojamo", "1.1"}, {WANJO_PATH, "wanjo", "1.0"},
    {JOWAN_PATH, "jowan", "1.0"},   {UNIUTF_PATH, "uniutf", "1.0", "[-crlf] <input-file> <output-file>"},
    {UTFUNI_PATH, "utfuni", "1.0"},
};

TEST_F(Cli, UsageForWrongArgumentCounts) {
  for (const Program &p : programs)
    for (const char *args : {"", "A", "A B C"}) {
      EXPECT_EQ(run(p.path, args), 1) << p.name << " " << args;
      std::string usage = std::string("\n\nUsage : ") + p.name + " " + p.arguments;
      ASSERT_GE(stdout_text.size(), usage.size());
      EXPECT_EQ(stdout_text.substr(stdout_text.size() - usage.size()), usage) << p.name;
      // Two of the four line ends open the usage text, which leaves two for what is printed before
      // it.
      EXPECT_EQ(std::count(stdout_text.begin(), stdout_text.end(), '\n'), 4) << p.name;
      std::string title = stdout_text.substr(0, stdout_text.find('\n'));
      EXPECT_NE(title.find(std::string("version ") + p.version), std::string::npos) << title;
      EXPECT_EQ(files(), 0u);
    }
}

// --help and --version alone answer and exit with 0; the version is the
// suite's one number. Either word beside file names is a file name.
TEST_F(Cli, HelpAndVersion) {
  for (const Program &p : programs) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(run(p.path, "--version"), 0);
    EXPECT_EQ(stdout_text, std::string(p.name) + " (rivo) " RIVO_VERSION "\n");
    EXPECT_EQ(run(p.path, "--help"), 0);
    EXPECT_NE(stdout_text.find(std::string("Usage : ") + p.name), std::string::npos);
    EXPECT_EQ(run(p.path, "--help OUT"), 2);  // no input file of that name
    EXPECT_EQ(files(), 0u);
  }
  EXPECT_EQ(run(RIVO_PATH, "--version"), 0);
  EXPECT_EQ(stdout_text, "rivo " RIVO_VERSION "\n");
  EXPECT_EQ(run(RIVO_PATH, "--help"), 0);
  EXPECT_NE(stdout_text.find("--version"), std::string::npos);
}

TEST_F(Cli, NamesAreCompleted) {
  // The pair 1100 1161 becomes the code 0x8861 and 000D becomes CR LF; LETTER is completed with
  // .uc2 and OUT with .tbj.
  write("LETTER.uc2", bytes({0x11, 0x00, 0x11, 0x61, 0x00, 0x0D}));
  EXPECT_EQ(run(UNIJO_PATH, "LETTER OUT"), 0);
  EXPECT_EQ(stdout_text, "");
  EXPECT_EQ(read("OUT.tbj"), bytes({0x88, 0x61, 0x0D, 0x0A}));

  write("A.TXT", bytes({0x88, 0x61}));
  EXPECT_EQ(run(JOWAN_PATH, "A.TXT B"), 0);
  EXPECT_EQ(read("B.k01"), bytes({0xB0, 0xA1}));

  std::string long_name = "a-file-name-far-longer-than-nineteen";
  write(long_name + ".tbj", "ok");
  EXPECT_EQ(run(JOJAMO_PATH, long_name + " " + long_name + "-out"), 0);
  EXPECT_EQ(read(long_name + "-out.uc2"), bytes({0, 'o', 0, 'k', 0, 0x0D}));

  // The dot in the directory's name must not count as an extension: sub.d/T still gets its .k01.
  fs::create_directory(dir / "sub.d");
  write("sub.d/T.k01", "abc");
  EXPECT_EQ(run(WANJO_PATH, "sub.d/T sub.d/U"), 0);
  EXPECT_EQ(read("sub.d/U.tbj"), "abc");
}

// The editor saves LETTER.UC2; the converters' default extension is lower case.
TEST_F(Cli, InputNameInAnyCase) {
  const std::string letter = bytes({0x11, 0x00, 0x11, 0x61});
  write("LETTER.UC2", letter);
  EXPECT_EQ(run(UNIJO_PATH, "LETTER OUT"), 0);
  EXPECT_EQ(read("OUT.tbj"), bytes({0x88, 0x61}));
  EXPECT_EQ(run(UNIJO_PATH, "letter.Uc2 OUT2"), 0);
  EXPECT_EQ(read("OUT2.tbj"), bytes({0x88, 0x61}));
  fs::create_directory(dir / "Sub");
  write("Sub/NEWS.K01", bytes({0xB0, 0xA1}));
  EXPECT_EQ(run(WANJO_PATH, "Sub/news Sub/news"), 0);
  EXPECT_EQ(read("Sub/news.tbj"), bytes({0x88, 0x61}));

  // An exact name is taken as it is; of others, the first by byte order,
  // as the editor's drives choose.
  write("LETTER.uc2", bytes({0, 'a'}));
  EXPECT_EQ(run(UNIJO_PATH, "LETTER OUT"), 0);
  EXPECT_EQ(read("OUT.tbj"), "a");
  EXPECT_EQ(run(UNIJO_PATH, "LETTER.UC2 OUT"), 0);
  EXPECT_EQ(read("OUT.tbj"), bytes({0x88, 0x61}));
  // Letter.uc2 matches neither file exactly. Upper case sorts before lower case in byte order, 'U'
  // being 0x55 and 'u' 0x75, so LETTER.UC2 is read and not LETTER.uc2.
  EXPECT_EQ(run(UNIJO_PATH, "Letter OUT"), 0);
  EXPECT_EQ(read("OUT.tbj"), bytes({0x88, 0x61}));
  // The directory part is not matched in other cases.
  EXPECT_EQ(run(WANJO_PATH, "SUB/NEWS OUT"), 2);
  EXPECT_EQ(stdout_text, "\n input_file name is not found. ( SUB/NEWS.k01 ) ");
}

TEST_F(Cli, MissingInputCreatesNoOutput) {
  EXPECT_EQ(run(JOUNI_PATH, "NONE OUT"), 2);
  EXPECT_EQ(stdout_text, "\n input_file name is not found. ( NONE.tbj ) ");
  EXPECT_FALSE(exists("OUT.uc2"));
}

TEST_F(Cli, OutputThatCannotBeCreated) {
  write("IN.k01", "a");
  EXPECT_EQ(run(WANJO_PATH, "IN no/such/dir/OUT"), 3);
  EXPECT_EQ(stdout_text, "\n output_file name is not found. ( no/such/dir/OUT.tbj ) ");
}

TEST_F(Cli, DirectoryAsInput) {
  fs::create_directory(dir / "D.tbj");
  EXPECT_EQ(run(JOWAN_PATH, "D OUT"), 2);
  EXPECT_EQ(stdout_text, "\n input_file name is not found. ( D.tbj ) ");
  EXPECT_FALSE(exists("OUT.k01"));
}

TEST_F(Cli, FailedWriteIsReported) {
  write("IN.k01", std::string(100000, 'a'));
  // /dev/full can be opened but refuses each write with ENOSPC, so the failure comes after the
  // open and has its own message.
  fs::create_symlink("/dev/full", dir / "FULL.tbj");
  EXPECT_EQ(run(WANJO_PATH, "IN FULL"), 3);
  EXPECT_EQ(stdout_text, "\n output_file cannot be written. ( FULL.tbj ) ");
}

TEST_F(Cli, FailedWriteStopsTheReading) {
  // The input is a pipe that this test fills: a converter that stops at the
  // failed write leaves the rest unread, and the writing end sees it go.
  ASSERT_EQ(mkfifo((dir / "IN.k01").c_str(), 0600), 0);
  fs::create_symlink("/dev/full", dir / "FULL.tbj");
  std::string command = "cd '" + dir.string() + "' && '" + WANJO_PATH + "' IN FULL";
  // run would wait for the program to end, while this test has to fill the pipe as the program
  // reads.
  std::FILE *p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  int fifo = -1;
  for (int tries = 0; fifo < 0 && tries < 1000; tries++) {
    // A non-blocking open for writing fails until the pipe has a reader. The loop tries up to 1000
    // times with 10 ms between, about ten seconds, so a converter that dies early fails the test
    // and doesn't hang it.
    fifo = open((dir / "IN.k01").c_str(), O_WRONLY | O_NONBLOCK);
    if (fifo < 0) usleep(10000);
  }
  ASSERT_GE(fifo, 0) << "the converter never opened its input";
  // Back to blocking writes: on a full pipe a non-blocking write would fail with EAGAIN, and the
  // loop below would take that for a reader that has gone.
  fcntl(fifo, F_SETFL, 0);
  // Without this, writing to a pipe whose reader is gone would kill the test program; now write
  // returns -1 and the loop ends. The converter was started earlier and does not inherit the
  // setting.
  auto old_handler = std::signal(SIGPIPE, SIG_IGN);
  const std::string block(1 << 16, 'a');
  // 64 MiB is far more than a pipe buffers, so taken can reach it only if the converter goes on
  // reading.
  const size_t all = size_t(64) << 20;
  size_t taken = 0;
  while (taken < all) {
    ssize_t n = ::write(fifo, block.data(), block.size());
    if (n <= 0) break;
    taken += size_t(n);
  }
  // Closed before the output is read: a converter still reading would otherwise wait for more
  // input while fread waits for it to finish.
  close(fifo);
  std::signal(SIGPIPE, old_handler);
  char buffer[256];
  stdout_text.assign(buffer, std::fread(buffer, 1, sizeof buffer, p));
  int status = pclose(p);
  EXPECT_LT(taken, all);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
  EXPECT_EQ(stdout_text, "\n output_file cannot be written. ( FULL.tbj ) ");
}

TEST_F(Cli, MessagesThatCannotBePrinted) {
  // More messages than one buffer of standard output holds.
  std::string tabs, spaces;
  // A tab unit costs one message of 40 bytes, so 300 of them make 12000 bytes of messages, and
  // each is written to the output as 0x0D 0x20.
  for (int i = 0; i < 300; i++) tabs += bytes({0x00, 0x09}), spaces += bytes({0x0D, 0x20});
  const struct {
    const char *what, *redirect;
    std::string in, out;
    int status;
    const char *error;
  } cases[] = {
      {"standard output full", ">/dev/full", tabs, spaces, 5, "\n standard output cannot be written. "},
      {"nothing to print", ">/dev/full", bytes({0x00, 'a'}), "a", 0, ""},
      // The files opened would take the numbers of closed streams.
      {"standard input and output closed", "<&- >&-", tabs, spaces, 5,
       "\n standard output cannot be written. "},
  };
  for (const auto &c : cases) {
    write("T.uc2", c.in);
    EXPECT_EQ(run(UNIJO_PATH, std::string("T T 2>ERR ") + c.redirect), c.status) << c.what;
    EXPECT_EQ(read("ERR"), c.error) << c.what;
    // The converted file has to be complete even when the messages could not be printed and the
    // status is 5.
    EXPECT_TRUE(read("T.tbj") == c.out) << c.what;
  }
}

TEST_F(Cli, OutputSameAsInputKeepsTheInput) {
  const std::string text = bytes({0x88, 0x61, 'a'});
  write("X.tbj", text);
  EXPECT_EQ(run(JOUNI_PATH, "X.tbj X.tbj"), 4);
  EXPECT_EQ(stdout_text, "\n output_file is the input_file; nothing is written. ( X.tbj ) ");
  EXPECT_EQ(read("X.tbj"), text);

  // The names differ here, but L.k01 leads to X.tbj, so the check has to go by the file and not by
  // its name.
  fs::create_symlink("X.tbj", dir / "L.k01");
  EXPECT_EQ(run(JOWAN_PATH, "X L"), 4);
  EXPECT_EQ(read("X.tbj"), text);
}

TEST_F(Cli, MessagesOnStandardOutput) {
  write("T.uc2", bytes({0x00, 0x09, 0x00, 0x0A}));
  EXPECT_EQ(run(UNIJO_PATH, "T T"), 0);
  EXPECT_EQ(stdout_text,
            "\n not complete conversion on this code. \n not complete conversion on this code. ");
  EXPECT_EQ(read("T.tbj"), bytes({0x0D, 0x20, 0x0D, 0x20}));

  write("E.tbj", "");
  EXPECT_EQ(run(JOUNI_PATH, "E E"), 0);
  EXPECT_EQ(read("E.uc2"), "");
  EXPECT_EQ(run(JOJAMO_PATH, "E E"), 0);
  EXPECT_EQ(read("E.uc2"), bytes({0x00, 0x0D}));
}

TEST_F(Cli, LargeInputWithCodesAcrossPieces) {
  // Far beyond 32767 bytes, and odd-aligned so that two-byte codes and
  // CR LF pairs straddle every piece the programs read.
  std::string johab = "a", expected = bytes({0x00, 'a'});
  // Each round adds six bytes to both texts, three byte pairs on one side and three units on the
  // other. The loop ends after 500000 rounds with 3000001 bytes of johab.
  while (johab.size() < 3000000) {
    johab += bytes({0x88, 0x61, 0x0D, 0x0A, 0xD3, 0xB7});
    expected += bytes({0x34, 0x00, 0x00, 0x0D, 0x3D, 0x2D});
  }
  write("BIG.tbj", johab);
  EXPECT_EQ(run(JOUNI_PATH, "BIG BIG"), 0);
  EXPECT_EQ(stdout_text, "");
  EXPECT_TRUE(read("BIG.uc2") == expected);
  EXPECT_EQ(run(UNIJO_PATH, "BIG.uc2 BACK"), 0);
  std::string back = johab.substr(1);
  EXPECT_TRUE(read("BACK.tbj") == "a" + back);
}

// One conversion of IN to OUT. The extensions are given without the dot, and messages is how many
// times the standard message must be printed.
struct EdgeCase {
  const char *what;
  const char *program;
  const char *in_ext, *out_ext;
  std::string in, out;
  int messages;
};

TEST_F(Cli, EdgeCasesThroughThePrograms) {
  const std::string msg = "\n not complete conversion on this code. ";
  // jouni and jojamo are given the same bytes in several cases because they differ on line ends:
  // CR LF is one 000D from jouni, while jojamo writes one for the CR, swallowing the LF, and
  // another at the end.
  const EdgeCase cases[] = {
      {"two clusters and a line end", UNIJO_PATH, "uc2", "tbj",
       bytes({0x11, 0x00, 0x11, 0x61, 0x11, 0xA8, 0x11, 0x02, 0x11, 0x61, 0x00, 0x0D}),
       bytes({0x88, 0x62, 0x90, 0x61, 0x0D, 0x0A}), 0},
      {"held pair at the end", UNIJO_PATH, "uc2", "tbj", bytes({0x11, 0x00, 0x11, 0x61}), bytes({0x88, 0x61}),
       0},
      {"lone initial and line end", UNIJO_PATH, "uc2", "tbj", bytes({0x11, 0x00, 0x00, 0x0D}),
       bytes({0x0D, 0x0A}), 0},
      {"tab and line feed", UNIJO_PATH, "uc2", "tbj", bytes({0x00, 0x09, 0x00, 0x0A}),
       bytes({0x0D, 0x20, 0x0D, 0x20}), 2},
      {"U+4DFF", UNIJO_PATH, "uc2", "tbj", bytes({0x4D, 0xFF}), bytes({0x00, 0x00}), 0},
      {"CR LF", JOUNI_PATH, "tbj", "uc2", bytes({0x0D, 0x0A}), bytes({0x00, 0x0D}), 0},
      {"CR LF", JOJAMO_PATH, "tbj", "uc2", bytes({0x0D, 0x0A}), bytes({0x00, 0x0D, 0x00, 0x0D}), 0},
      {"CR and X", JOUNI_PATH, "tbj", "uc2", bytes({0x0D, 'X'}), bytes({0x00, 0x20}), 1},
      {"CR and X", JOJAMO_PATH, "tbj", "uc2", bytes({0x0D, 'X'}), bytes({0x00, 0x0D, 0x00, 0x0D}), 0},
      {"empty", JOUNI_PATH, "tbj", "uc2", "", "", 0},
      {"empty", JOJAMO_PATH, "tbj", "uc2", "", bytes({0x00, 0x0D}), 0},
      {"lead byte at the end", JOUNI_PATH, "tbj", "uc2", bytes({'a', 0x88}), bytes({0x00, 'a', 0x00, 0x20}),
       1},
      {"syllables, space, abc", WANJO_PATH, "k01", "tbj", bytes({0xB0, 0xA1, 0xB3, 0xAA, ' ', 'a', 'b', 'c'}),
       bytes({0x88, 0x61, 0x90, 0x61, ' ', 'a', 'b', 'c'}), 0},
      {"hanja", WANJO_PATH, "k01", "tbj", bytes({0xCA, 0xA1, 0x0D, 0x0A}), bytes({0xCA, 0xA1, 0x0D, 0x0A}),
       0},
      {"lone jamo", JOWAN_PATH, "tbj", "k01", bytes({0x88, 0x41}), "  ", 0},
  };
  // Cases share the names IN and OUT and overwrite each other's files. The programs are given no
  // extension, so each one finds its input through the default that the case names.
  for (const EdgeCase &c : cases) {
    write(std::string("IN.") + c.in_ext, c.in);
    EXPECT_EQ(run(c.program, "IN OUT"), 0) << c.what;
    std::string messages;
    for (int i = 0; i < c.messages; i++) messages += msg;
    EXPECT_EQ(stdout_text, messages) << c.what;
    EXPECT_EQ(read(std::string("OUT.") + c.out_ext), c.out) << c.what << " " << c.program;
  }
}

TEST_F(Cli, UtfNamesOptionAndRoundTrip) {
  // One modern cluster, one old cluster with a tone mark, a letter and two line ends. In the text
  // the modern pair becomes one syllable and the old jamo stay separate.
  const std::string doc = units({0x1100, 0x1161, 0x1109, 0x119E, 0x11BC, 0x302E, 'a', 0x000D, 0x000D});
  write("LETTER.UC2", doc);
  EXPECT_EQ(run(UNIUTF_PATH, "LETTER OUT"), 0);
  EXPECT_EQ(stdout_text, "");
  EXPECT_EQ(read("OUT.TXT"), "가\u1109\u119E\u11BC\u302Ea\n\n");
  EXPECT_EQ(run(UNIUTF_PATH, "-crlf LETTER OUT2"), 0);
  EXPECT_EQ(read("OUT2.TXT"), "가\u1109\u119E\u11BC\u302Ea\r\n\r\n");
  // CR LF in the text has to come back as a single 000D, and the syllable as its two jamo, for the
  // result to equal doc.
  EXPECT_EQ(run(UTFUNI_PATH, "OUT2 BACK"), 0);
  EXPECT_EQ(stdout_text, "");
  EXPECT_EQ(read("BACK.UC2"), doc);
  for (const char *args : {"-crlf", "-crlf A", "-crlf A B C"}) {
    EXPECT_EQ(run(UNIUTF_PATH, args), 1) << args;
    EXPECT_EQ(stdout_text.substr(stdout_text.rfind('\n') + 1),
              "Usage : uniutf [-crlf] <input-file> <output-file>");
  }
  EXPECT_EQ(run(UTFUNI_PATH, "OUT.TXT OUT.TXT"), 4);
  EXPECT_EQ(read("OUT.TXT"), "가\u1109\u119E\u11BC\u302Ea\n\n");
}

TEST_F(Cli, UtfuniReportsWhatIsNotCarriedOver) {
  write("IN.TXT", "a\t\n\xFF");
  // Status 6 means the output was written with losses. Standard output gets the count and standard
  // error one line for each place.
  EXPECT_EQ(run(UTFUNI_PATH, "IN OUT 2>ERR"), 6);
  EXPECT_EQ(stdout_text,
            "\n not all of the text is carried over: 2 places, reported on standard error. ( OUT.UC2 ) ");
  EXPECT_EQ(read("ERR"), "line 1, column 2: U+0009 is not held in a document; '?' written in its place\n"
                         "line 2, column 1: invalid UTF-8 0xFF; '?' written in its place\n");
  // The text has no line end after its last character, and the document gets one all the same.
  EXPECT_EQ(read("OUT.UC2"), units({'a', '?', 0x000D, '?', 0x000D}));

  // A surrogate half alone has no UTF-8 form, so U+FFFD, the bytes EF BF BD, stands in its place.
  write("ODD.UC2", units({'a', 0xD800}));
  EXPECT_EQ(run(UNIUTF_PATH, "ODD ODD 2>ERR"), 6);
  EXPECT_EQ(stdout_text,
            "\n not all of the text is carried over: 1 place, reported on standard error. ( ODD.TXT ) ");
  EXPECT_EQ(read("ODD.TXT"), "a\xEF\xBF\xBD");
}

TEST_F(Cli, UtfLargeInputs) {
  // Clusters straddle the pieces the programs read.
  std::string doc = units({'a'}), text = "a";
  // A unit is two bytes, so the document runs at least 500000 units past MEMORY_UNITS.
  while (doc.size() < 2 * (size_t)MEMORY_UNITS + 1000000) {
    doc += units({0x1100, 0x1161, 0x11A8, 0x1100, 0x119E, 0x000D});
    text += "각\u1100\u119E\n";
  }
  write("BIG.UC2", doc);
  EXPECT_EQ(run(UNIUTF_PATH, "BIG BIG"), 0);
  EXPECT_TRUE(read("BIG.TXT") == text);
  // More than a document holds: the first MEMORY_UNITS units are written, ending
  // with a line end, and the rest is reported once.
  EXPECT_EQ(run(UTFUNI_PATH, "BIG BACK 2>ERR"), 6);
  std::string back = read("BACK.UC2");
  EXPECT_LE(back.size(), 2u * MEMORY_UNITS);
  // The last unit is compared separately: what comes before it must be an exact prefix of doc, and
  // the cut must close with 000D.
  EXPECT_TRUE(back == doc.substr(0, back.size() - 2) + units({0x000D}));
  std::string err = read("ERR");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(Cli, UtfuniDocumentLoadsInTheEditorUnchanged) {
  write("S.TXT", "훈민정음 \u1109\u119E\u11BC\u302E 나랏말\u110A\u119E\u11B7 abc\n가\u11EB 漢 ㅋㅋ\n\n끝");
  EXPECT_EQ(run(UTFUNI_PATH, "S S 2>ERR"), 0);
  // An empty key script: the editor loads S.UC2, types nothing and dumps what it holds.
  write("none.keys", "");
  EXPECT_EQ(run(RIVO_PATH, "--headless --keys none.keys --dump D.UC2 S.UC2"), 0);
  EXPECT_EQ(read("D.UC2"), read("S.UC2"));
}

TEST_F(Cli, DocumentTypedInTheEditorRoundTrips) {
  // The demo types modern and old Hangul, tone marks and English, and
  // takes screenshots into demo-out.
  fs::create_directory(dir / "demo-out");
  ASSERT_EQ(run(RIVO_PATH, std::string("--headless --keys '") + DEMO_KEYS + "' --dump TYPED.UC2"), 0);
  const std::string doc = read("TYPED.UC2");
  for (const char *option : {"", "-crlf "}) {
    EXPECT_EQ(run(UNIUTF_PATH, std::string(option) + "TYPED TEXT"), 0);
    EXPECT_EQ(run(UTFUNI_PATH, "TEXT BACK"), 0);
    EXPECT_EQ(read("BACK.UC2"), doc) << option;
  }
}

// The README's first document, its key script as written there: the editor
// saves LETTER.UC2 and uniutf LETTER finds it.
TEST_F(Cli, ReadmeFirstDocument) {
  // The script is cut out of the README between the echo's opening quote and the redirection to
  // first.keys, so rewording that example there breaks this test.
  const std::string readme = slurp(README_PATH), opening = "    echo '";
  size_t from = readme.find(opening), to = readme.find("' >first.keys");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  from += opening.size();
  ASSERT_LT(from, to);
  write("first.keys", readme.substr(from, to - from));
  ASSERT_EQ(run(RIVO_PATH, "--headless --keys first.keys"), 0);
  EXPECT_EQ(run(UNIUTF_PATH, "LETTER OUT"), 0);
  EXPECT_EQ(read("OUT.TXT"), "갈 한글\nrivo\n");
}

// jouni's document holds the 1993 area; uniutf writes today's syllables.
TEST_F(Cli, OldSyllablesReachTodaysText) {
  std::string johab;
  for (unsigned s : {0xC548u, 0xB155u, 0xD558u, 0xC138u, 0xC694u}) {  // 안녕하세요
    // The johab code is put together from the syllable's indices. For 0xC548 the offset is 6472,
    // which gives i = 11, v = 0 and f = 4; the fields 13, 3 and 5 make 0xB465.
    unsigned i = (s - 0xAC00) / 588, v = (s - 0xAC00) % 588 / 28, f = (s - 0xAC00) % 28;
    static const int vf[] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
    // Final field 18 is left out of the sequence, so f = 16 gives 17 and f = 17 gives 19.
    unsigned code = 0x8000 | (i + 2) << 10 | unsigned(vf[v]) << 5 | (f == 0 ? 1 : f <= 16 ? f + 1 : f + 2);
    johab += bytes({code >> 8, code & 0xFF});
  }
  write("HELLO.tbj", johab + bytes({0x0D, 0x0A}));
  ASSERT_EQ(run(JOUNI_PATH, "HELLO HELLO"), 0);
  EXPECT_EQ(run(UNIUTF_PATH, "HELLO HELLO"), 0);
  EXPECT_EQ(read("HELLO.TXT"), "안녕하세요\n");
  EXPECT_EQ(stdout_text, "\n 1993 syllables converted: 5, written as today's syllables. ( HELLO.TXT ) ");
}
