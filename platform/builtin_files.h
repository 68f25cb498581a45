// The data files compiled into the programs (see CMakeLists.txt).
#pragma once
#include <cstddef>

struct BuiltinFile {
  const char *name;
  const unsigned char *data;
  const std::size_t *size;
};
extern const BuiltinFile builtin_files[];  // ends with a null name
