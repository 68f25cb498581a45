// The command interpreter for the editor's DOS shell: the user's $SHELL
// (else /bin/sh) in the terminal rivo was started from.
#pragma once

// Runs the shell and waits until the user leaves it. 1 when it ran, -1 when
// it could not be started (callers do not look). Headless runs have no
// terminal to lend, so there it returns -1 at once. The caller hides the
// window first (hgSetMode(0)).
int shell_run();
