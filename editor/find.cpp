// Find and replace.
#include "find.h"

int find_command(int) { return 0; }
int find_match(const uint16_t *, int, int, int, int *) { return -1; }
void find_reset_state() {}
