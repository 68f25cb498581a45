#include "platform.h"
int rivo_main();
int main(int argc, char **argv) {
  platform_init(argc, argv);
  return rivo_main();
}
