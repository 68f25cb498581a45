// The command interpreter for the editor's DOS shell: the user's $SHELL
// (else /bin/sh), started in the host directory `dir` (null: where rivo
// runs). When rivo has a terminal (standard input and output are one) the
// shell runs there; otherwise, as when started from a desktop launcher, in a
// terminal emulator: $TERMINAL when set and found on the PATH, else
// x-terminal-emulator, each run as `TERMINAL -e SHELL` (the name is taken as
// it is, never split or interpreted). Waits until the user leaves the shell.
// Headless runs never start one. The caller hides the window first
// (hgSetMode(0)).
#pragma once

enum {
  SHELL_RAN = 1,
  SHELL_FAILED = -1,       // headless, or the program could not be started
  SHELL_NO_TERMINAL = -2,  // no terminal and no terminal emulator to be found
};

int shell_run(const char *dir);
