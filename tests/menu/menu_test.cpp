// The menu's items and its windows, and the DOS shell's return to the
// editing screen.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../editor_core/fixture.h"
#include "../support/test_support.h"
#include "function.h"
#include "myutil.h"
#include "platform.h"
#include "screen.h"
#include "scroll.h"

namespace fs = std::filesystem;
using Menu = Editor;

static std::vector<uint16_t> doc() { return std::vector<uint16_t>(Memory, Memory + End_index + 1); }

// Items a head does not have, and the head without items, run nothing.
TEST_F(Menu, ItemsOutsideTheTableRunNothing) {
  const struct { int head, item; } cases[] = {{3, 0}, {0, 3}, {1, 7}, {2, 3}, {-1, 0}, {4, 0}, {0, -1}};
  load({'a', 'b'});
  print_screen(TEXT_TOP);
  auto before = screen();
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.head << "," << c.item);
    EXPECT_EQ(function_select(c.head, c.item), 1);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(doc(), (std::vector<uint16_t>{'a', 'b', CR}));
    EXPECT_EQ(wincount, -1);
  }
}

// A pull-down whose screen area cannot be saved is drawn all the same, and
// leaving the menu leaves no window behind.
TEST_F(Menu, PullDownWithoutMemoryKeepsTheStackBalanced) {
  window_memory_limit = 0;
  bios_push_key(13, 0x1C, 0);  // opens the pull-down
  bios_push_key(13, 0x1C, 0);  // dismisses the error box
  bios_push_key(0, 0x4D, 0);   // Right: the next head's pull-down, another error box
  bios_push_key(13, 0x1C, 0);
  bios_push_key(27, 0x01, 0);  // leaves
  EXPECT_EQ(main_menu(), 1);
  EXPECT_EQ(wincount, -1);
  EXPECT_EQ(bios_keys_waiting(), 0);
  EXPECT_EQ(cur_head, 1);
  EXPECT_EQ(hg_screen[50][200], 9);  // the second pull-down stays painted
}

// The DOS shell from an editor without a terminal: in the terminal emulator
// when there is one (in the editor's current directory), else the error box
// says so. Either way the window comes back with the same picture and the
// same document.
TEST_F(Menu, ShellReturnsToTheSameScreen) {
  TempDir dir;
  auto script = [&](const std::string &name, const std::string &body) {
    write_file(dir / name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(dir / name, fs::perms::owner_all);
  };
  script("sh", "pwd > " + (dir / "mark"));
  script("term", "[ \"$1\" = -e ] && exec \"$2\"");  // stands in for a terminal emulator
  setenv("SHELL", (dir / "sh").c_str(), 1);
  std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", dir.path.c_str(), 1);  // no x-terminal-emulator on it
  platform_options.headless = 0;
  int saved_in = dup(0), saved_out = dup(1), null = open("/dev/null", O_RDWR);

  const struct {
    const char *what, *terminal;
    int ran;
    unsigned long bells;
  } cases[] = {{"in $TERMINAL", "term", 1, 0}, {"no terminal emulator", nullptr, 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "mark");
    if (c.terminal)
      setenv("TERMINAL", c.terminal, 1);
    else
      unsetenv("TERMINAL");
    load({0x1100, 0x1161, 'x', CR, 'y'});
    Mode = 0;
    rgb_set();
    init_screen();
    print_fname();
    print_mode();
    print_screen(TEXT_TOP);
    print_head();
    auto before = screen();
    uint8_t palette[16][3];
    memcpy(palette, hg_palette, sizeof palette);
    unsigned long bells = bios_bell_count();
    bios_push_key(13, 0x1C, 0);  // for the error box

    fflush(stdout);
    dup2(null, 0);  // as a desktop launcher starts it
    dup2(null, 1);
    int result = os_shell();
    dup2(saved_in, 0);
    dup2(saved_out, 1);
    EXPECT_EQ(result, 1);
    print_head();  // the main loop's next turn
    EXPECT_EQ(fs::exists(dir / "mark"), c.ran);
    if (c.ran) {
      EXPECT_EQ(slurp(dir / "mark"), fs::current_path().string() + "\n");
    }
    EXPECT_EQ(bios_bell_count() - bells, c.bells);
    EXPECT_EQ(bios_keys_waiting(), c.ran);
    bios_clear_keys();
    EXPECT_EQ(hg_mode(), 1);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(memcmp(palette, hg_palette, sizeof palette), 0);
    EXPECT_EQ(doc(), (std::vector<uint16_t>{0x1100, 0x1161, 'x', CR, 'y', CR}));
  }

  close(saved_in);
  close(saved_out);
  close(null);
  platform_options.headless = 1;
  setenv("PATH", path.c_str(), 1);
  unsetenv("SHELL");
  unsetenv("TERMINAL");
}
