/*
 * Prepares the platform, applies any start file name, then runs the editor.
 */
#include "function.h"
#include "platform.h"
int rivo_main();
int main(int argc, char **argv) {
  platform_init(argc, argv);
  if (platform_options.file && start_file_name(platform_options.file) == -1) return 2;
  return rivo_main();
}
