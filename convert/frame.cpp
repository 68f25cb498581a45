#include "frame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chk_fn.h"
#include "iso_c.h"

// Bytes read at a time: one system call moves a piece, and a piece and its
// output stay in the processor's cache.
enum { PIECE = 1 << 16 };

static void banner(const ConverterInfo &info) {
  std::printf("%s : %s code conversion program, version %s\n", info.name, info.what, info.version);
  std::printf("Notice : edition of 22 December 2026; free to use, copy and change.\n");
  std::printf("Made by the rivo developers.\n\n");
  if (info.option)
    std::printf("Usage : %s [%s] <input-file> <output-file>", info.name, info.option);
  else
    std::printf("Usage : %s <input-file> <output-file>", info.name);
}

// A directory opens for reading but holds no text.
static bool is_directory(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

static bool same_file(int in, const std::string &out_name) {
  struct stat in_st, out_st;
  if (fstat(in, &in_st) != 0 || stat(out_name.c_str(), &out_st) != 0) return false;
  return in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino;
}

static long read_some(int fd, unsigned char *buffer, std::size_t size) {
  long got;
  do got = long(read(fd, buffer, size));
  while (got < 0 && errno == EINTR);
  return got;
}

static bool write_all(int fd, const char *bytes, std::size_t size) {
  while (size > 0) {
    long put = long(write(fd, bytes, size));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= std::size_t(put);
  }
  return true;
}

// The report of a failed write to the output, and its status.
static int not_written() {
  std::printf("\n output_file cannot be written. ( %s ) ", out_fn.c_str());
  return EXIT_NO_OUTPUT;
}

static void print_messages(long &messages, Stream &s) {
  for (; messages > 0; messages--) no_conv_msg();
  std::fputs(s.notes.c_str(), stderr);
  s.notes.clear();
}

// Reads the input piece by piece through the program's loop and stops at
// the first failed write. The result is an exit status.
static int convert(const ConverterInfo &info, int in, int out) {
  std::vector<unsigned char> piece(PIECE);
  std::vector<char> room(stream_room(PIECE));
  Stream s = stream_start(info.program);
  long messages = 0, got;
  while ((got = read_some(in, piece.data(), piece.size())) > 0) {
    char *end = stream_convert(s, piece.data(), std::size_t(got), room.data(), messages);
    print_messages(messages, s);
    if (!write_all(out, room.data(), std::size_t(end - room.data()))) return not_written();
  }
  // What was read before a read error is still converted and written.
  char *end = stream_finish(s, room.data(), messages);
  print_messages(messages, s);
  bool written = write_all(out, room.data(), std::size_t(end - room.data()));
  if (got < 0) {
    std::printf("\n input_file cannot be read. ( %s ) ", in_fn.c_str());
    return EXIT_NO_INPUT;
  }
  if (!written) return not_written();
  if (s.utf.old_syllables)
    std::printf("\n 1993 syllables converted: %ld, written as today's syllables. ( %s ) ",
                s.utf.old_syllables, out_fn.c_str());
  if (s.utf.lost) {
    std::printf("\n not all of the text is carried over: %ld place%s, reported on standard error. ( %s ) ",
                s.utf.lost, s.utf.lost == 1 ? "" : "s", out_fn.c_str());
    return EXIT_NOT_ALL;
  }
  return EXIT_DONE;
}

// The messages are the only report a run gives: when they cannot be
// printed, standard error says so and the status says the run failed.
static int messages_written(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fputs("\n standard output cannot be written. ", stderr);
  return status == EXIT_DONE ? EXIT_NO_MESSAGES : status;
}

static int run(const ConverterInfo &given, int argc, char **argv) {
  ConverterInfo info = given;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (rivo) %s\n", info.name, RIVO_VERSION);
    return EXIT_DONE;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    banner(info);
    std::printf("\n\nMore in %s(1).\n", info.name);
    return EXIT_DONE;
  }
  if (info.option && argc > 1 && std::strcmp(argv[1], info.option) == 0) {
    info.program = info.option_program;
    argv++;
    argc--;
  }
  if (argc != 3) {
    banner(info);
    return EXIT_USAGE;
  }
  chk_fname(argv[1], argv[2], info.in_ext, info.out_ext);
  int in = open(in_fn.c_str(), O_RDONLY | O_CLOEXEC);
  if (in >= 0 && is_directory(in)) {
    close(in);
    in = -1;
  }
  if (in < 0) {
    std::printf("\n input_file name is not found. ( %s ) ", in_fn.c_str());
    return EXIT_NO_INPUT;
  }
  // Opening the output truncates it: never when it is the input.
  if (same_file(in, out_fn)) {
    std::printf("\n output_file is the input_file; nothing is written. ( %s ) ", out_fn.c_str());
    close(in);
    return EXIT_SAME_FILE;
  }
  int out = open(out_fn.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    std::printf("\n output_file name is not found. ( %s ) ", out_fn.c_str());
    close(in);
    return EXIT_NO_OUTPUT;
  }
  int status = convert(info, in, out);
  close(in);
  if (close(out) != 0 && status == EXIT_DONE) status = not_written();
  return status;
}

// A closed standard stream would lend its number to a file opened later,
// and what is printed would land in that file: each gets a stand-in. The
// one for standard output and standard error is /dev/full, so that what is
// printed there fails as it would on the closed stream, and is reported.
static void hold_standard_streams() {
  for (int fd = 0; fd <= 2; fd++)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
      open(fd == 0 ? "/dev/null" : "/dev/full",
           fd == 0 ? O_RDONLY : O_WRONLY);  // takes the lowest free number: fd
}

int converter_main(const ConverterInfo &info, int argc, char **argv) {
  hold_standard_streams();
  return messages_written(run(info, argc, argv));
}
