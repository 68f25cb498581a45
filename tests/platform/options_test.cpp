/*
 * Checks how the command line becomes platform_options and the choice of backend. Each case builds
 * an argument list and hands it to platform_init, which fills the global options or ends the
 * process with a message. Good lines run in the test process and are checked through the globals;
 * the lines that end the process run in a child, where the exit status and the text on standard
 * error are compared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend.h"
#include "backend_swap.h"
#include "platform.h"

// Builds what main would get: the program name first and a null pointer last, which the count
// leaves out.
static void init(std::vector<const char *> args) {
  args.insert(args.begin(), "rivo");
  args.push_back(nullptr);
  platform_init((int)args.size() - 1, const_cast<char **>(args.data()));
}

TEST(Options, GoodCommandLines) {
  init({"--headless", "--screenshot", "a.png", "--dump=b.uc2", "--scale", "8"});
  EXPECT_EQ(platform_options.headless, 1);
  EXPECT_STREQ(platform_options.screenshot, "a.png");
  EXPECT_STREQ(platform_options.dump, "b.uc2");
  EXPECT_EQ(platform_options.scale, 8);
  EXPECT_EQ(platform_options.file, nullptr);
  EXPECT_EQ(backend, &headless_backend);

  // Every call starts again from the defaults: the file of this call is gone in the next one, and
  // the scale of 8 set above is back at 2 below.
  init({"--headless", "letter.uc2"});
  EXPECT_STREQ(platform_options.file, "letter.uc2");

  // "--" ends the options: alone it changes nothing, and a name after it
  // may look like an option.
  init({"--headless", "--"});
  EXPECT_EQ(platform_options.headless, 1);
  EXPECT_EQ(platform_options.file, nullptr);
  init({"--headless", "--", "--scale"});
  EXPECT_STREQ(platform_options.file, "--scale");
  EXPECT_EQ(platform_options.scale, 2);
  init({"--", "-"});
  EXPECT_STREQ(platform_options.file, "-");
  EXPECT_EQ(platform_options.headless, 0);
  // Makes the headless backend current again, so that this is the one handed to the swap below.
  init({"--headless"});

  BackendSwap keep(backend);  // platform_init chooses the window
  init({});
  EXPECT_EQ(platform_options.headless, 0);
  EXPECT_EQ(platform_options.scale, 2);
  EXPECT_EQ(backend, &sdl_backend);
}

TEST(Options, BadCommandLinesGiveTheUsageAndStatus2) {
  // The message is a pattern that may match any part of standard error. In "-- -- b.uc2" the
  // second "--" is already the file name, so b.uc2 is the argument too many. "--headlessly" shows
  // that an option has to match in full.
  const struct {
    std::vector<const char *> args;
    const char *message;
  } cases[] = {
      {{"--bogus"}, "unknown option: --bogus\nusage: rivo"},
      {{"a.uc2", "b.uc2"}, "unexpected argument: b.uc2\nusage: rivo"},
      {{"--", "a.uc2", "b.uc2"}, "unexpected argument: b.uc2\nusage: rivo"},
      {{"--", "--", "b.uc2"}, "unexpected argument: b.uc2\nusage: rivo"},
      {{"-"}, "unknown option: -\nusage: rivo"},
      {{"--scale", "9"}, "--scale takes 1 to 8, not: 9"},
      {{"--scale", "0"}, "--scale takes 1 to 8, not: 0"},
      {{"--scale=2x"}, "--scale takes 1 to 8, not: 2x"},
      {{"--keys"}, "missing value after: --keys"},
      {{"--dump="}, "empty file name for: --dump"},
      {{"--headlessly"}, "unknown option: --headlessly"},
      {{"--headless", "--keys", "/nonexistent/k.txt"}, "rivo: key script /nonexistent/k.txt: No such file"},
  };
  for (const auto &c : cases) EXPECT_EXIT(init(c.args), testing::ExitedWithCode(2), c.message) << c.args[0];
}

TEST(Options, ABadKeyScriptStopsTheRunBeforeItStarts) {
  std::string path = testing::TempDir() + "rivo-bad.keys";
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the child process reads it.
  std::ofstream(path) << "hello\n  <Entr>";
  EXPECT_EXIT(init({"--headless", "--keys", path.c_str()}), testing::ExitedWithCode(2),
              "key script .*rivo-bad.keys:2:3: unknown key name <Entr>");
  std::filesystem::remove(path);
}

// Asking for help is no error: the status is 0, where a bad command line gives 2.
TEST(Options, HelpGoesToStandardOutput) { EXPECT_EXIT(init({"--help"}), testing::ExitedWithCode(0), ""); }
