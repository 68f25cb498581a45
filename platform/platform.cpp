#include "platform.h"

#include <cstdlib>

PlatformOptions platform_options = {1, nullptr, nullptr, nullptr, 2};

static void (*dumper)(FILE *);
static void (*quit_handler)();

void platform_init(int, char **) {}
void platform_set_dumper(void (*dump)(FILE *)) { dumper = dump; }
void platform_set_quit_handler(void (*quit)()) { quit_handler = quit; }
void platform_finish() {}
void platform_script_end() {
  platform_finish();
  exit(0);
}
void platform_quit_request() {
  if (quit_handler) quit_handler();
}
