// The DOS drive layer against temporary directories mapped as drives.
#include "dos.h"

#include <gtest/gtest.h>

#include "hostfile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A: and D: are fresh directories; C: stays the host root unless a test maps it.
class Dos : public ::testing::Test {
protected:
  TempDir tmp;
  // Initialised from tmp, so it must stay declared after it: members are built in declaration
  // order.
  fs::path top = tmp.path, a, d, start;

  // Sets the drive variables first and calls dos_init last, because the mappings are taken from
  // the environment at that call. A test that changes a variable or the start directory has to
  // call dos_init again.
  void SetUp() override {
    a = top / "a";
    d = top / "d";
    fs::create_directories(a);
    fs::create_directories(d);
    start = fs::current_path();
    setenv("RIVO_DRIVE_A", a.c_str(), 1);
    setenv("RIVO_DRIVE_D", d.c_str(), 1);
    unsetenv("RIVO_DRIVE_C");
    // Cleared here so that a value from the caller's environment, or one set by an earlier test,
    // cannot map B:, which one test needs unmapped.
    unsetenv("RIVO_DRIVE_B");
    dos_init();
  }
  // Leaves the temporary tree before tmp is destroyed, so the process is not left standing inside
  // it.
  void TearDown() override {
    fs::current_path(start);
    unsetenv("RIVO_DRIVE_A");
    unsetenv("RIVO_DRIVE_D");
    unsetenv("RIVO_DRIVE_C");
  }

  // The host's path as C: sees it, e.g. TMP\RIVO-TEST-AB12CD.
  std::string c_text(const fs::path &p) {
    std::string s;
    // relative_path drops the leading slash, so /tmp/x/Work gives TMP\X\WORK, the form dos_get_dir
    // uses, without drive or first backslash.
    for (const auto &part : p.relative_path()) {
      if (!s.empty()) s += '\\';
      // The cast matters for names with non-ASCII bytes: toupper is undefined for a negative char.
      for (char ch : part.string()) s += char(toupper((unsigned char)ch));
    }
    return s;
  }

  // Folds the result and the error code into one string, so a table can compare either with a
  // single check; a failure reads "error " and the number in dos_error.
  std::string full(const char *path) {
    char buf[PATH_MAX];
    return dos_fullpath(path, buf, sizeof buf) == 0 ? buf : "error " + std::to_string(dos_error);
  }

  // Collects a whole search as NAME:attributes in the order the search gives it. Nothing is sorted
  // here, so the expected lists also pin the order. A failed dos_findfirst yields an empty list,
  // whether the directory is missing or nothing matches.
  std::vector<std::string> find(const char *pattern, int attrib) {
    std::vector<std::string> out;
    DosFind f;
    for (int r = dos_findfirst(pattern, attrib, &f); r == 0; r = dos_findnext(&f)) {
      char attr[8];
      // Two hex digits after a colon: a read-only file with the archive bit, 0x21, becomes ":21".
      snprintf(attr, sizeof attr, ":%02X", f.attrib);
      out.push_back(f.name + std::string(attr));
    }
    return out;
  }
};

