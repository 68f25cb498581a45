// The command-line frame the converters share.
#pragma once
#include "stream.h"

struct ConverterInfo {
  const char *name;     // "unijo"
  const char *version;  // "1.1"
  const char *what;     // "UCS-2 to johab"
  const char *in_ext;   // default input extension
  const char *out_ext;  // default output extension
  Program program;
  const char *option = nullptr;  // an optional first argument, e.g. "-crlf",
  Program option_program = {};   // and the loop it chooses
};

// Exit statuses.
enum {
  EXIT_DONE = 0,
  EXIT_USAGE = 1,
  EXIT_NO_INPUT = 2,     // cannot be opened or read
  EXIT_NO_OUTPUT = 3,    // cannot be created or written
  EXIT_SAME_FILE = 4,    // the output would overwrite the input
  EXIT_NO_MESSAGES = 5,  // standard output cannot be written
  EXIT_NOT_ALL = 6,      // written, but some of the text is not carried over
};

int converter_main(const ConverterInfo &info, int argc, char **argv);
