// The installer run as a program against temporary directories mapped as
// drives A: and C:.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Compared with the whole output when the argument is refused, but only with the start of it for
// --help, so help may print more after it.
const std::string title = "* 새김누리 ver1.2 설치 프로그램 *\n usage : install c: or install d: \n";
// Appears once the target directory exists. A full install prints this and then done; a copy that
// fails ends after this text, and a directory that cannot be made gives no_directory alone.
const std::string question = "\n소스 드라이브명은 ?(예, a: or b:)\n설치 중 입니다....\n\n";
const std::string done = "설치가 완료되었습니다.\n";
const std::string no_directory = "\a 디렉토리를 만들 수 없습니다.\n";

// Sorted because directory_iterator promises no order. Subdirectories and hidden files are listed
// too, so one copied by mistake breaks the comparison; a missing directory gives an empty list.
std::vector<std::string> names_in(const fs::path &dir) {
  std::vector<std::string> out;
  if (fs::is_directory(dir))
    for (const auto &e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

struct Result {
  // The exit code, or -1 if a signal ended the program. 100, 101 and 102 come from run()'s child
  // when it fails before the installer starts.
  int status;
  std::string out, err;
};

// A: holds the suite's files and a subdirectory; C: is a directory of its
// own, and the program starts in C:\WORK, which holds other files.
class Install : public ::testing::Test {
protected:
  TempDir tmp;
  // Must stay below tmp: members are initialised in declaration order, and top reads tmp.path.
  fs::path top = tmp.path, a, c;

  void SetUp() override {
    a = top / "a";
    c = top / "c";
    fs::create_directories(a / "sub");
    fs::create_directories(c / "work");
    write_file(a / "RIVO.EXE", std::string(100000, 'x'));
    // Lower case on purpose: the copy is expected as HAN16.FNT.
    write_file(a / "han16.fnt", "font");
    write_file(a / ".profile", "hidden");
    write_file(a / "sub" / "INNER.TXT", "inner");
    write_file(c / "work" / "NOTE.TXT", "note");
  }

  std::string program = INSTALL_PROGRAM;
  bool unprivileged = false;  // as root, the program runs as nobody, whom permissions bind

  // Standard input and both outputs are files, not pipes, so the parent can wait for the exit
  // first and read afterwards without the child blocking on a full pipe. The environment and
  // directory change in the child only.
  Result run(std::vector<std::string> args, const std::string &answer) {
    fs::path in = top / "stdin", out = top / "stdout", err = top / "stderr";
    write_file(in, answer);
    pid_t pid = fork();
    if (pid == 0) {
      setenv("RIVO_DRIVE_A", a.c_str(), 1);
      setenv("RIVO_DRIVE_C", c.c_str(), 1);
      // Keeps B: unmapped even if the caller's environment maps it; the failed copy test relies on
      // that.
      unsetenv("RIVO_DRIVE_B");
      if (chdir((c / "work").c_str()) != 0) _exit(100);
      dup2(open(in.c_str(), O_RDONLY), 0);
      dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      std::vector<char *> argv{const_cast<char *>("install")};
      for (std::string &s : args) argv.push_back(s.data());
      argv.push_back(nullptr);
      // The group goes first, since after setuid the process may no longer change it. Directory
      // and redirections are already set up by now, so the 0600 files need not be open to nobody.
      if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(102);
      execv(program.c_str(), argv.data());
      _exit(101);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  }
};

TEST_F(Install, ArgumentsThatDoNotBeginWithALetterShowTheUsage) {
  // The first element spells out its type so that the list's type can be deduced; the others
  // convert to it.
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"1"}, {"-c"}, {""}, {":c"}}) {
    Result r = run(args, "a:\n");
    EXPECT_EQ(r.status, 1) << args.size();
    EXPECT_EQ(r.out, title);
    EXPECT_FALSE(fs::exists(c / "rivo12"));
    EXPECT_FALSE(fs::exists(c / "RIVO12"));
  }
}

TEST_F(Install, HelpAndVersionExitWithZero) {
  Result version = run({"--version"}, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "install (rivo) " RIVO_VERSION "\n");
  Result help = run({"--help"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, title.size()), title);
  EXPECT_FALSE(fs::exists(c / "rivo12"));
}

TEST_F(Install, OnlyTheFirstLetterOfTheArgumentCounts) {
  for (const char *arg : {"c", "c:", "c:\\x", "C:", "cd"}) {
    Result r = run({arg, "ignored"}, "a:\n");
    EXPECT_EQ(r.status, 0) << arg;
    EXPECT_EQ(r.out, question + done) << arg;
    EXPECT_EQ(r.err, "") << arg;
    // The files of A:'s current directory, not its subdirectories or hidden files.
    EXPECT_EQ(names_in(c / "RIVO12"), (std::vector<std::string>{"HAN16.FNT", "RIVO.EXE"})) << arg;
    EXPECT_EQ(slurp(c / "RIVO12" / "RIVO.EXE"), slurp(a / "RIVO.EXE"));
    // A leftover RIVO12 would make the next round stop with 255.
    fs::remove_all(c / "RIVO12");
  }
}

