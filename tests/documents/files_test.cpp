// Saving and loading documents: the file's bytes, the backup rules, every
// failure leaving the old file, its backup and the buffer as they were, and
// the save question before a command discards changes.
#include <sys/stat.h>
#include <unistd.h>

#include "doc_fixture.h"
#include "jstr.h"

namespace fs = std::filesystem;

static const char *const OPEN_ERROR = "  -  파일을 열수 없습니다.  -  "_j;
static const char *const FULL_ERROR = "  -  디스크가 가득 찼습니다.  -  "_j;
static const char *const WRITE_ERROR = "  -  파일을 쓸수 없습니다.  -  "_j;
static const char *const READ_ERROR = "  -  파일을 읽을수 없습니다.  -  "_j;
static const char *const BIG_ERROR = "  -  파일이 너무 큽니다.  -  "_j;
static const char *const PATH_ERROR = " 경로명에 잘못되었습니다. "_j;

static const Units AB = {'A', 'b', CR};

using Save = Docs;

TEST_F(Save, WritesTheUnitsHighByteFirstAndNamesTheDocument) {
  const struct {
    Units doc;
    std::string bytes;
  } cases[] = {
      {{CR}, bytes({0, 0x0D})},
      {AB, bytes({0, 0x41, 0, 0x62, 0, 0x0D})},
      {{0x1100, 0x1161, 0x11AF, 0x302E, CR, CR},
       bytes({0x11, 0, 0x11, 0x61, 0x11, 0xAF, 0x30, 0x2E, 0, 0x0D, 0, 0x0D})},
  };
  for (const auto &c : cases) {
    fresh();
    load(c.doc);
    Change_flag = 1;
    EXPECT_EQ(run(save, typed_name("out.uc2")), 1);
    EXPECT_EQ(file("OUT.UC2"), c.bytes);
    EXPECT_STREQ(File_name, "OUT.UC2");
    EXPECT_STREQ(Local_path, Path);
    EXPECT_EQ(Change_flag, -1);
    fs::remove(dir / "OUT.UC2");
  }
  // A named document is saved under its name without a question.
  load(AB);
  Change_flag = 1;
  write_file(dir / "OUT.UC2", "old");
  EXPECT_EQ(run(save, {}), 1);
  EXPECT_EQ(file("OUT.UC2"), uc2(AB));
}

TEST_F(Save, ThePromptLeftWithEscSavesNothing) {
  load(AB);
  Change_flag = 1;
  EXPECT_EQ(run(save, {KEY_ESC}), -1);
  EXPECT_EQ(run(save_as, {KEY_ESC}), -1);
  EXPECT_TRUE(names().empty());
  EXPECT_STREQ(File_name, "NONAME.UC2");
  EXPECT_EQ(Change_flag, 1);
}

