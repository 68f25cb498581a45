// Paths, the directory scan and the chooser; the working directory on the
// status line; `rivo FILE`; the rescue file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "doc_fixture.h"
#include "jstr.h"
#include "rescue.h"

namespace fs = std::filesystem;

using Paths = Docs;

TEST_F(Paths, SplitFilename) {
  fs::create_directories(dir / "DOC/SUB");
  std::string here = get_path();  // C:\...\RIVO-TEST-...\ (the test's directory)
  ASSERT_EQ(dos_chdir("DOC"), 0);
  std::string doc = here + "DOC\\";
  const struct {
    const char *typed, *dir, *name;
  } cases[] = {
      {"LETTER", "", "LETTER."},
      {"  LETTER.UC2", "", "LETTER.UC2"},
      {"VERYLONGNAME.TEXT", "", "VERYLONG.TEX"},
      {"SUB\\X.UC2", "SUB\\", "X.UC2"},
      {"SUB/X.UC2", "SUB\\", "X.UC2"},
      {"..\\X.UC2", "..\\", "X.UC2"},
      {"\\ROOT\\X.UC2", "=C:\\ROOT\\", "X.UC2"},
      {"C:X.UC2", "", "X.UC2"},
      {"SUB\\", "SUB\\", ""},
      {"..", "", ".."},
      {"A.B.C", "", "A.B.C"},
  };
  for (const auto &c : cases) {
    char d[DIR_TEXT], n[NAME_TEXT];
    snprintf(n, sizeof n, "%s", c.typed);
    split_filename(d, n);
    std::string want = c.dir[0] == '=' ? c.dir + 1 : doc + c.dir;
    EXPECT_EQ(std::string(d), want) << c.typed;
    EXPECT_STREQ(n, c.name) << c.typed;
  }
}

TEST_F(Paths, IsdirTurnsDirectoriesIntoListings) {
  fs::create_directories(dir / "DOCS");
  write_file(dir / "X.UC2");
  std::string here = get_path();
  const struct {
    std::string dir, name;
    int result;
    std::string out_dir, out_name;
  } cases[] = {
      {here, "", 1, here, "*.UC2"},
      {here, "X.UC2", 1, here, "X.UC2"},
      {here, "NEW.UC2", 1, here, "NEW.UC2"},
      {here, "DOCS", 1, here + "DOCS\\", "*.UC2"},
      {here, "*.TXT", 1, here, "*.TXT"},
      {here + "DOCS\\..\\", "", 1, here, "*.UC2"},  // the chooser's ..\ must lead to the parent
      {here + "NONE\\", "X.UC2", -1, here + "NONE\\", "X.UC2"},
      {"C:\\", "", 1, "C:\\", "*.UC2"},
  };
  for (const auto &c : cases) {
    char d[DIR_TEXT], n[NAME_TEXT];
    snprintf(d, sizeof d, "%s", c.dir.c_str());
    snprintf(n, sizeof n, "%s", c.name.c_str());
    EXPECT_EQ(isdir(d, n), c.result) << c.dir << c.name;
    EXPECT_EQ(std::string(d), c.out_dir);
    EXPECT_EQ(std::string(n), c.out_name);
  }
}

static std::vector<std::string> listed(int count) {
  std::vector<std::string> v;
  for (int i = 0; i < count; i++) v.push_back(File_list[i].name);
  return v;
}

TEST_F(Paths, TheScanListsDirectoriesThenPlainFiles) {
  fs::create_directories(dir / "SUB");
  fs::create_directories(dir / ".HIDDEN");
  for (const char *n : {"B.UC2", "A.UC2", "C.TXT", ".D.UC2", "RO.UC2"}) write_file(dir / n);
  chmod((dir / "RO.UC2").c_str(), 0444);
  std::string here = get_path();
  unsigned long bells = bios_bell_count();
  EXPECT_EQ(listed(get_file_list(here.c_str(), "*.UC2")),
            (std::vector<std::string>{".\\", "..\\", "SUB\\", "A.UC2", "B.UC2"}));
  EXPECT_EQ(bios_bell_count(), bells);

  // A full list is cut with one beep.
  for (int i = 0; i < 120; i++) write_file(dir / ("F" + std::to_string(i) + ".UC2"));
  int count = get_file_list(here.c_str(), "*.UC2");
  EXPECT_EQ(count, FILE_LIST_MAX);
  EXPECT_EQ(bios_bell_count(), bells + 1);
}

