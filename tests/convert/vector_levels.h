// Runs a check at every vector level the machine has, so that each of the
// loops' paths is held to the same output; the best level is set again after.
#pragma once
#include "vector_level.h"

template <class Check>
void at_every_vector_level(Check check) {
  for (int level = VECTOR_BASE; level <= best_vector_level(); level++) {
    set_vector_level(VectorLevel(level));
    check(VectorLevel(level));
  }
  set_vector_level(best_vector_level());
}