// Which files a save leaves, from which files before it.
TEST_F(Save, BackupRules) {
  const struct {
    const char *what;
    std::vector<std::pair<std::string, std::string>> before;
    int (*command)();
    std::string typed;  // the name typed at the prompt
    std::vector<std::pair<std::string, std::string>> after;
    Keys answer = {};  // to the question the save asks
  } cases[] = {
      {"a new file has no backup", {}, save, "LETTER.UC2", {{"LETTER.UC2", "NEW"}}},
      {"the old file becomes the backup, the older backup goes",
       {{"LETTER.UC2", "old"}, {"LETTER.BAK", "older"}},
       save,
       "LETTER.UC2",
       {{"LETTER.BAK", "old"}, {"LETTER.UC2", "NEW"}}},
      {"save as overwrites with no backup, once the user says yes",
       {{"LETTER.UC2", "old"}, {"LETTER.BAK", "older"}},
       save_as,
       "LETTER.UC2",
       {{"LETTER.BAK", "older"}, {"LETTER.UC2", "NEW"}},
       {KEY_ENTER}},
      {"a .BAK document is replaced in place",
       {{"LETTER.BAK", "old"}},
       save,
       "LETTER.BAK",
       {{"LETTER.BAK", "NEW"}}},
      {"a name without extension keeps its lone dot, the backup is NAME.BAK",
       {{"LETTER", "old"}},
       save,
       "LETTER",
       {{"LETTER", "NEW"}, {"LETTER.BAK", "old"}}},
      {"a name typed in lower case is the upper-case file", {}, save, "letter.uc2", {{"LETTER.UC2", "NEW"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto &n : names()) fs::remove(dir / n);
    for (const auto &[name, content] : c.before) write_file(dir / name, content);
    fresh();
    load(text("NEW"));
    EXPECT_EQ(run(c.command, typed_name(c.typed) + c.answer), 1);
    std::vector<std::string> want;
    for (const auto &[name, content] : c.after) {
      want.push_back(name);
      EXPECT_EQ(file(name), content == "NEW" ? uc2(text("NEW\r")) : content) << name;
    }
    EXPECT_EQ(names(), want);
  }
}

// A document named without extension (as `rivo FILE` may name it) in a
// directory with a dot: the backup takes the file's name, not the directory's.
TEST_F(Save, TheBackupIsNamedAfterTheFile) {
  fs::create_directory(dir / "A.B");
  write_file(dir / "A.B/LETTER", "old");
  load(AB);
  strcpy(Local_path, (std::string(Path) + "A.B\\").c_str());
  strcpy(File_name, "LETTER");
  EXPECT_EQ(run(save, {}), 1);
  EXPECT_EQ(file("A.B/LETTER"), uc2(AB));
  EXPECT_EQ(file("A.B/LETTER.BAK"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"A.B"});
}

TEST_F(Save, ALinkStaysALinkAndPermissionsStay) {
  fs::create_directory(dir / "real");
  write_file(dir / "real/target.uc2", "old");
  chmod((dir / "real/target.uc2").c_str(), 0640);
  fs::create_symlink(dir / "real/target.uc2", dir / "LINK.UC2");
  load(AB);
  EXPECT_EQ(run(save, typed_name("LINK.UC2")), 1);
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.UC2"));
  EXPECT_EQ(file("real/target.uc2"), uc2(AB));
  EXPECT_EQ(file("LINK.BAK"), "old");
  struct stat st;
  ASSERT_EQ(stat((dir / "real/target.uc2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The backup is the old document, with its bits: a private one stays private.
  ASSERT_EQ(stat((dir / "LINK.BAK").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(fs::directory_iterator(dir.path / "real")->path().filename(), "target.uc2");  // no temporary left

  // A link to a file not made yet: the save makes it where the link points.
  fs::create_symlink("real/new.uc2", dir / "NEW.UC2");
  EXPECT_EQ(run(save_as, typed_name("NEW.UC2")), 1);
  EXPECT_TRUE(fs::is_symlink(dir / "NEW.UC2"));
  EXPECT_EQ(file("real/new.uc2"), uc2(AB));
}

// A file saved by another user who may write it (root, or a shared group)
// keeps its owner and group, as far as the system lets the saver keep them.
TEST_F(Save, TheOwnerStays) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  write_file(dir / "SHARED.UC2", "old");
  ASSERT_EQ(chown((dir / "SHARED.UC2").c_str(), 4321, 4322), 0);
  load(AB);
  EXPECT_EQ(run(save, typed_name("SHARED.UC2")), 1);
  struct stat st;
  ASSERT_EQ(stat((dir / "SHARED.UC2").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(file("SHARED.UC2"), uc2(AB));
}

// A backup name that leads to the document itself (a link either way) would
// put the old content back over the new: that document is saved with no backup.
TEST_F(Save, ABackupNameLeadingToTheDocumentIsNoBackup) {
  const struct {
    const char *what, *link, *target;
  } cases[] = {
      {"the backup name links to the document", "LETTER.BAK", "LETTER.UC2"},
      {"the document links to its backup name", "LETTER.UC2", "LETTER.BAK"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto &n : names()) fs::remove(dir / n);
    write_file(dir / c.target, "old");
    fs::create_symlink(c.target, dir / c.link);
    fresh();
    load(AB);
    EXPECT_EQ(run(save, typed_name("LETTER.UC2")), 1);
    EXPECT_EQ(file(c.target), uc2(AB));
    EXPECT_TRUE(fs::is_symlink(dir / c.link));
    EXPECT_EQ(names(), (std::vector<std::string>{"LETTER.BAK", "LETTER.UC2"}));
  }
}

// Every step that can fail: the error box says why, the old file and its
// backup are as they were, nothing else is left, and the document is still
// unsaved.
TEST_F(Save, AFailedSaveDestroysNothing) {
  const struct {
    const char *what;
    int fault, after;
    const char *message;
  } cases[] = {
      {"the directory takes no new file", HOST_FAULT_CREATE, 1, OPEN_ERROR},
      {"the disk fills up", HOST_FAULT_WRITE, 1, FULL_ERROR},
      {"the disk fills up with the backup", HOST_FAULT_WRITE, 2, FULL_ERROR},
      {"the data does not reach the disk", HOST_FAULT_SYNC, 1, WRITE_ERROR},
      {"the file does not close", HOST_FAULT_CLOSE, 1, WRITE_ERROR},
      {"the backup does not close", HOST_FAULT_CLOSE, 2, WRITE_ERROR},
      {"the new file cannot take the old one's place", HOST_FAULT_RENAME, 2, OPEN_ERROR},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto &n : names()) fs::remove(dir / n);
    write_file(dir / "LETTER.UC2", "old");
    write_file(dir / "LETTER.BAK", "older");
    load(AB);
    strcpy(File_name, "LETTER.UC2");
    Change_flag = 1;
    host_fault = c.fault;
    host_fault_after = c.after;
    EXPECT_EQ(run(save, {}, 1), -1);
    EXPECT_TRUE(box_said(c.message));
    EXPECT_EQ(file("LETTER.UC2"), "old");
    EXPECT_EQ(file("LETTER.BAK"), "older");
    EXPECT_EQ(names(), (std::vector<std::string>{"LETTER.BAK", "LETTER.UC2"}));
    EXPECT_EQ(Change_flag, 1);
    EXPECT_EQ(doc(), AB);
  }
}

// The document is saved even when its backup cannot take the backup's name
// (the first rename, made before the document's): the older backup stays.
TEST_F(Save, ABackupThatCannotTakeItsNameLeavesTheOlderOne) {
  write_file(dir / "LETTER.UC2", "old");
  write_file(dir / "LETTER.BAK", "older");
  load(AB);
  strcpy(File_name, "LETTER.UC2");
  Change_flag = 1;
  host_fault = HOST_FAULT_RENAME;
  host_fault_after = 1;
  EXPECT_EQ(run(save, {}), 1);
  EXPECT_EQ(file("LETTER.UC2"), uc2(AB));
  EXPECT_EQ(file("LETTER.BAK"), "older");
  EXPECT_EQ(names(), (std::vector<std::string>{"LETTER.BAK", "LETTER.UC2"}));
}

TEST_F(Save, RefusedNamesAndFilesShowTheOpenError) {
  write_file(dir / "RO.UC2", "old");
  chmod((dir / "RO.UC2").c_str(), 0444);
  write_file(dir / "RO2.UC2", "mine");
  write_file(dir / "RO2.BAK", "older");
  chmod((dir / "RO2.BAK").c_str(), 0444);
  fs::create_directory(dir / "SUB.UC2");
  const char *typed[] = {"", "RO.UC2", "RO2.UC2", "SUB.UC2", "NODIR\\X.UC2", "A+B.UC2"};
  for (const char *t : typed) {
    SCOPED_TRACE(t);
    load(AB);
    Change_flag = 1;
    // Accepting the prefilled *.UC2 is the first case.
    Keys keys = *t ? typed_name(t) : Keys{KEY_ENTER};
    EXPECT_EQ(run(save, keys, 1), -1);
    EXPECT_TRUE(box_said(OPEN_ERROR));
    EXPECT_STREQ(File_name, "NONAME.UC2");
  }
  EXPECT_EQ(file("RO.UC2"), "old");
  EXPECT_EQ(file("RO2.UC2"), "mine");
  EXPECT_EQ(file("RO2.BAK"), "older");
  EXPECT_EQ(names(), (std::vector<std::string>{"RO.UC2", "RO2.BAK", "RO2.UC2", "SUB.UC2"}));
}

using Load = Docs;

TEST_F(Load, TheFileBecomesTheDocumentAtItsStart) {
  const struct {
    const char *what;
    std::string bytes;
    Units doc;
  } cases[] = {
      {"empty", "", {CR}},
      {"closed", bytes({0, 0x41, 0, 0x0D}), {'A', CR}},
      {"the closing line end supplied", bytes({0, 0x41}), {'A', CR}},
      {"an odd last byte is no unit", bytes({0, 0x41, 0, 0x0D, 0x07}), {'A', CR}},
      {"units outside the editor's set kept",
       bytes({0, 0x0A, 0x12, 0x34, 0xFF, 0xFF, 0, 0, 0xD8, 0}),
       {0x000A, 0x1234, 0xFFFF, 0, 0xD800, CR}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    write_file(dir / "IN.UC2", c.bytes);
    load(text("something\rlong"));
    Index = 3, X = TEXT_LEFT + 36, Change_flag = 1;
    EXPECT_EQ(run(::load, typed_name("IN.UC2") + Keys{KEY_RIGHT, KEY_ENTER}), 1);  // the question: no
    EXPECT_EQ(doc(), c.doc);
    EXPECT_EQ(broken(), "");
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(X, TEXT_LEFT);
    EXPECT_EQ(Y, TEXT_TOP);
    EXPECT_EQ(Change_flag, -1);
    EXPECT_STREQ(File_name, "IN.UC2");
    EXPECT_TRUE(screen_is_buffer()) << screen_difference();
  }
}

// Whatever a file holds comes back unchanged from a load and a save.
TEST_F(Load, SavingALoadedFileGivesItsBytesBack) {
  std::string all;
  for (int u = 0; u < 0x10000; u += 7) all += char(u >> 8), all += char(u & 0xFF);
  all += bytes({0, 0x0D});
  write_file(dir / "ALL.UC2", all);
  EXPECT_EQ(run(::load, typed_name("ALL.UC2")), 1);
  EXPECT_EQ(run(save_as, typed_name("COPY.UC2")), 1);
  EXPECT_EQ(file("COPY.UC2"), all);
}

TEST_F(Load, TheLargestDocumentLoadsAndOneUnitMoreIsRefused) {
  std::string full;
  for (int i = 0; i < MEMORY_UNITS - 1; i++) full += bytes({0, 'x'});
  write_file(dir / "FULL.UC2", full + bytes({0, 0x0D}));
  write_file(dir / "OPEN.UC2", full + bytes({0, 'x'}));  // the supplied line end would not fit
  write_file(dir / "HUGE.UC2", std::string(2 * MEMORY_UNITS + (1 << 20), 'x'));
  EXPECT_EQ(run(::load, typed_name("FULL.UC2")), 1);
  EXPECT_EQ(End_index, MEMORY_UNITS - 1);
  EXPECT_EQ(broken(), "");
  for (const char *name : {"OPEN.UC2", "HUGE.UC2"}) {
    SCOPED_TRACE(name);
    load(AB);
    strcpy(File_name, "MINE.UC2");
    EXPECT_EQ(run(::load, typed_name(name), 1), -1);
    EXPECT_TRUE(box_said(BIG_ERROR));
    EXPECT_EQ(doc(), AB);
    EXPECT_STREQ(File_name, "MINE.UC2");
  }
}

// A load that fails leaves the document, the cursor and the screen exactly
// as they were.
TEST_F(Load, AFailedLoadChangesNothing) {
  write_file(dir / "GOOD.UC2", uc2({'g', CR}));
  mkfifo((dir / "PIPE.UC2").c_str(), 0644);
  const struct {
    const char *what, *typed;
    int fault;
    const char *message;
  } cases[] = {
      {"missing", "NONE.UC2", 0, OPEN_ERROR},
      {"a read error", "GOOD.UC2", HOST_FAULT_READ, READ_ERROR},
      {"a FIFO is no file", "PIPE.UC2", 0, OPEN_ERROR},
      {"no such directory", "NODIR\\GOOD.UC2", 0, PATH_ERROR},
      {"a pattern not at the start", "G*.UC2", 0, OPEN_ERROR},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    load(text("mine\rtwo lines"));
    strcpy(File_name, "MINE.UC2");
    Index = 6, X = TEXT_LEFT + 12, Y = TEXT_TOP + 24, Change_flag = -1;
    hgBoxFill(0, 0, 639, 479, bk_color);
    print_screen(TEXT_TOP);
    print_fname();
    std::vector<uint8_t> before = screen();
    host_fault = c.fault;
    EXPECT_EQ(run(::load, typed_name(c.typed), 1), -1);
    EXPECT_TRUE(box_said(c.message));
    EXPECT_EQ(doc(), text("mine\rtwo lines\r"));
    EXPECT_EQ(Index, 6);
    EXPECT_EQ(X, TEXT_LEFT + 12);
    EXPECT_EQ(Y, TEXT_TOP + 24);
    EXPECT_STREQ(File_name, "MINE.UC2");
    EXPECT_TRUE(screen() == before);
  }
}

// The save question of load, new and quit: yes saves first (and a failed
// save stops the command), no goes on, Esc stops.
TEST_F(Load, TheSaveQuestionComesFirst) {
  write_file(dir / "OTHER.UC2", uc2({'o', CR}));
  const Keys yes = {KEY_ENTER}, no = {KEY_LEFT, KEY_ENTER}, esc = {KEY_ESC};
  const struct {
    const char *what;
    int (*command)();
    Keys before, answer, after;
    int boxes, result;
    bool saved, replaced;
  } cases[] = {
      {"load, yes", ::load, typed_name("OTHER.UC2"), yes, typed_name("MINE.UC2"), 0, 1, true, true},
      {"load, no", ::load, typed_name("OTHER.UC2"), no, {}, 0, 1, false, true},
      {"load, Esc", ::load, typed_name("OTHER.UC2"), esc, {}, 0, -1, false, false},
      {"load, yes, the save fails", ::load, typed_name("OTHER.UC2"), yes, {KEY_ENTER}, 1, -1, false, false},
      {"new, yes", new_, {}, yes, typed_name("MINE.UC2"), 0, 1, true, true},
      {"new, no", new_, {}, no, {}, 0, 1, false, true},
      {"new, Esc", new_, {}, esc, {}, 0, -1, false, false},
      {"quit, yes", finish, {}, yes, typed_name("MINE.UC2"), 0, 1, true, false},
      {"quit, no", finish, {}, no, {}, 0, 1, false, false},
      {"quit, Esc", finish, {}, esc, {}, 0, -1, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "MINE.UC2");
    fresh();
    load(AB);
    Change_flag = 1;
    EXPECT_EQ(run(c.command, c.before + c.answer + c.after, c.boxes), c.result);
    EXPECT_EQ(exists("MINE.UC2"), c.saved);
    if (c.saved) {
      EXPECT_EQ(file("MINE.UC2"), uc2(AB));
    }
    EXPECT_EQ(doc() != AB, c.replaced);
  }
  // Nothing changed: nothing is asked.
  load(AB);
  Change_flag = -1;
  EXPECT_EQ(run(finish, {}), 1);
}

// A question that cannot be shown (no memory for its window) stops the
// command: nothing is discarded.
TEST_F(Load, AQuestionThatCannotOpenDiscardsNothing) {
  for (int (*command)() : {new_, finish}) {
    fresh();
    load(AB);
    Change_flag = 1;
    window_memory_limit = 0;
    int r = run(command, {}, 1);  // the memory message
    window_memory_limit = -1;
    EXPECT_EQ(r, -1);
    EXPECT_EQ(doc(), AB);
    EXPECT_EQ(Change_flag, 1);
  }
}

TEST_F(Load, TheQuestionNamesTheDocument) {
  load(AB);
  strcpy(File_name, "LETTER.UC2");
  Change_flag = 1;
  EXPECT_THROW(run(finish, {}), OutOfKeys);
  // The title strip holds the name: the dialog differs from one for another name.
  std::vector<uint8_t> letter = waited_screen();
  Close_window();
  strcpy(File_name, "OTHER.UC2");
  EXPECT_THROW(run(finish, {}), OutOfKeys);
  Close_window();
  EXPECT_NE(letter, waited_screen());
  bios_clear_keys();
}