// The chooser: into a subdirectory, back with ..\, past the ninth row.
TEST_F(Paths, TheChooserWalksAndScrolls) {
  fs::create_directories(dir / "SUB");
  for (int i = 0; i < 12; i++) write_file(dir / ("SUB/F" + std::to_string(10 + i) + ".UC2"));
  write_file(dir / "TOP.UC2");
  std::string here = get_path();
  const struct {
    const char *what;
    Keys keys;
    int result;
    std::string dir, name;
  } cases[] = {
      {"a file at once", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 1, here, "TOP.UC2"},
      {"into SUB, its last file",
       Keys{KEY_DOWN, KEY_DOWN, KEY_ENTER} + repeat(KEY_DOWN, 20) + Keys{KEY_ENTER}, 1, here + "SUB\\",
       "F21.UC2"},
      {"into SUB, past the ninth row and back up",
       Keys{KEY_DOWN, KEY_DOWN, KEY_ENTER} + repeat(KEY_DOWN, 11) + repeat(KEY_UP, 9) + Keys{KEY_ENTER}, 1,
       here + "SUB\\", "F10.UC2"},
      {"into SUB and out by ..\\",
       {KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER},
       1,
       here,
       "TOP.UC2"},
      {".\\ stays", {KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 1, here, "TOP.UC2"},
      {"Up on the first does nothing", {KEY_UP, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 1, here, "TOP.UC2"},
      {"Esc", {KEY_DOWN, KEY_ESC}, -1, here, "*.UC2"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    char d[DIR_TEXT], n[NAME_TEXT];
    snprintf(d, sizeof d, "%s", here.c_str());
    strcpy(n, "*.UC2");
    std::vector<uint8_t> before = screen();
    int r = 0;
    EXPECT_NO_THROW(r = run([&] { return file_list(d, n); }, c.keys));
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(std::string(d), c.dir);
    EXPECT_EQ(std::string(n), c.name);
    EXPECT_TRUE(screen() == before);  // the chooser gives the screen back
  }
}

// Each row shows the entry that Enter would choose, also after scrolling.
TEST_F(Paths, TheRowsShowTheEntries) {
  for (int i = 0; i < 12; i++) write_file(dir / ("F" + std::to_string(10 + i) + ".UC2"));
  std::string here = get_path();
  char d[DIR_TEXT], n[NAME_TEXT];
  snprintf(d, sizeof d, "%s", here.c_str());
  strcpy(n, "*.UC2");
  EXPECT_THROW(run([&] { return file_list(d, n); }, repeat(KEY_DOWN, 13)), OutOfKeys);
  std::vector<uint8_t> scrolled = waited_screen();
  Close_window();
  // The picture of the rows as painted afresh: entries 5 ... 13 (F13 ... F21).
  hgBoxFill(171, 164, 432, 329, 9);
  for (int k = 0; k < 9; k++) Print_s16(173, 165 + 18 * k, File_list[5 + k].name, 64, 15);
  show_list_cursor(173, 165 + 18 * 8, 7);
  for (int y = 165; y <= 329; y++)
    for (int x = 171; x <= 432; x++)
      ASSERT_EQ(scrolled[(size_t)y * HG_WIDTH + (size_t)x], hg_screen[y][x]) << x << "," << y;
}

// A root without files lists nothing; Enter there does nothing.
TEST_F(Paths, EnterOnAnEmptyListDoesNothing) {
  TempDir empty;
  setenv("RIVO_DRIVE_D", empty.path.c_str(), 1);
  dos_init();
  char d[DIR_TEXT] = "D:\\", n[NAME_TEXT] = "*.UC2";
  EXPECT_EQ(get_file_list(d, n), 0);
  EXPECT_EQ(run([&] { return file_list(d, n); }, {KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_UP, KEY_ESC}), -1);
  EXPECT_STREQ(d, "D:\\");
  EXPECT_STREQ(n, "*.UC2");
  unsetenv("RIVO_DRIVE_D");
}

// A working directory whose DOS path is longer than the old 80-byte texts:
// the status line shows its end, and a new document is saved there.
TEST_F(Paths, ADeepWorkingDirectoryIsTheOneShownAndUsed) {
  std::string deep = "THIS.DIR/IS.ONE/OF.MANY/LEVELS.BELOW/THE.TEST/SO.ITS/DOS.PATH/GOES.FAR/PAST.80";
  fs::create_directories(dir / deep);
  InDirectory there(dir / deep);
  dos_init();
  fresh();
  EXPECT_EQ(run(new_, {}), 1);
  std::string shown = std::string(Local_path) + File_name;
  EXPECT_GT(strlen(Local_path), 80u);
  EXPECT_TRUE(shown.ends_with("\\GOES.FAR\\PAST.80\\NONAME.UC2")) << shown;
  // The strip shows the end of the true path.
  uint8_t strip[25][300];
  for (int y = 0; y < 25; y++) memcpy(strip[y], &hg_screen[55 + y][305], 300);
  hgBoxFill(305, 55, 604, 79, bk_color);
  char tail[40];
  Print_s16(305, 55, fit_tail(shown.c_str(), 37, tail), 64, 0);
  for (int y = 0; y < 25; y++) EXPECT_EQ(memcmp(strip[y], &hg_screen[55 + y][305], 300), 0) << y;

  load(text("deep"));
  Change_flag = 1;
  EXPECT_EQ(run(save, typed_name("HERE.UC2")), 1);
  EXPECT_TRUE(fs::exists(dir.path / deep / "HERE.UC2"));
  EXPECT_EQ(slurp(dir.path / deep / "HERE.UC2"), uc2(text("deep\r")));
}

// `rivo FILE`: an existing file is loaded, a missing one names the document.
TEST_F(Paths, TheFileOfTheCommandLine) {
  write_file(dir / "Letter.uc2", uc2(text("hi\r")));
  write_file(dir / "BIG.UC2", std::string(2 * MEMORY_UNITS + 2, 'x'));
  fs::create_directories(dir / "sub");
  ASSERT_EQ(mkfifo((dir / "pipe.uc2").c_str(), 0600), 0);
  const struct {
    std::string arg;
    int accepted;
    Units doc;
    const char *name;
    int boxes;
  } cases[] = {
      {"Letter.uc2", 1, text("hi\r"), "LETTER.UC2", 0},
      {dir / "Letter.uc2", 1, text("hi\r"), "LETTER.UC2", 0},
      {"sub/../new.uc2", 1, {CR}, "NEW.UC2", 0},
      {"BIG.UC2", 1, {CR}, "NONAME.UC2", 1},   // refused as load refuses it: nothing to overwrite by mistake
      {"pipe.uc2", 1, {CR}, "NONAME.UC2", 1},  // there, but no file to load or to save over
      {"/dev/null", 1, {CR}, "NONAME.UC2", 1},
      {"sub", -1, {}, "", 0},
      {"nodir/x.uc2", -1, {}, "", 0},
      {"a+b.uc2", 1, {CR}, "AB~1.UC2", 0},  // no DOS form: reached by its alias, made under its own name
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arg);
    fresh();
    testing::internal::CaptureStderr();
    int accepted = start_file_name(c.arg.c_str());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(said.empty(), accepted == 1) << said;
    if (accepted != 1) continue;
    new_();
    run(
        [] {
          open_start_file();
          return 1;
        },
        {}, c.boxes);
    EXPECT_EQ(doc(), c.doc);
    EXPECT_STREQ(File_name, c.name);
    EXPECT_EQ(Change_flag, -1);
  }
}

// The rescue file: beside the document when that name is free, else in the
// state directory; never over an existing file; a syllable being composed
// is part of it.
TEST_F(Paths, TheRescueFileNeverOverwritesAFile) {
  TempDir state;
  setenv("XDG_STATE_HOME", state.path.c_str(), 1);
  std::string in_state = (state.path / "rivo").string() + "/LETTER";
  const struct {
    const char *what;
    std::vector<std::string> taken;  // files there before
    std::string where;
  } cases[] = {
      {"beside the document", {}, (dir.path / "LETTER.SAV").string()},
      {"the name beside it is taken", {"LETTER.SAV"}, in_state + ".SAV"},
      {"that one too", {"LETTER.SAV", "STATE:.SAV"}, in_state + "1.SAV"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto &n : names()) fs::remove(dir / n);
    fs::remove_all(state.path / "rivo");
    for (const std::string &t : c.taken) {
      if (t.rfind("STATE:", 0) == 0) {
        fs::create_directories(state.path / "rivo");
        write_file(in_state + t.substr(6), "taken");
      } else {
        write_file(dir / t, "taken");
      }
    }
    fresh();
    strcpy(File_name, "LETTER.UC2");
    rescue_name_changed();
    load(text("ab"));
    Change_flag = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(rescue_now(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rivo: unsaved changes written to " + c.where + "\n");
    EXPECT_EQ(slurp(c.where), uc2(text("ab\r")));
    struct stat st;
    ASSERT_EQ(stat(c.where.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the document may be private
    for (const std::string &t : c.taken) {
      if (t.rfind("STATE:", 0) != 0) {
        EXPECT_EQ(file(t), "taken");
      }
    }
  }
  // A syllable being composed is kept; nothing unsaved, nothing written.
  for (const auto &n : names()) fs::remove(dir / n);
  load(text("ab"));
  Index = 1, Mode = 1, han_state = 1, Change_flag = 1;
  cc[0] = 0x1100, cc[1] = 0x1161, cc[2] = 0x11FA;
  testing::internal::CaptureStderr();
  EXPECT_EQ(rescue_now(), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(file("LETTER.SAV"), uc2({'a', 0x1100, 0x1161, 'b', CR}));
  fs::remove(dir / "LETTER.SAV");
  Change_flag = -1;
  EXPECT_EQ(rescue_now(), 0);
  EXPECT_TRUE(names().empty());
  unsetenv("XDG_STATE_HOME");
}

// The rescue in the state directory is reached as files.md says: F3, its
// name typed, or *.SAV for a list. Its names are 8.3, a long document name
// cut to leave room for the digit.
TEST_F(Paths, TheStateDirectoryRescueLoadsWithF3) {
  setenv("XDG_STATE_HOME", (dir.path / "STATE").c_str(), 1);
  write_file(dir / "LONGNAME.SAV", "taken");
  fs::create_directories(dir.path / "STATE" / "rivo");
  write_file(dir.path / "STATE" / "rivo" / "LONGNAME.SAV", "taken");
  strcpy(File_name, "LONGNAME.UC2");
  rescue_name_changed();
  load(text("ab"));
  Change_flag = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(rescue_now(), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string(rescue_written()), (dir.path / "STATE" / "rivo" / "LONGNAM1.SAV").string());
  const struct {
    const char *what;
    Keys keys;
  } ways[] = {
      {"its name typed", typed_name("STATE\\RIVO\\LONGNAM1.SAV")},
      // .\ ..\ LONGNAM1.SAV LONGNAME.SAV
      {"*.SAV listed", typed_name("STATE\\RIVO\\*.SAV") + Keys{KEY_DOWN, KEY_DOWN, KEY_ENTER}},
  };
  for (const auto &w : ways) {
    SCOPED_TRACE(w.what);
    load(text("other"));
    Change_flag = -1;
    EXPECT_EQ(run(::load, w.keys), 1);
    EXPECT_EQ(doc(), text("ab\r"));
    EXPECT_STREQ(File_name, "LONGNAM1.SAV");
  }
  unsetenv("XDG_STATE_HOME");
}

// A signal in the middle of a key is acted on once the key is done, so the
// rescue holds the document as the user sees it: "ab" and the initial being
// composed after it. Each case stops where a key leaves things half done,
// in a child process that the signal ends.
TEST_F(Paths, ASignalMidKeyRescuesTheDocumentAsShown) {
  TempDir state;
  setenv("XDG_STATE_HOME", state.path.c_str(), 1);
  const struct {
    const char *what;
    void (*mid_key)();
  } cases[] = {
      {"a repaint walking the cursor from the line start",
       [] {
         SavedIndex lent;
         Index = 0;
         raise(SIGTERM);
       }},
      {"the syllable stored, still marked as composed",
       [] {
         save_memory_han(han_state);
         raise(SIGTERM);
         han_state = NOTHING_PENDING;
       }},
      {"at rest between keys", [] { raise(SIGTERM); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "LETTER.SAV");
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      strcpy(File_name, "LETTER.UC2");
      rescue_install();
      load(text("ab"));
      Index = 2, Mode = 1, Change_flag = 1;
      cc[0] = 0x1100, cc[1] = 0x1160, cc[2] = 0x11FA;
      han_state = JAMO_INITIAL;
      int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, 2);  // the line saying where the rescue went
      c.mid_key();
      bios_push_key('x', 0, 0);
      getkey();
      _exit(0);  // the signal ends the child before this
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(file("LETTER.SAV"), uc2({'a', 'b', 0x1100, 0x1160, CR}));
  }
  unsetenv("XDG_STATE_HOME");
}
