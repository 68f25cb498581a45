#include <cstring>

#include "edit_fixture.h"
#include "function.h"
#include "jstr.h"
#include "backend.h"
#include "backend_swap.h"
#include "layout2.h"

using Status = Edit;

// XDG_CONFIG_HOME in a directory of its own for the scope, so that a layout
// switch keeps its choice there and not in the user's settings.
struct XdgConfig {
  std::string dir = testing::TempDir() + "rivo-status-config";
  std::string saved = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  XdgConfig() { setenv("XDG_CONFIG_HOME", dir.c_str(), 1); }
  ~XdgConfig() {
    std::remove((dir + "/rivo/settings").c_str());
    if (saved.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  }
};

static std::vector<uint8_t> strip(int x1, int x2) {
  std::vector<uint8_t> v;
  for (int y = 55; y <= 79; y++) v.insert(v.end(), &hg_screen[y][x1], &hg_screen[y][x2 + 1]);
  return v;
}
// The strip as it looks with `text` painted on the background at x.
static std::vector<uint8_t> painted(int x1, int x2, const char *text, int x) {
  static uint8_t saved[HG_HEIGHT][HG_WIDTH];
  memcpy(saved, hg_screen, sizeof saved);
  hgBoxFill(x1, 55, x2, 79, bk_color);
  Print_s16(x, 55, text, 64, 0);
  std::vector<uint8_t> v = strip(x1, x2);
  memcpy(hg_screen, saved, sizeof saved);
  return v;
}

TEST_F(Status, LineAndColumnCountFromOne) {
  const struct {
    int x, y, bx, by;
    const char *line, *column;
  } cases[] = {{25, 80, 0, 0, "   1", "   1"},          {37, 128, 0, 10, "  13", "   2"},
               {601, 440, 12, 9983, "9999", "  61"},    {601, 80, 15951, 9999, "10000", "16000"},
               {589, 80, 15951, 9998, "9999", "15999"}, {25, 80, 0, 0, "   1", "   1"}};
  // In order on one screen: a fifth digit leaves nothing behind.
  for (const auto &c : cases) {
    X = (int16_t)c.x, Y = (int16_t)c.y, BX = c.bx, BY = c.by;
    print_head();
    EXPECT_EQ(strip(195, 234), painted(195, 234, c.line, 195)) << c.line;
    EXPECT_EQ(strip(235, 274), painted(235, 274, c.column, 235)) << c.column;
  }
}

// Past five digits the column moves to one blank after the line number,
// and a column that would reach the file name is shown in thousands.
TEST_F(Status, NumbersOfLargeDocuments) {
  const struct {
    int bx, by;
    const char *line, *column;
    int column_x;
  } cases[] = {
      {0, 99999, "100000", "   1", 251},
      {3999999, 0, "   1", "4000000", 235},
      {999998, 99999, "100000", "999999", 251},
      {999999, 99999, "100000", "1000k", 251},
      {11, 1233456, "1233457", "  12", 259},
      {99998, 1999999, "2000000", "99999", 259},
      {149999, 999999, "1000000", "150k", 259},
      {4194302, 1, "   2", "4194303", 235},
      {0, 0, "   1", "   1", 235},
  };
  // In order on one screen: shorter numbers leave nothing behind.
  for (const auto &c : cases) {
    X = 25, Y = 80, BX = c.bx, BY = c.by;
    print_head();
    static uint8_t saved[HG_HEIGHT][HG_WIDTH];
    memcpy(saved, hg_screen, sizeof saved);
    hgBoxFill(195, 55, 304, 79, bk_color);
    Print_s16(195, 55, c.line, 64, 0);
    Print_s16(c.column_x, 55, c.column, 64, 0);
    std::vector<uint8_t> want = strip(195, 304);
    memcpy(hg_screen, saved, sizeof saved);
    EXPECT_EQ(strip(195, 304), want) << c.line << " " << c.column;
  }
}

TEST_F(Status, ModesAndFileName) {
  const struct {
    int mode, edit;
    const char *mode_text, *edit_text;
  } cases[] = {{1, 0, "[옛한글]"_j, "삽입"_j}, {0, 1, "[영문]"_j, "수정"_j}};
  for (const auto &c : cases) {
    Mode = (uint8_t)c.mode, Edit_mode = (uint8_t)c.edit;
    hgBoxFill(35, 55, 200, 79, 5);
    print_mode();
    EXPECT_EQ(strip(35, 139), painted(35, 139, c.mode_text, 35));
    EXPECT_EQ(strip(145, 184), painted(145, 184, c.edit_text, 145));
  }
  strcpy(Local_path, "C:\\WORK\\");
  strcpy(File_name, "A.UC2");
  print_fname();
  EXPECT_EQ(strip(305, 604), painted(305, 604, "C:\\WORK\\A.UC2", 305));
  // A path too long for the strip shows its end and stays inside the strip.
  strcpy(Local_path, "C:\\PROJECTS\\KOREAN\\ARCHAIC\\LETTERS\\1997\\");
  strcpy(File_name, "DRAFT.UC2");
  hgBoxFill(600, 55, 639, 79, 5);
  print_fname();
  EXPECT_EQ(strip(305, 604), painted(305, 604, "..REAN\\ARCHAIC\\LETTERS\\1997\\DRAFT.UC2", 305));
  EXPECT_EQ(count_colour(605, 55, 639, 79, 5), 35 * 25);
}

TEST_F(Status, KeyCodes) {
  const struct {
    uint8_t ascii, scan, shift;
    int dialog, editor;  // get_key and getkey
  } cases[] = {
      {0, 0x48, 0, KEY_UP, KEY_UP},
      {0, 0x44, 0, KEY_F10, KEY_F10},
      {0, 0x68, SHIFT_ALT, KEY_ALT_F1, KEY_ALT_F1},
      {25, 0x15, SHIFT_CTRL, KEY_CTRL_Y, KEY_CTRL_Y},
      {13, 0x1C, 0, KEY_ENTER, KEY_ENTER},
      {0x20, 0x39, 0, KEY_SPACE, KEY_SPACE},
      {0x20, 0x39, SHIFT_LEFT, KEY_SPACE, KEY_TOGGLE},
      {0x20, 0x39, SHIFT_RIGHT, KEY_SPACE, KEY_SPACE},
  };
  for (const auto &c : cases) {
    bios_push_key(c.ascii, c.scan, c.shift);
    EXPECT_EQ(get_key(), c.dialog);
    bios_push_key(c.ascii, c.scan, c.shift);
    EXPECT_EQ(getkey(), c.editor);
  }
}

static void no_poll() {}

// Keys for the line input, as (character, scan code).
static void push(const std::vector<std::pair<int, int>> &keys) {
  for (auto k : keys) bios_push_key((uint8_t)k.first, (uint8_t)k.second, 0);
}
static std::vector<std::pair<int, int>> typed(const std::string &s) {
  std::vector<std::pair<int, int>> v;
  for (unsigned char c : s) v.push_back({c, 0x10});
  return v;
}
static std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a,
                                                  const std::vector<std::pair<int, int>> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
static const std::vector<std::pair<int, int>> ENTER{{13, 0x1C}}, ESC{{27, 0x01}}, BS{{8, 0x0E}},
    DEL{{0, 0x53}}, HOME{{0, 0x47}}, END{{0, 0x4F}}, LEFT{{0, 0x4B}}, RIGHT{{0, 0x4D}};

TEST_F(Status, LineInput) {
  const struct {
    const char *what, *start;
    std::vector<std::pair<int, int>> keys;
    int result;
    std::string text;
  } cases[] = {
      {"typing inserts at the cursor, which starts at 0", "*.UC2", typed("TEST") + ENTER, 1, "TEST*.UC2"},
      {"Del five times clears the prefill", "*.UC2", DEL + DEL + DEL + DEL + DEL + typed("TEST") + ENTER, 1,
       "TEST"},
      {"End and Backspace", "*.UC2", END + BS + BS + BS + BS + BS + typed("A.UC2") + ENTER, 1, "A.UC2"},
      {"Esc empties the text", "OLD", typed("X") + ESC, -1, ""},
      {"Backspace at 0 and Del at the end do nothing", "AB", BS + END + DEL + ENTER, 1, "AB"},
      {"moving and inserting", "AC",
       RIGHT + typed("B") + HOME + typed("<") + END + typed(">") + LEFT + LEFT + DEL + ENTER, 1, "<AB>"},
      {"the field holds 42 characters", "", typed(std::string(50, 'X')) + ENTER, 1, std::string(42, 'X')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> before(&hg_screen[0][0], &hg_screen[0][0] + sizeof hg_screen);
    char text[80];
    strcpy(text, c.start);
    push(c.keys);
    EXPECT_EQ(window_gets(text, 100, 200, "File name", 400, 14, 9), c.result);
    EXPECT_EQ(std::string(text), c.text);
    EXPECT_EQ(wincount, -1);
    EXPECT_EQ(std::vector<uint8_t>(&hg_screen[0][0], &hg_screen[0][0] + sizeof hg_screen), before);
    bios_clear_keys();
  }
}

// The screen each time the line input waits for a key, and the keys to
// give it then, one per wait.
static std::vector<std::vector<uint8_t>> seen;
static std::vector<std::pair<int, int>> to_give;
static void look_then_key(int) {
  seen.push_back(std::vector<uint8_t>(&hg_screen[0][0], &hg_screen[0][0] + sizeof hg_screen));
  auto k = to_give[seen.size() - 1];
  bios_push_key((uint8_t)k.first, (uint8_t)k.second, 0);
}

// The cursor "_" under the character at `place`, field at x 100, y 200.
static bool cursor_under(const std::vector<uint8_t> &screen, int place) {
  const uint8_t *glyph = &EF['_' * 16];
  int x0 = 100 + 30 + 8 * place, y0 = 200 + 27, ink = 0;
  for (int r = 0; r < 16; r++)
    for (int c = 0; c < 8; c++)
      if (glyph[r] & 0x80 >> c) {
        ink++;
        if (screen[(y0 + r) * HG_WIDTH + x0 + c] != 14) return false;
      }
  return ink > 0;
}

TEST_F(Status, TheLineInputCursorStartsUnderTheFirstCharacter) {
  Backend looking = *backend;
  looking.poll = no_poll;
  looking.wait = look_then_key;
  seen.clear();
  to_give = {{0, 0x4F}, {13, 0x1C}};  // End, Enter
  char text[80] = "*.UC2";
  int result;
  {
    BackendSwap swap(&looking);
    result = window_gets(text, 100, 200, "File name", 400, 14, 9);
  }
  EXPECT_EQ(result, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(cursor_under(seen[0], 0));
  EXPECT_FALSE(cursor_under(seen[1], 0));
  EXPECT_TRUE(cursor_under(seen[1], 5));
}

TEST_F(Status, LineInputWithoutMemoryForItsWindow) {
  window_memory_limit = 10;
  char text[80] = "KEEP";
  bios_push_key(' ', 0x39, 0);  // for the error box
  EXPECT_EQ(window_gets(text, 100, 200, "File name", 400, 14, 9), -1);
  EXPECT_STREQ(text, "KEEP");
}

TEST_F(Status, ToggleKeysStoreTheSyllableAndShowTheModeAtOnce) {
  print_mode();
  type("kf");
  press(KEY_INS);
  EXPECT_EQ(strip(145, 184), painted(145, 184, "수정"_j, 145));
  press(KEY_TOGGLE);
  EXPECT_EQ(strip(35, 139), painted(35, 139, "[영문]"_j, 35));
  EXPECT_EQ(doc(), (Units{0x1100, 0x1161, CR}));
  EXPECT_EQ(Index, 2);
}

// A backend with no key until the reader has waited once: what getkey does
// while the keyboard is idle.
static int waits;
static void wait_then_key(int) {
  waits++;
  bios_push_key('a', 0x1E, 0);
}
TEST_F(Status, TheIdleReaderCompletesTheOwedRepaintThenKeepsTheCursor) {
  eng['_' * 48 + 19 * 2] = 0xFF;  // an underscore where the real one is: y + 4 + 19
  eng['_' * 48 + 19 * 2 + 1] = 0xF0;
  for (int owed : {1, -1}) {
    SCOPED_TRACE(owed == 1 ? "a repaint owed" : "nothing owed");
    load(Units{' ', CR, 'b'});  // a blank glyph under the mark
    std::vector<uint8_t> want = text_area();
    hgBoxFill(25, 104, 614, 127, 5);  // the row below the cursor, stale
    Rescreen = (int16_t)owed;
    Backend idle = *backend;
    idle.poll = no_poll;
    idle.wait = wait_then_key;
    waits = 0;
    int key;
    {
      BackendSwap swap(&idle);
      key = getkey();
    }
    EXPECT_EQ(key, 'a');
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(Rescreen, -1);
    EXPECT_EQ(count_colour(25, 104, 613, 127, 5) == 0, owed == 1);
    // The cursor mark was drawn before the wait: hiding it leaves the text.
    EXPECT_EQ(count_colour(25, 103, 36, 103, char_color), 12);
    hide_cursor();
    if (owed == 1) {
      hgBoxFill(614, 104, 614, 127, bk_color);  // the painters leave the last column to the row clear
      EXPECT_EQ(text_area(), want);
    }
  }
}

TEST_F(Status, AKeyWaitingBeatsTheOwedRepaint) {
  Rescreen = 1;
  bios_push_key('a', 0x1E, 0);
  EXPECT_EQ(getkey(), 'a');
  EXPECT_EQ(Rescreen, 1);
}

// The two-set layout shows in the input-mode field, in the same width.
TEST_F(Status, TheTwoSetLayoutInTheModeField) {
  Layout = LAYOUT_TWO;
  hgBoxFill(35, 55, 200, 79, 5);
  print_mode();
  EXPECT_EQ(strip(35, 139), painted(35, 139, "[두벌옛]"_j, 35));
  EXPECT_EQ(strlen("[두벌옛]"_j), strlen("[옛한글]"_j));
  Mode = 0;
  print_mode();
  EXPECT_EQ(strip(35, 139), painted(35, 139, "[영문]"_j, 35));
  // Alt-F2 switches back, storing the syllable first, and shows it.
  Mode = 1;
  XdgConfig config;
  type("rk");
  press(KEY_ALT_F2);
  EXPECT_EQ(Layout, LAYOUT_THREE);
  EXPECT_EQ(han_state, NOTHING_PENDING);
  EXPECT_EQ(doc(), (Units{0x1100, 0x1161, CR}));
  EXPECT_EQ(strip(35, 139), painted(35, 139, "[옛한글]"_j, 35));
}
