#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend.h"
#include "backend_swap.h"
#include "bios.h"
#include "hgkit.h"
#include "hostfile.h"
#include "keyscript.h"
#include "platform.h"
#include "png_read.h"
#include "test_support.h"

static std::string dir;

static void dump_two_units(FILE *out) { fwrite("\x00\x0D", 1, 2, out); }

// Plays `script` as the editor would, meant for a child process: read a key,
// log it in dir/keys.log, paint the screen in the next colour. It ends only
// through the end of the script.
static void run_editor(const char *script) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_EQ(keyscript_parse(script, items, error), 1) << error;
  keyscript_set(items);
  backend = &headless_backend;
  hg_reset();
  FILE *log = fopen((dir + "keys.log").c_str(), "w");
  for (int colour = 1;; colour++) {
    EXPECT_EQ(bios_key_ready(), 0);  // scripted keys never come while the editor is busy
    unsigned word = bios_key_read();
    fprintf(log, "%04X:%X ", word, bios_shift_state());
    fflush(log);
    hgVBoxFill(0, 0, 639, 479, colour);
  }
}

class Headless : public testing::Test {
protected:
  TempDir tmp;
  void SetUp() override {
    dir = tmp.path.string() + "/";
    platform_options = {1, nullptr, nullptr, nullptr, 2, nullptr};
  }
};

TEST_F(Headless, KeysComeWhenTheEditorWaitsAndScreenshotsShowTheSettledScreen) {
  std::string end = dir + "end.png", dump = dir + "out.uc2";
  platform_options.screenshot = end.c_str();
  platform_options.dump = dump.c_str();
  platform_set_dumper(dump_two_units);
  std::string script = "a<screenshot " + dir + "one.png><Alt+X><screenshot " + dir + "two.png>";
  EXPECT_EXIT(run_editor(script.c_str()), testing::ExitedWithCode(0), "");

  EXPECT_EQ(slurp(dir + "keys.log"), "1E61:0 2D00:8 ");
  // Each screenshot shows what the editor painted after the key before it.
  const struct {
    const char *file;
    uint8_t green, blue;  // colour 1 is blue, colour 2 green
  } shots[] = {{"one.png", 0, 170}, {"two.png", 170, 0}, {"end.png", 170, 0}};
  for (const auto &s : shots) {
    Picture p = read_png((dir + s.file).c_str());
    ASSERT_EQ(p.width, 640u) << s.file;
    ASSERT_EQ(p.height, 480u) << s.file;
    EXPECT_EQ(p.at(320, 240)[1], s.green) << s.file;
    EXPECT_EQ(p.at(320, 240)[2], s.blue) << s.file;
  }
  EXPECT_EQ(slurp(dump), std::string("\x00\x0D", 2));
}

TEST_F(Headless, AnEmptyScriptEndsAtTheFirstWait) {
  std::string end = dir + "end.png";
  platform_options.screenshot = end.c_str();
  EXPECT_EXIT(run_editor(""), testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(dir + "keys.log"), "");
  EXPECT_EQ(read_png(end.c_str()).width, 640u);
}

TEST_F(Headless, FilesThatCannotBeWrittenMakeTheRunFail) {
  std::string missing = dir + "no/such/dir/x.png";
  std::string script = "<screenshot " + missing + ">";
  EXPECT_EXIT(run_editor(script.c_str()), testing::ExitedWithCode(1), "cannot write screenshot .*x.png");

  std::string dump = dir + "no/dump.uc2";
  platform_options.dump = dump.c_str();
  platform_set_dumper(dump_two_units);
  EXPECT_EXIT(run_editor("q"), testing::ExitedWithCode(1), "cannot write .*dump.uc2");
}

// The --dump and --screenshot files are written whole or not at all: a disk
// that fills up, or data that does not reach it, leaves what they held.
TEST_F(Headless, AFileThatCannotBeWrittenWholeKeepsWhatItHeld) {
  std::string dump = dir + "dump.uc2", shot = dir + "shot.png";
  platform_options.dump = dump.c_str();
  platform_options.screenshot = shot.c_str();
  platform_set_dumper(dump_two_units);
  for (int fault : {HOST_FAULT_WRITE, HOST_FAULT_SYNC, HOST_FAULT_RENAME}) {
    // The screenshot is written first, then the dump.
    for (int which : {1, 2}) {
      SCOPED_TRACE(std::to_string(fault) + (which == 1 ? " screenshot" : " dump"));
      write_file(dump, "old dump");
      write_file(shot, "old shot");
      host_fault = fault;
      host_fault_after = which;
      EXPECT_EXIT(run_editor("q"), testing::ExitedWithCode(1),
                  which == 1 ? "cannot write screenshot" : "cannot write .*dump.uc2");
      host_fault = HOST_FAULT_NONE;
      EXPECT_EQ(slurp(which == 1 ? shot : dump), which == 1 ? "old shot" : "old dump");
      EXPECT_EQ(slurp(dump).size(), which == 1 ? 2u : 8u);  // the other one is written
      for (auto &e : std::filesystem::directory_iterator(tmp.path))
        EXPECT_NE(e.path().filename().string().rfind(".rivo-", 0), 0u) << "a temporary file was left";
    }
  }
}

TEST_F(Headless, RepeatsAndChordsKeepTheirShiftFlags) {
  EXPECT_EXIT(run_editor("<Right*3><LShift+Space><RShift+Space>A"), testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(dir + "keys.log"), "4D00:0 4D00:0 4D00:0 3920:2 3920:1 1E41:2 ");
}

TEST(Bell, HeadlessBellsAreCounted) {
  BackendSwap headless(&headless_backend);
  unsigned long before = bios_bell_count();
  bios_bell();
  bios_bell();
  EXPECT_EQ(bios_bell_count(), before + 2);
}
