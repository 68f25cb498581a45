#include "shell.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform.h"

// The program `name` as exec would find it: a path as given, else the
// first executable of that name on the PATH; "" when there is none.
static std::string find_program(const char *name) {
  if (!name || !*name) return "";
  auto runnable = [](const std::string &p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
  };
  if (strchr(name, '/')) return runnable(name) ? name : "";
  const char *path = getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string d = dirs.substr(start, end - start);
    std::string p = (d.empty() ? "." : d) + "/" + name;
    if (runnable(p)) return p;
    start = end + 1;
  }
  return "";
}

static std::string terminal_emulator() {
  std::string t = find_program(getenv("TERMINAL"));
  return t.empty() ? find_program("x-terminal-emulator") : t;
}

int shell_run(const char *dir) {
  if (platform_options.headless) return SHELL_FAILED;
  const char *shell = getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  int in_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  std::string terminal = in_terminal ? "" : terminal_emulator();
  if (!in_terminal && terminal.empty()) return SHELL_NO_TERMINAL;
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
    if (dir && chdir(dir) != 0) fprintf(stderr, "rivo: cannot enter %s: %s\n", dir, strerror(errno));
    if (in_terminal) {
      printf("rivo: type exit to return to the editor.\n");
      fflush(stdout);
      execlp(shell, shell, (char *)nullptr);  // a bare name is looked for on the PATH
    } else {
      execl(terminal.c_str(), terminal.c_str(), "-e", shell, (char *)nullptr);
    }
    fprintf(stderr, "rivo: cannot start %s: %s\n", in_terminal ? shell : terminal.c_str(), strerror(errno));
    _exit(127);
  }
  int result = SHELL_FAILED;
  if (pid > 0) {
    int status;
    pid_t r;
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    result = r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127 ? SHELL_FAILED : SHELL_RAN;
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return result;
}
