#include "frame.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "chk_fn.h"
#include "iso_c.h"

enum { PIECE = 1 << 16 };

static void banner(const ConverterInfo &info) {
  std::printf("%s : %s code conversion program, version %s\n", info.name, info.what, info.version);
  std::printf("Notice : edition of 22 December 2026; free to use, copy and change.\n");
  std::printf("Made by the rivo developers.\n\n");
  std::printf("Usage : %s <input-file> <output-file>", info.name);
}

// A directory opens for reading but holds no text.
static bool is_directory(std::FILE *f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool same_file(std::FILE *in, const std::string &out_name) {
  struct stat in_st, out_st;
  if (fstat(fileno(in), &in_st) != 0 || stat(out_name.c_str(), &out_st) != 0) return false;
  return in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino;
}

static void flush_output(Output &out, std::FILE *file, bool &write_failed) {
  for (long i = 0; i < out.messages; i++) no_conv_msg();
  if (!out.bytes.empty() && std::fwrite(out.bytes.data(), 1, out.bytes.size(), file) != out.bytes.size())
    write_failed = true;
  out.bytes.clear();
  out.messages = 0;
}

// Reads the input piece by piece through the program's loop. The result is
// an exit status.
static int convert(const ConverterInfo &info, std::FILE *in, std::FILE *out_file) {
  std::vector<unsigned char> piece(PIECE);
  Stream s = stream_start(info.program);
  Output out;
  bool write_failed = false;
  std::size_t got;
  while ((got = std::fread(piece.data(), 1, piece.size(), in)) > 0) {
    stream_feed(s, piece.data(), got, out);
    flush_output(out, out_file, write_failed);
  }
  bool read_failed = std::ferror(in);
  stream_end(s, out);
  flush_output(out, out_file, write_failed);
  if (read_failed) {
    std::printf("\n input_file cannot be read. ( %s ) ", in_fn.c_str());
    return EXIT_NO_INPUT;
  }
  if (write_failed) {
    std::printf("\n output_file cannot be written. ( %s ) ", out_fn.c_str());
    return EXIT_NO_OUTPUT;
  }
  return EXIT_DONE;
}

int converter_main(const ConverterInfo &info, int argc, char **argv) {
  if (argc != 3) {
    banner(info);
    return EXIT_USAGE;
  }
  chk_fname(argv[1], argv[2], info.in_ext, info.out_ext);
  std::FILE *in = std::fopen(in_fn.c_str(), "rb");
  if (in && is_directory(in)) {
    std::fclose(in);
    in = nullptr;
  }
  if (!in) {
    std::printf("\n input_file name is not found. ( %s ) ", in_fn.c_str());
    return EXIT_NO_INPUT;
  }
  // Opening the output truncates it: never when it is the input.
  if (same_file(in, out_fn)) {
    std::printf("\n output_file is the input_file; nothing is written. ( %s ) ", out_fn.c_str());
    std::fclose(in);
    return EXIT_SAME_FILE;
  }
  std::FILE *out = std::fopen(out_fn.c_str(), "wb");
  if (!out) {
    std::printf("\n output_file name is not found. ( %s ) ", out_fn.c_str());
    std::fclose(in);
    return EXIT_NO_OUTPUT;
  }
  int status = convert(info, in, out);
  std::fclose(in);
  if (std::fclose(out) != 0 && status == EXIT_DONE) {
    std::printf("\n output_file cannot be written. ( %s ) ", out_fn.c_str());
    status = EXIT_NO_OUTPUT;
  }
  return status;
}
