// Puts a test's backend in place for the scope and the previous one back at
// its end, however the test ends.
#pragma once
#include "backend.h"

struct BackendSwap {
  const Backend *saved = backend;
  explicit BackendSwap(const Backend *b) { backend = b; }
  ~BackendSwap() { backend = saved; }
  BackendSwap(const BackendSwap &) = delete;
  BackendSwap &operator=(const BackendSwap &) = delete;
};