TEST_F(Dos, DriveCStartsAtTheHostRootInTheStartDirectory) {
  fs::create_directories(top / "Work" / "main");
  // The directory must be entered before dos_init, which takes the starting directory of C: from
  // it.
  fs::current_path(top / "Work" / "main");
  dos_init();
  char buf[PATH_MAX];
  // Drives count from zero: A: is 0, B: is 1, C: is 2.
  EXPECT_EQ(dos_get_drive(), 2);
  ASSERT_EQ(dos_get_dir(2, buf, sizeof buf), 0);
  EXPECT_EQ(buf, c_text(top / "Work" / "main"));
  // A bare name goes to the current drive and that drive's directory, and a name that does not
  // exist yet comes out in upper case.
  EXPECT_EQ(full("x.uc2"), "C:\\" + c_text(top / "Work" / "main") + "\\X.UC2");
  ASSERT_EQ(dos_host_path("C:\\", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "/");
  // A start directory of non-ASCII names still leads back to itself.
  fs::create_directories(top / "\xed\x95\x9c");
  fs::current_path(top / "\xed\x95\x9c");
  dos_init();
  ASSERT_EQ(dos_get_dir(2, buf, sizeof buf), 0);
  // A round trip: the directory text that dos_get_dir gave is typed back as part of a path and
  // must lead to the same host directory, whatever form its name took. The file is new, hence
  // X.UC2.
  std::string typed = std::string("C:\\") + buf + "\\x.uc2";
  ASSERT_EQ(dos_host_path(typed.c_str(), buf, sizeof buf), 0);
  EXPECT_EQ(buf, (top / "\xed\x95\x9c" / "X.UC2").string());
  // A drive other than C: starts at its root.
  ASSERT_EQ(dos_get_dir(0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  // Too small a buffer is refused, not overrun.
  EXPECT_EQ(dos_get_dir(2, buf, 3), -1);
  EXPECT_EQ(dos_error, DOS_ERANGE);
}

TEST_F(Dos, DriveCCanBeRemapped) {
  fs::create_directories(top / "c" / "Sub");
  setenv("RIVO_DRIVE_C", (top / "c").c_str(), 1);
  // Below the mapped root, just the part after the root is the DOS directory: top/c/Sub with C: at
  // top/c gives SUB.
  fs::current_path(top / "c" / "Sub");
  dos_init();
  char buf[64];
  ASSERT_EQ(dos_get_dir(2, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "SUB");
  // Started outside the mapped directory: the root.
  fs::current_path(top);
  dos_init();
  ASSERT_EQ(dos_get_dir(2, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST_F(Dos, UnmappedOrMissingDrivesAreNotReady) {
  DosStat st;
  EXPECT_EQ(dos_drive_mapped(1), 0);
  EXPECT_EQ(dos_set_drive(1), -1);
  EXPECT_EQ(dos_error, DOS_EDRIVE);
  // The refused change leaves the current drive as it was.
  EXPECT_EQ(dos_get_drive(), 2);
  EXPECT_EQ(dos_stat("b:\\", &st), -1);
  EXPECT_EQ(dos_error, DOS_EDRIVE);
  // This directory is never created. The drive then counts as mapped, yet using it fails with
  // DOS_EDRIVE rather than with a path error, just as for an unmapped drive.
  setenv("RIVO_DRIVE_B", (top / "gone").c_str(), 1);
  dos_init();
  EXPECT_EQ(dos_drive_mapped(1), 1);
  EXPECT_EQ(dos_mkdir("B:\\X"), -1);
  EXPECT_EQ(dos_error, DOS_EDRIVE);
  EXPECT_EQ(dos_fopen("B:X", "wb"), nullptr);
  EXPECT_EQ(dos_error, DOS_EDRIVE);
}

TEST_F(Dos, PathsResolveByNameAndStayOnTheirDrive) {
  fs::create_directories(a / "Docs" / "old");
  write_file(a / "Docs" / "Letter.uc2");
  // Gives A: a directory of its own, which the paths below without a backslash after the colon
  // start from: A:OLD\X.UC2 becomes A:\DOCS\OLD\X.UC2.
  ASSERT_EQ(dos_chdir("A:\\docs"), 0);
  struct Case {
    const char *path, *want;
  } cases[] = {
      {"a:letter.uc2", "A:\\DOCS\\LETTER.UC2"},
      {"A:OLD\\X.UC2", "A:\\DOCS\\OLD\\X.UC2"},
      {"A:/docs/old/./x", "A:\\DOCS\\OLD\\X"},
      {"A:..\\X.UC2", "A:\\X.UC2"},
      {"A:\\..\\..\\..\\X.UC2", "A:\\X.UC2"},
      {"A:OLD\\..\\..\\..\\DOCS\\LETTER.", "A:\\DOCS\\LETTER"},
      {"A:\\\\Docs\\\\", "A:\\DOCS"},
      {"A:.", "A:\\DOCS"},
      {"A:\\", "A:\\"},
  };
  // A step up at the root stays at the root. A:OLD\..\..\..\DOCS\LETTER. goes from DOCS\OLD to
  // DOCS, to the root, stays there, then enters DOCS; the final dot is dropped. The last name need
  // not exist.
  for (const Case &c : cases) EXPECT_EQ(full(c.path), c.want) << c.path;
  struct Bad {
    const char *path;
    int error;
  } bad[] = {
      {"A:NOPE\\X", DOS_ENOPATH}, {"A:LETTER.UC2\\X", DOS_ENOPATH}, {"A:*.UC2", DOS_EINVAL},
      {"A:A?C", DOS_EINVAL},      {"A:\\...\\X", DOS_EINVAL},       {"A:X|Y", DOS_EINVAL},
      {"A:X\x01Y", DOS_EINVAL},
  };
  // A missing directory, or a file used as one, gives DOS_ENOPATH; wildcards, a component of three
  // dots, a bar and a control character give DOS_EINVAL.
  for (const Bad &b : bad) {
    EXPECT_EQ(full(b.path), "error " + std::to_string(b.error)) << b.path;
  }
  // The host's own spelling is used for what exists, upper case for what is new.
  char host[PATH_MAX];
  ASSERT_EQ(dos_host_path("A:\\DOCS\\OLD\\..\\LETTER.UC2", host, sizeof host), 0);
  EXPECT_EQ(host, (a / "Docs" / "Letter.uc2").string());
  ASSERT_EQ(dos_host_path("a:new.uc2", host, sizeof host), 0);
  EXPECT_EQ(host, (a / "Docs" / "NEW.UC2").string());
}

TEST_F(Dos, SearchListsWhatDosWouldSee) {
  fs::create_directories(a / "sub" / "deeper");
  write_file(a / "sub" / "Readme.txt", "12345");
  write_file(a / "sub" / "LONGFILENAME.TXT");
  write_file(a / "sub" / ".hidden");
  write_file(a / "sub" / "ro.dat");
  // Without the owner's write bit the file shows as read-only, 0x21 instead of 0x20.
  fs::permissions(a / "sub" / "ro.dat", fs::perms::owner_read | fs::perms::group_read);
  write_file(a / "sub" / "\xed\x95\x9c.txt");
  write_file(a / "sub" / "a b.txt");
  write_file(a / "sub" / "noext");
  write_file(a / "sub" / "x.uc2");
  write_file(a / "sub" / "Y.UC2");
  write_file(a / "sub" / "trail.");
  write_file(a / "top.uc2");
  // Neither a regular file nor a directory, so no list below holds it. The long name, the
  // non-ASCII one, the one with a space and the one ending in a dot are absent too.
  mkfifo((a / "sub" / "pipe").c_str(), 0600);
  using V = std::vector<std::string>;
  struct Case {
    const char *pattern;
    int attrib;
    V want;
  } cases[] = {
      {"A:\\SUB\\*.*",
       0x10,
       {".:10", "..:10", "DEEPER:10", "NOEXT:20", "README.TXT:20", "RO.DAT:21", "X.UC2:20", "Y.UC2:20"}},
      {"A:\\SUB\\*.*", 0x00, {"NOEXT:20", "README.TXT:20", "RO.DAT:21", "X.UC2:20", "Y.UC2:20"}},
      {"a:/sub/*.*",
       0x12,
       {".:10", "..:10", ".HIDDEN:22", "DEEPER:10", "NOEXT:20", "README.TXT:20", "RO.DAT:21", "X.UC2:20",
        "Y.UC2:20"}},
      {"A:\\SUB\\*.UC2", 0x10, {"X.UC2:20", "Y.UC2:20"}},
      {"A:\\SUB\\*", 0x10, {".:10", "..:10", "DEEPER:10", "NOEXT:20"}},
      {"A:\\SUB\\?.UC?", 0x10, {"X.UC2:20", "Y.UC2:20"}},
      {"A:\\SUB\\READ*.T*", 0x10, {"README.TXT:20"}},
      {"A:\\SUB\\readme.txt", 0x10, {"README.TXT:20"}},
      {"A:\\*.*", 0x10, {"SUB:10", "TOP.UC2:20"}},
      {"A:\\SUB\\*.BAK", 0x10, {}},
      {"A:\\NOPE\\*.*", 0x10, {}},
  };
  // The search attribute adds kinds to the plain files: 0x10 admits directories, 0x02 hidden
  // names. Read-only files need no bit, so RO.DAT shows even with 0x00. The root has no "." or
  // ".." entries, and a pattern without a dot matches names without an extension.
  for (const Case &c : cases) EXPECT_EQ(find(c.pattern, c.attrib), c.want) << c.pattern;

  DosFind f;
  ASSERT_EQ(dos_findfirst("A:\\SUB\\README.TXT", 0, &f), 0);
  EXPECT_EQ(f.size, 5);
  // The single match is used up, so the next step reports DOS_ENOFILE, while a missing directory
  // below gives DOS_ENOPATH. The lists above cannot tell these two apart.
  EXPECT_EQ(dos_findnext(&f), -1);
  EXPECT_EQ(dos_error, DOS_ENOFILE);
  EXPECT_EQ(dos_findfirst("A:\\NOPE\\*.*", 0x10, &f), -1);
  EXPECT_EQ(dos_error, DOS_ENOPATH);
  // A search left early is ended by hand.
  ASSERT_EQ(dos_findfirst("A:\\SUB\\*.*", 0x10, &f), 0);
  dos_findclose(&f);
  // Closing a search that is already closed must do no harm.
  dos_findclose(&f);
}

TEST_F(Dos, NamesDifferingOnlyInCaseShowAsTheOneThatOpens) {
  // Two pairs that differ in case alone, which needs a case-sensitive host file system. DUP.TXT
  // wins as the exact upper-case spelling; in the other pair neither is, and Mix.txt is the one
  // expected.
  write_file(a / "dup.txt", "lower");
  write_file(a / "DUP.TXT", "upper");
  write_file(a / "Mix.txt", "mixed");
  write_file(a / "mIX.txt", "other");
  EXPECT_EQ(find("A:\\*.*", 0), (std::vector<std::string>{"DUP.TXT:20", "MIX.TXT:20"}));
  // Opening must pick the same file that the listing stands for, so the content is compared and
  // not just the name.
  for (auto [path, want] : {std::pair{"A:dup.txt", "upper"}, {"A:MIX.TXT", "mixed"}}) {
    FILE *f = dos_fopen(path, "rb");
    ASSERT_NE(f, nullptr) << path;
    char buf[8] = {};
    // Each content is five letters long, and reading at most seven into the zeroed eight bytes
    // leaves a terminator for the string comparison.
    EXPECT_EQ(fread(buf, 1, 7, f), 5u);
    fclose(f);
    EXPECT_STREQ(buf, want);
  }
}

TEST_F(Dos, MatchFollowsTheEightThreeFields) {
  struct Case {
    const char *pattern, *name;
    int want;
  } cases[] = {
      {"*.*", "README.TXT", 1}, {"*.*", "NOEXT", 1},
      {"*.*", ".", 1},          {"*.*", "..", 1},
      {"*.UC2", "A.UC2", 1},    {"*.uc2", "a.UC2", 1},
      {"*.UC2", "A.UC", 0},     {"*.UC2", ".", 0},
      {"*", "NOEXT", 1},        {"*", "A.TXT", 0},
      {"A*B.*", "AXYZ.C", 1},   {"?.*", "AB.C", 0},
      {"???.*", "AB.C", 1},     {"LONGFILENAME.TXT", "LONGFILE.TXT", 1},
      {"*.T*", "X.T", 1},       {"", "X", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(dos_match(c.pattern, c.name), c.want) << c.pattern << " " << c.name;
}

TEST_F(Dos, DirectoriesAreMadeChangedAndRemoved) {
  char buf[64];
  ASSERT_EQ(dos_mkdir("a:\\doc"), 0);
  EXPECT_TRUE(fs::is_directory(a / "DOC"));
  EXPECT_EQ(dos_mkdir("A:\\Doc"), -1);
  EXPECT_EQ(dos_error, DOS_EEXIST);
  EXPECT_EQ(dos_mkdir("A:\\NOPE\\X"), -1);
  EXPECT_EQ(dos_error, DOS_ENOPATH);
  EXPECT_EQ(dos_mkdir("A:\\"), -1);

  ASSERT_EQ(dos_chdir("A:DOC"), 0);
  EXPECT_EQ(dos_get_drive(), 2);  // the drive's directory, not the current drive
  ASSERT_EQ(dos_get_dir(0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "DOC");
  // Relative to the directory of A:, although C: is still the current drive.
  ASSERT_EQ(dos_mkdir("A:SUB"), 0);
  EXPECT_TRUE(fs::is_directory(a / "DOC" / "SUB"));
  // From here on, names without a drive letter refer to A:.
  ASSERT_EQ(dos_set_drive(0), 0);
  ASSERT_EQ(dos_chdir("sub"), 0);
  ASSERT_EQ(dos_get_dir(0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "DOC\\SUB");
  // One step more than the depth of DOC\SUB; the surplus is ignored and the change succeeds.
  ASSERT_EQ(dos_chdir("..\\..\\.."), 0);
  ASSERT_EQ(dos_get_dir(0, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");

  write_file(a / "file");
  EXPECT_EQ(dos_chdir("FILE"), -1);
  EXPECT_EQ(dos_error, DOS_ENOPATH);
  EXPECT_EQ(dos_chdir("NOPE"), -1);
  EXPECT_EQ(dos_error, DOS_ENOPATH);

  ASSERT_EQ(dos_chdir("DOC\\SUB"), 0);
  EXPECT_EQ(dos_rmdir("A:\\DOC\\SUB"), -1);  // the current directory of A:
  EXPECT_EQ(dos_error, DOS_EACCES);
  // Moves A: out of DOC\SUB, as a drive's current directory cannot be removed. DOC is then refused
  // because it still holds SUB, so SUB has to go first.
  ASSERT_EQ(dos_chdir("\\"), 0);
  EXPECT_EQ(dos_rmdir("A:\\DOC"), -1);  // not empty
  EXPECT_EQ(dos_rmdir("A:\\DOC\\SUB"), 0);
  EXPECT_EQ(dos_rmdir("A:\\FILE"), -1);
  EXPECT_FALSE(fs::exists(a / "DOC" / "SUB"));
}

TEST_F(Dos, RenameAndDeleteKeepWhatTheyMustNotTouch) {
  write_file(a / "letter.uc2", "new");
  write_file(a / "LETTER.BAK", "old");
  write_file(a / "ro.txt", "keep");
  // On the host, deleting depends on the directory's permissions and not the file's, so the
  // refusal expected below must come from the DOS layer itself.
  fs::permissions(a / "ro.txt", fs::perms::owner_read);
  fs::create_directories(a / "dir");
  write_file(d / "x");

  // A host rename would silently replace the target; here an existing target is an error and its
  // content stays.
  EXPECT_EQ(dos_rename("A:\\LETTER.UC2", "A:\\LETTER.BAK"), -1);
  EXPECT_EQ(dos_error, DOS_EEXIST);
  EXPECT_EQ(slurp(a / "LETTER.BAK"), "old");
  ASSERT_EQ(dos_delete("A:\\letter.bak"), 0);
  ASSERT_EQ(dos_rename("A:\\LETTER.UC2", "A:\\LETTER.BAK"), 0);
  EXPECT_EQ(slurp(a / "LETTER.BAK"), "new");
  EXPECT_FALSE(fs::exists(a / "letter.uc2"));
  EXPECT_EQ(dos_rename("A:\\LETTER.BAK", "A:\\DIR\\MOVED.UC2"), 0);
  EXPECT_TRUE(fs::exists(a / "dir" / "MOVED.UC2"));
  // Both drives lie in one temporary directory, where a host rename would work, so the refusal
  // comes from the drive letters differing.
  EXPECT_EQ(dos_rename("D:\\X", "A:\\X"), -1);
  EXPECT_EQ(dos_error, DOS_EDEVICE);
  EXPECT_EQ(dos_rename("A:\\NOPE", "A:\\X"), -1);
  EXPECT_EQ(dos_error, DOS_ENOFILE);

  struct Bad {
    const char *path;
    int error;
  } bad[] = {
      {"A:\\RO.TXT", DOS_EACCES},
      {"A:\\DIR", DOS_EACCES},
      {"A:\\NOPE", DOS_ENOFILE},
      {"A:\\*.*", DOS_EINVAL},
  };
  for (const Bad &b : bad) {
    EXPECT_EQ(dos_delete(b.path), -1) << b.path;
    EXPECT_EQ(dos_error, b.error) << b.path;
  }
  EXPECT_EQ(slurp(a / "ro.txt"), "keep");
}

TEST_F(Dos, StatTellsFilesFromDirectories) {
  write_file(a / "five", "12345");
  write_file(a / "ro", "1");
  fs::permissions(a / "ro", fs::perms::owner_read);
  fs::create_directories(a / "dir");
  struct Case {
    const char *path;
    int attrib;
    long size;
  } cases[] = {
      {"A:\\FIVE", 0x20, 5}, {"A:\\RO", 0x21, 1}, {"A:\\DIR", 0x10, 0},     {"A:\\DIR\\", 0x10, 0},
      {"A:\\", 0x10, 0},     {"A:", 0x10, 0},     {"A:\\DIR\\..", 0x10, 0},
  };
  // A directory has size 0 whatever the host reports for it. "A:" means the current directory of
  // A:, here the root, and "A:\DIR\.." leads to the root as well.
  for (const Case &c : cases) {
    DosStat st{};
    ASSERT_EQ(dos_stat(c.path, &st), 0) << c.path;
    EXPECT_EQ(st.attrib, c.attrib) << c.path;
    EXPECT_EQ(st.size, c.size) << c.path;
  }
  DosStat st;
  // A trailing backslash demands a directory, so an existing file is refused.
  EXPECT_EQ(dos_stat("A:\\FIVE\\", &st), -1);
  EXPECT_EQ(dos_stat("A:\\NONE", &st), -1);
  EXPECT_EQ(dos_error, DOS_ENOFILE);
}

TEST_F(Dos, OpenRefusesWhatDosRefuses) {
  fs::create_directories(a / "dir");
  write_file(a / "ro", "keep");
  fs::permissions(a / "ro", fs::perms::owner_read);
  struct Bad {
    const char *path, *mode;
    int error;
  } bad[] = {
      {"A:\\DIR", "r", DOS_EACCES},    {"A:\\DIR", "wb", DOS_EACCES},      {"A:\\RO", "wb", DOS_EACCES},
      {"A:\\RO", "r+b", DOS_EACCES},   {"A:\\RO", "ab", DOS_EACCES},       {"A:\\*.UC2", "wb", DOS_EINVAL},
      {"A:\\NONE", "rb", DOS_ENOFILE}, {"A:\\NOPE\\X", "wb", DOS_ENOPATH}, {"A:\\X", "q", DOS_EINVAL},
      {"A:\\X", "", DOS_EINVAL},
  };
  for (const Bad &b : bad) {
    EXPECT_EQ(dos_fopen(b.path, b.mode), nullptr) << b.path << " " << b.mode;
    EXPECT_EQ(dos_error, b.error) << b.path << " " << b.mode;
  }
  // Opening with "wb" would have emptied the file at once, so the kept content shows the refusal
  // came before any host open for writing.
  EXPECT_EQ(slurp(a / "ro"), "keep");
  // A star is legal in a host file name, so a pattern passed straight through would have created
  // this file.
  EXPECT_FALSE(fs::exists(a / "*.UC2"));

  // A name without extension ends in a lone dot, which DOS drops.
  FILE *f = dos_fopen("a:\\dir\\letter.", "wt");
  ASSERT_NE(f, nullptr);
  fputs("x", f);
  fclose(f);
  EXPECT_EQ(slurp(a / "dir" / "LETTER"), "x");
  f = dos_fopen("A:\\DIR\\LETTER", "rb");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

// Host paths as DOS paths: on the drive that holds them most closely, and
// only when the DOS path leads back to the same file.
TEST_F(Dos, HostPathsGetTheirDosNames) {
  fs::create_directories(d / "Sub");
  write_file(d / "Sub" / "Letter.uc2");
  write_file(d / "twin");
  write_file(d / "TWIN");
  fs::create_symlink(d / "Sub", top / "link");
  // Relative host paths in the table start from here. It is entered before dos_init, like any
  // other start directory.
  InDirectory in(d);
  dos_init();
  const struct {
    std::string host, dos;
  } cases[] = {
      {(d / "Sub" / "Letter.uc2").string(), "D:\\SUB\\LETTER.UC2"},
      {"Sub/Letter.uc2", "D:\\SUB\\LETTER.UC2"},
      {"Sub/new.uc2", "D:\\SUB\\NEW.UC2"},
      {"Sub/../Sub/./Letter.uc2", "D:\\SUB\\LETTER.UC2"},
      {(top / "link" / "Letter.uc2").string(), "D:\\SUB\\LETTER.UC2"},
      {"/", "C:\\"},
      {"TWIN", "D:\\TWIN"},
      {"twin", "error"},  // D:\TWIN opens the other one
      {"Sub/a+b", "error"},
      {"none/x", "error"},
  };
  // Files under D: are also reachable through C:, which is the host root, and the closer drive
  // wins; "/" lies on C: alone. A link is followed to the place it names. A name with "+" has no
  // DOS form, and a new name needs an existing parent.
  for (const auto &c : cases) {
    char buf[PATH_MAX];
    std::string got = dos_from_host(c.host.c_str(), buf, sizeof buf) == 0 ? buf : "error";
    EXPECT_EQ(got, c.dos) << c.host;
  }
}

// Every host path is reached: names without a DOS form by their aliases,
// a new one bound to its own spelling, so that making it makes that name.
TEST_F(Dos, EveryHostPathIsReached) {
  fs::create_directories(d / "my docs");
  write_file(d / "my docs" / "My Long Letter.uc2", "long");
  write_file(d / "twin", "lower");
  write_file(d / "TWIN", "upper");
  InDirectory in(d);
  dos_init();
  const struct {
    std::string host, dos;
  } cases[] = {
      {"my docs/My Long Letter.uc2", "D:\\MY DOCS\\MYLONG~1.UC2"},
      {"my docs/my letter.uc2", "D:\\MY DOCS\\MYLETT~1.UC2"},
      {"my docs/notes.uc2", "D:\\MY DOCS\\NOTES.UC2"},
      {"twin", "D:\\TWIN~1"},
      {"TWIN", "D:\\TWIN"},
      {"a+b", "D:\\AB~1"},
  };
  // An alias drops the spaces, keeps six letters and adds a number: "My Long Letter.uc2" gives
  // MYLONG~1.UC2. A new file gets one as well, before it exists. TWIN keeps its name as the exact
  // upper-case spelling, which leaves TWIN~1 for twin.
  for (const auto &c : cases) {
    char buf[PATH_MAX];
    EXPECT_EQ(dos_reach_host(c.host.c_str(), buf, sizeof buf) == 0 ? buf : "error", c.dos) << c.host;
  }
  // These saves rely on the names bound by dos_reach_host above. Without the binding, NOTES.UC2
  // would be created in upper case.
  for (const char *made : {"D:\\MY DOCS\\MYLETT~1.UC2", "D:\\MY DOCS\\NOTES.UC2"})
    ASSERT_EQ(dos_save_file(made, "x", 1, nullptr), 0) << made;
  EXPECT_EQ(slurp(d / "my docs" / "my letter.uc2"), "x");
  EXPECT_EQ(slurp(d / "my docs" / "notes.uc2"), "x");
  FILE *f = dos_fopen("D:\\TWIN~1", "rb");
  ASSERT_NE(f, nullptr);
  char text[8] = {};
  EXPECT_EQ(fread(text, 1, 7, f), 5u);
  fclose(f);
  EXPECT_STREQ(text, "lower");
  DosFind found;
  std::vector<std::string> listed;
  // With DOS_ALIASES the search also returns files that lack a plain DOS name, and the host field
  // holds the real spelling.
  for (int r = dos_findfirst("D:\\MY DOCS\\*.*", DOS_ALIASES, &found); r == 0; r = dos_findnext(&found))
    listed.push_back(std::string(found.name) + "=" + found.host);
  EXPECT_EQ(listed, (std::vector<std::string>{"MYLETT~1.UC2=my letter.uc2", "MYLONG~1.UC2=My Long Letter.uc2",
                                              "NOTES.UC2=notes.uc2"}));
  char bak[PATH_MAX];
  // The extension is replaced in the DOS text, so the backup of an alias keeps the alias as its
  // base name.
  ASSERT_EQ(dos_backup_path("D:\\MY DOCS\\MYLONG~1.UC2", bak, sizeof bak), 0);
  EXPECT_STREQ(bak, "D:\\MY DOCS\\MYLONG~1.BAK");
}

// A file replaced whole: a link stays a link, the permission bits stay, and
// a failing step leaves the old file and no temporary one.
TEST_F(Dos, FilesAreReplacedWholeOrNotAtAll) {
  fs::create_directories(a / "real");
  write_file(a / "real" / "t", "old");
  // A mode that a newly created file would hardly get by default, so finding it afterwards shows
  // it was carried over.
  chmod((a / "real" / "t").c_str(), 0604);
  fs::create_symlink(a / "real" / "t", a / "LINK");
  ASSERT_EQ(dos_save_file("A:\\LINK", "new", 3, nullptr), 0);
  EXPECT_TRUE(fs::is_symlink(a / "LINK"));
  EXPECT_EQ(slurp(a / "real" / "t"), "new");
  struct stat st;
  ASSERT_EQ(stat((a / "real" / "t").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);

  for (int fault :
       {HOST_FAULT_CREATE, HOST_FAULT_WRITE, HOST_FAULT_SYNC, HOST_FAULT_CLOSE, HOST_FAULT_RENAME}) {
    // Makes one kind of step fail at its first use. The directory must then hold just the old
    // file, which shows that the temporary one was removed.
    host_fault = fault;
    host_fault_after = 1;
    EXPECT_EQ(dos_save_file("A:\\LINK", "other", 5, nullptr), -1) << fault;
    EXPECT_EQ(slurp(a / "real" / "t"), "new") << fault;
    EXPECT_EQ(std::distance(fs::directory_iterator(a / "real"), {}), 1) << fault;
  }
  // The fault is global state and would otherwise break later saves.
  host_fault = HOST_FAULT_NONE;

  // A program ended in the middle of a replacement leaves no temporary file.
  HostReplace cut;
  ASSERT_EQ(host_replace_open((a / "real" / "t").c_str(), &cut), 0);
  // The temporary file is made beside the target, hence two entries until it is removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(a / "real"), {}), 2);
  host_replace_remove_pending();
  EXPECT_EQ(std::distance(fs::directory_iterator(a / "real"), {}), 1);
  // Still ends the replacement after its temporary file is gone, and must leave the target alone.
  host_replace_abort(&cut);
  EXPECT_EQ(slurp(a / "real" / "t"), "new");

  // Something other than a regular file is written directly, and its
  // failure is seen.
  HostReplace r;
  ASSERT_EQ(host_replace_open("/dev/full", &r), 0);
  // On Linux, writing to /dev/full fails with ENOSPC. The character sits in the stdio buffer at
  // first, so the failure appears when the commit flushes it.
  fputs("x", r.file);
  EXPECT_EQ(host_replace_commit(&r), -1);
  EXPECT_EQ(errno, ENOSPC);
  ASSERT_EQ(host_replace_open("/dev/null", &r), 0);
  EXPECT_EQ(host_replace_commit(&r), 0);
}

// SIGTERM just before any system call of a save that keeps a backup, taken
// by a handler that removes what is pending and ends the program (as the
// editor's does): no temporary file is left, the document is the old or
// the new one whole, and the last saved one is under its name or the
// backup's. Each step in a child process, until the save runs out of steps.
TEST_F(Dos, ASaveCutShortBySignalKeepsTheLastSavedDocument) {
  for (int at = 1;; at++) {
    SCOPED_TRACE("signal before system call " + std::to_string(at));
    for (auto &e : fs::directory_iterator(a)) fs::remove_all(e.path());
    write_file(a / "LETTER.UC2", "v1");
    write_file(a / "LETTER.BAK", "v0");
    // Empties the stdio buffers before the fork, so the child starts without a copy of pending
    // output.
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGTERM, [](int) {
        host_replace_remove_pending();
        _exit(3);
      });
      // Set in the child alone; the parent's copy of the fault stays untouched and needs no reset.
      host_fault = HOST_FAULT_SIGNAL;
      host_fault_after = at;
      int saved = dos_save_file("A:\\LETTER.UC2", "v2", 2, "A:\\LETTER.BAK");
      // Exit codes: 0 for a completed save, 1 for a failed one, 3 from the handler. _exit also
      // keeps the child from running the rest of the test or the exit handlers inherited from the
      // parent.
      _exit(saved == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    int ended = WEXITSTATUS(status);
    ASSERT_TRUE(ended == 3 || ended == 0) << "the save failed";
    std::vector<std::string> names;
    for (auto &e : fs::directory_iterator(a)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LETTER.BAK", "LETTER.UC2"}));
    std::string doc = slurp(a / "LETTER.UC2"), bak = slurp(a / "LETTER.BAK");
    // Once the new text is in place, the backup must hold v1. Before that the document is still
    // v1, and the backup may be v0 or already v1, so it is not checked.
    if (doc == "v2")
      EXPECT_EQ(bak, "v1");
    else
      EXPECT_EQ(doc, "v1");
    // Zero means the signal never came: the save has fewer than "at" system calls. The minimum
    // guards against a loop that ends early without having tried the steps.
    if (ended == 0) {
      EXPECT_GT(at, 10);  // the save's steps were all tried
      break;
    }
  }
}

// A whole file read: longer than the room, a directory or a FIFO refused;
// the FIFO never blocks.
TEST_F(Dos, FilesAreReadWhole) {
  write_file(a / "four", "four");
  fs::create_directories(a / "dir");
  mkfifo((a / "fifo").c_str(), 0644);
  char buf[4];
  // The text fills buf exactly and has no terminator, so the count returned in got is what
  // delimits it.
  size_t got = 9;
  EXPECT_EQ(dos_read_file("A:\\FOUR", buf, 4, &got), 0);
  EXPECT_EQ(std::string(buf, got), "four");
  const struct {
    const char *path;
    size_t room;
    int error;
  } bad[] = {{"A:\\FOUR", 3, DOS_ERANGE},
             {"A:\\DIR", 4, DOS_EACCES},
             {"A:\\FIFO", 4, DOS_EACCES},
             {"A:\\NONE", 4, DOS_ENOFILE}};
  for (const auto &b : bad) {
    EXPECT_EQ(dos_read_file(b.path, buf, b.room, &got), -1) << b.path;
    EXPECT_EQ(dos_error, b.error) << b.path;
    // A failed read reports zero bytes; after the successful read above got was 4, so the first
    // failing call must have cleared it.
    EXPECT_EQ(got, 0u);
  }
}

}  // namespace
