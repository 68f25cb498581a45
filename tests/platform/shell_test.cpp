// The DOS shell's command interpreter: which program runs, where, and what
// the editor is told.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform.h"
#include "shell.h"
#include "test_support.h"

namespace fs = std::filesystem;

struct Shell : ::testing::Test {
  TempDir tmp;
  std::string dir = tmp.path.string() + "/", mark, args;
  int saved_in = -1, saved_out = -1;

  void SetUp() override {
    fs::create_directories(dir + "bin");
    fs::create_directories(dir + "work");
    mark = dir + "shell.mark";
    args = dir + "terminal.args";
    // The shell notes where it ran; the terminal emulator notes how it was
    // called and runs what follows -e.
    script("sh", "pwd > " + mark);
    script("bin/term", "echo \"$@\" > " + args + "\n[ \"$1\" = -e ] && exec \"$2\"");
    setenv("SHELL", (dir + "sh").c_str(), 1);
    unsetenv("TERMINAL");
    setenv("PATH", (dir + "bin").c_str(), 1);
    platform_options.headless = 0;
    saved_in = dup(0);
    saved_out = dup(1);
  }
  void TearDown() override {
    close(saved_in);
    close(saved_out);
    platform_options.headless = 1;
    unsetenv("SHELL");
    unsetenv("TERMINAL");
    setenv("PATH", "/usr/bin:/bin", 1);
  }
  void script(const std::string &name, const std::string &body) {
    write_file(dir + name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(dir + name, fs::perms::owner_all);
  }
  // Runs the shell with standard input and output on a terminal of their
  // own, or on /dev/null as a desktop launcher leaves them; they are given
  // back before the test looks at anything.
  int run(int terminal, const char *where) {
    int master = -1, fd;
    if (terminal) {
      master = posix_openpt(O_RDWR | O_NOCTTY);
      EXPECT_GE(master, 0);
      grantpt(master);
      unlockpt(master);
      fd = open(ptsname(master), O_RDWR | O_NOCTTY);
    } else {
      fd = open("/dev/null", O_RDWR);
    }
    EXPECT_GE(fd, 0);
    fflush(stdout);
    dup2(fd, 0);
    dup2(fd, 1);
    close(fd);
    int result = shell_run(where);
    dup2(saved_in, 0);
    dup2(saved_out, 1);
    if (master >= 0) close(master);
    return result;
  }
  std::string ran_in() {
    std::ifstream in(mark);
    std::string where;
    std::getline(in, where);
    return where;
  }
  std::string terminal_args() {
    std::ifstream in(args);
    std::string a;
    std::getline(in, a);
    return a;
  }
};

TEST_F(Shell, RunsInTheTerminalRivoWasStartedFrom) {
  for (std::string shell : {dir + "sh", std::string("bin-sh")}) {  // a path, or a name on the PATH
    SCOPED_TRACE(shell);
    fs::remove(mark);
    fs::copy_file(dir + "sh", dir + "bin/bin-sh", fs::copy_options::overwrite_existing);
    setenv("SHELL", shell.c_str(), 1);
    EXPECT_EQ(run(1, (dir + "work").c_str()), SHELL_RAN);
    EXPECT_EQ(fs::path(ran_in()), fs::canonical(dir + "work"));
    EXPECT_FALSE(fs::exists(args));  // no emulator was asked
  }
}

TEST_F(Shell, WithoutATerminalRunsInTheTerminalEmulator) {
  const struct {
    const char *what;
    const char *terminal;  // $TERMINAL, or null for unset
    const char *link;      // the name bin/term is also found under
  } cases[] = {
      {"$TERMINAL by name", "term", nullptr},
      {"$TERMINAL as a path", "BIN/term", nullptr},
      {"x-terminal-emulator", nullptr, "x-terminal-emulator"},
      {"a $TERMINAL that is not there falls back", "no-such-term", "x-terminal-emulator"},
      {"an empty $TERMINAL counts as unset", "", "x-terminal-emulator"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(mark);
    fs::remove(args);
    fs::remove(dir + "bin/x-terminal-emulator");
    if (c.link) fs::create_symlink(dir + "bin/term", dir + "bin/" + c.link);
    if (c.terminal) {
      std::string t = c.terminal;
      if (t.rfind("BIN/", 0) == 0) t = dir + "bin/" + t.substr(4);
      setenv("TERMINAL", t.c_str(), 1);
    } else {
      unsetenv("TERMINAL");
    }
    EXPECT_EQ(run(0, (dir + "work").c_str()), SHELL_RAN);
    EXPECT_EQ(terminal_args(), "-e " + dir + "sh");
    EXPECT_EQ(fs::path(ran_in()), fs::canonical(dir + "work"));
  }
}

TEST_F(Shell, NothingRunsWhenItCannot) {
  const struct {
    const char *what;
    int headless, terminal;
    const char *shell;
    int want;
  } cases[] = {
      {"headless, even on a terminal", 1, 1, "sh", SHELL_FAILED},
      {"headless without a terminal", 1, 0, "sh", SHELL_FAILED},
      {"no terminal and no emulator", 0, 0, "sh", SHELL_NO_TERMINAL},
      {"a shell that is not there", 0, 1, "no-such-shell", SHELL_FAILED},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(mark);
    setenv("SHELL", (dir + c.shell).c_str(), 1);
    platform_options.headless = c.headless;
    EXPECT_EQ(run(c.terminal, nullptr), c.want);
    EXPECT_FALSE(fs::exists(mark));
  }
}
