#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafile.h"
#include "test_support.h"

static std::string first_line(FILE *f) {
  char buf[64] = {};
  if (f && fgets(buf, sizeof buf, f)) {
    fclose(f);
    return buf;
  }
  if (f) fclose(f);
  return "";
}

// Current directory first (any case), then the data directory, then the copy built in.
TEST(DataFiles, SearchOrder) {
  TempDir cwd, data_dir;
  std::string data = data_dir.path.string();
  InDirectory in(cwd.path);
  setenv("RIVO_DATADIR", data.c_str(), 1);

  FILE *builtin = datafile_open("head.img");
  ASSERT_NE(builtin, nullptr);
  EXPECT_STREQ(datafile_origin(), "built-in copy");
  fseek(builtin, 0, SEEK_END);
  EXPECT_EQ(ftell(builtin), 288);
  fclose(builtin);

  write_file(data_dir / "head.img", "installed");
  EXPECT_EQ(first_line(datafile_open("head.img")), "installed");
  EXPECT_EQ(datafile_origin(), data);

  write_file(cwd / "HEAD.IMG", "here");
  EXPECT_EQ(first_line(datafile_open("head.img")), "here");
  EXPECT_STREQ(datafile_origin(), "current directory");

  EXPECT_EQ(datafile_open("nothing.fnt"), nullptr);
  EXPECT_STREQ(datafile_origin(), "");

  unsetenv("RIVO_DATADIR");
}

// A file found under the name that is no regular file is refused, never read
// (a FIFO would block the open forever), and the search stops at it: the
// caller names it instead of silently using another copy.
TEST(DataFiles, OnlyRegularFilesAreTaken) {
  TempDir cwd;
  InDirectory in(cwd.path);
  const struct {
    const char *what;
    int (*make)(const char *path);
    const char *error;
  } cases[] = {
      {"a FIFO", [](const char *p) { return mkfifo(p, 0600); }, "not a regular file (a FIFO)"},
      {"a directory", [](const char *p) { return mkdir(p, 0700); }, "not a regular file (a directory)"},
      {"a link to /dev/null", [](const char *p) { return symlink("/dev/null", p); },
       "not a regular file (a device)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.make("head.img"), 0);
    alarm(10);  // a blocking open fails the test instead of hanging it
    FILE *f = datafile_open("head.img");
    alarm(0);
    EXPECT_EQ(f, nullptr);
    if (f) fclose(f);
    EXPECT_STREQ(datafile_error(), c.error);
    EXPECT_STREQ(datafile_path(), "./head.img");
    remove("head.img");
  }
  FILE *f = datafile_open("head.img");  // gone again: the built-in copy
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_STREQ(datafile_error(), "");
}
