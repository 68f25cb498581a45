#include "shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"

int shell_run() {
  if (platform_options.headless) return -1;
  const char *shell = getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  fflush(stdout);
  fflush(stderr);

  // Ctrl+C and Ctrl+\ typed in the shell reach rivo too: it ignores them
  // while the shell runs, as system() does.
  struct sigaction ignore = {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    printf("rivo: type exit to return to the editor.\n");
    fflush(stdout);
    execl(shell, shell, (char *)nullptr);
    fprintf(stderr, "rivo: cannot start %s: %s\n", shell, strerror(errno));
    _exit(127);
  }
  int result = -1;
  if (pid > 0) {
    int status;
    pid_t r;
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    result = r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127 ? -1 : 1;
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return result;
}