TEST_F(Install, ASecondRunForTheSameDriveStopsAndCopiesNothing) {
  ASSERT_EQ(run({"c:"}, "a:\n").status, 0);
  // Added between the runs, so its absence from RIVO12 shows that the second run copied nothing.
  write_file(a / "LATER.TXT", "later");
  Result r = run({"c:"}, "a:\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, no_directory);
  EXPECT_FALSE(fs::exists(c / "RIVO12" / "LATER.TXT"));
  // A drive that is not mapped cannot hold the directory either.
  r = run({"q:"}, "a:\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, no_directory);
}

TEST_F(Install, TheSourceAnswerGivesOnlyADriveLetter) {
  struct Case {
    const char *answer;
    // In the sorted order names_in returns. For "a:\\sub" only the 'a' counts, so A:'s own two
    // files are wanted and not INNER.TXT; NOTE.TXT stands for C:\WORK, where run() starts the
    // program.
    std::vector<std::string> want;
  } cases[] = {
      {"a:\\sub\n", {"HAN16.FNT", "RIVO.EXE"}},
      {"abc\n", {"HAN16.FNT", "RIVO.EXE"}},
      {"A:", {"HAN16.FNT", "RIVO.EXE"}},
      // Empty, or not a letter: the current directory of the current drive.
      {"\n", {"NOTE.TXT"}},
      {"", {"NOTE.TXT"}},
      {"1:\n", {"NOTE.TXT"}},
  };
  for (const Case &k : cases) {
    Result r = run({"c:"}, k.answer);
    EXPECT_EQ(r.status, 0) << k.answer;
    EXPECT_EQ(r.out, question + done) << k.answer;
    EXPECT_EQ(names_in(c / "RIVO12"), k.want) << k.answer;
    fs::remove_all(c / "RIVO12");
  }
}

TEST_F(Install, AFailedCopyIsNamedAndEndsWithAFailure) {
  // A drive that is not mapped, and a directory with nothing to copy.
  for (const char *answer : {"b:\n", "a:\n"}) {
    if (answer[0] == 'a') {
      // Leaves A: mapped but with only a subdirectory in it. This comes after the b: round and
      // also clears the way for the two files added below.
      fs::remove_all(a);
      fs::create_directories(a / "sub");
    }
    Result r = run({"c:"}, answer);
    EXPECT_EQ(r.status, 2) << answer;
    EXPECT_EQ(r.out, question) << answer;
    EXPECT_NE(r.err, "") << answer;
    fs::remove_all(c / "RIVO12");
  }
  // A file that cannot be read: the others are still copied.
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc";
  write_file(a / "GOOD.TXT", "good");
  // Opens normally, but reading from offset 0 fails because nothing is mapped at that address.
  // Permission bits would not stop a copy run as root.
  fs::create_symlink("/proc/self/mem", a / "BROKEN.BIN");
  Result r = run({"c:"}, "a:\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, question);
  EXPECT_NE(r.err.find("BROKEN.BIN"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("GOOD.TXT"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(c / "RIVO12" / "GOOD.TXT"), "good");
}

TEST_F(Install, AnUnreadableSourceDirectoryIsNamed) {
  using fs::perms;
  // Nobody reaches the program and C: through the scratch directory.
  fs::permissions(top, perms::owner_all | perms::others_read | perms::others_exec);
  // Nobody has to create RIVO12 here.
  fs::permissions(c, perms::all);
  fs::copy_file(INSTALL_PROGRAM, top / "install");
  program = (top / "install").string();
  unprivileged = true;
  // Each mode sets owner and others alike: the owner bits bind when the tests run as an ordinary
  // user, the others bits when root has become nobody.
  const struct {
    const char *what;
    perms mode;
  } cases[] = {
      {"no permission", perms::none},
      {"names but not their entries", perms::owner_read | perms::others_read},
      {"entries but not their names", perms::owner_exec | perms::others_exec},
  };
  for (const auto &k : cases) {
    fs::permissions(a, k.mode);
    Result r = run({"c:"}, "a:\n");
    // Restored before the checks, so the owner can enter the directory again whatever they find.
    fs::permissions(a, perms::owner_all);
    EXPECT_EQ(r.status, 2) << k.what;
    EXPECT_EQ(r.out, question) << k.what;
    EXPECT_EQ(r.err, " A:\\ 디렉토리를 읽을 수 없습니다. (access denied)\n 설치를 마치지 못했습니다.\n")
        << k.what;
    fs::remove_all(c / "RIVO12");
  }
}

}  // namespace
