/*
 * Checks the key script language: the text form of keystrokes, mouse events and screenshots that
 * drives the editor without a user. The parser turns a text into a list of ScriptItem and returns
 * 1, or returns -1 and leaves a message with the line and column. The good and bad scripts go
 * through one helper that writes the result back as a string, so each case is a pair of strings.
 * Loading from a file and the mouse items are checked directly against the functions' results.
 */
#include <gtest/gtest.h>

#include "bios.h"
#include "keyscript.h"

#include <unistd.h>

#include <cstdlib>

// A parsed script written back compactly: "w:shift" per key (w the BIOS
// word in hex, shift its flags), "xN" for repeats, "[file]" for screenshots.
static std::string parsed(const char *text) {
  // The BIOS word joins the scan code and the character: scan 0x1E with 'a' (0x61) prints as 1E61.
  // Every item ends in a space, so the expected strings do too.
  std::vector<ScriptItem> items;
  std::string error;
  if (keyscript_parse(text, items, error) < 0) return "error " + error;
  std::string out;
  for (const ScriptItem &it : items) {
    // A longer file name would be cut off here, so the names in the cases are kept short.
    char buf[64];
    if (it.kind == SCRIPT_SCREENSHOT)
      snprintf(buf, sizeof buf, "[%s] ", it.file.c_str());
    else if (it.repeat > 1)
      snprintf(buf, sizeof buf, "%04X:%X x%d ", it.scan << 8 | it.ascii, it.shift, it.repeat);
    else
      snprintf(buf, sizeof buf, "%04X:%X ", it.scan << 8 | it.ascii, it.shift);
    out += buf;
  }
  return out;
}

TEST(KeyScript, GoodScripts) {
  // A repeat stays one item with a count. The flags of a chord add up: '+' itself needs left Shift
  // (2), so <Alt++> carries 8 + 2 = A, while <Alt+=> carries 8. In <**3> the first star is the key
  // and the second starts the count; in <Pad*> the star belongs to the name.
  const struct {
    const char *text, *keys;
  } cases[] = {
      {"", ""},
      {"aB 1", "1E61:0 3042:2 3920:0 0231:0 "},
      {"a\nb\r\n", "1E61:0 3062:0 "},  // line ends are not typed
      {"<Enter><Esc><Tab><Backspace>", "1C0D:0 011B:0 0F09:0 0E08:0 "},
      {"<F10><Alt+X><Shift+F6><Ctrl+PgDn>", "4400:0 2D00:8 5900:2 7600:4 "},
      {"<LShift+Space><RShift+Space><Space>", "3920:2 3920:1 3920:0 "},
      {"<Up><Ctrl+Y><Del><Ins><alt+x><ALT+X>", "4800:0 1519:4 5300:0 5200:0 2D00:8 2D00:8 "},
      {"<lt><gt><<>>", "333C:2 343E:2 333C:2 343E:2 "},
      {"<Right*10><a*2><**3>", "4D00:0 x10 1E61:0 x2 092A:2 x3 "},
      {"<Pad*><Alt++><Alt+=><+>", "372A:0 8300:A 8300:8 0D2B:2 "},
      {"x<screenshot out/one.png>y<screenshot  two.png >", "2D78:0 [out/one.png] 1579:0 [two.png] "},
      {"<PageDown><Escape><Return>", "5100:0 011B:0 1C0D:0 "},
      {"\t!", "0F09:0 0221:2 "},
      {"\xEF\xBB\xBFz", "2C7A:0 "},  // a UTF-8 mark at the start is no key
  };
  for (const auto &c : cases) EXPECT_EQ(parsed(c.text), c.keys) << c.text;
}

TEST(KeyScript, BadScriptsSayWhereAndWhat) {
  const struct {
    const char *text, *error;
  } cases[] = {
      {"ab\ncd<Foo>", "error 2:3: unknown key name <Foo>"},
      {"<Enter\n>", "error 1:1: '<' without its '>' on the same line (write <lt> for '<')"},
      {"abc<", "error 1:4: '<' without its '>' on the same line (write <lt> for '<')"},
      {"<>", "error 1:1: no key named in <>"},
      {"<screenshot>", "error 1:1: <screenshot> needs a file name"},
      {"<screenshot   >", "error 1:1: <screenshot> needs a file name"},
      {"<Right*0>", "error 1:1: repeat count in <Right*0> must be 1 to 10000"},
      {"<Right*99999999999>", "error 1:1: repeat count in <Right*99999999999> must be 1 to 10000"},
      {"<Ctrl+1>", "error 1:1: <Ctrl+1> gives no key on a PC keyboard"},
      {"<Hyper+a>", "error 1:1: unknown key name <Hyper+a>"},
      {"\n\n  \xEA\xB0\x80", "error 3:3: byte 0xEA is not a key of the US keyboard"},
      {"a\x01", "error 1:2: byte 0x01 is not a key of the US keyboard"},
      // Control characters inside brackets are shown escaped, never echoed raw.
      {"<Foo\rBar>", "error 1:1: unknown key name <Foo\\rBar>"},
      {"<\x1B[2J\t>", "error 1:1: unknown key name <\\x1B[2J\\t>"},
      {"<Ctrl+\x7F*0>", "error 1:1: repeat count in <Ctrl+\\x7F*0> must be 1 to 10000"},
      {"<\r>", "error 1:1: unknown key name <\\r>"},
      {"<Alt+\b>", "error 1:1: unknown key name <Alt+\\x08>"},
  };
  for (const auto &c : cases) EXPECT_EQ(parsed(c.text), c.error) << c.text;
}

TEST(KeyScript, LoadReportsTheFileAndKeepsNothingOfABadScript) {
  std::string error;
  EXPECT_EQ(keyscript_load("/nonexistent/keys.txt", error), -1);
  EXPECT_EQ(error, "/nonexistent/keys.txt: No such file or directory");

  // mkstemp writes the unique name over the X's, so the path has to be an array that can be
  // changed.
  char path[] = "/tmp/rivo-keys-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "ok\n<Nope>", 9), 9);
  close(fd);
  EXPECT_EQ(keyscript_load(path, error), -1);
  // For a parse error the path goes in front of the line and column; the bad name opens the second
  // line, hence 2:1.
  EXPECT_EQ(error, std::string(path) + ":2:1: unknown key name <Nope>");
  unlink(path);

  // On Linux a directory can be opened for reading and only the read fails, so this covers an
  // error after the open.
  EXPECT_EQ(keyscript_load("/tmp", error), -1);
  EXPECT_EQ(error, "/tmp: Is a directory");
  EXPECT_EQ(keyscript_load("/dev/zero", error), -1);  // endless input is refused, not read forever
  EXPECT_EQ(error, "/dev/zero: longer than 16 MB");
}

// The mouse items and the Shift forms of the editing keys.
TEST(KeyScript, MouseItemsAndShiftedKeys) {
  std::vector<ScriptItem> items;
  std::string error;
  ASSERT_EQ(
      keyscript_parse("<click 0 80><drag 639 479><release 5 6><wheelup><WheelDown><Shift+Ins>", items, error),
      1)
      << error;
  // The checks below index items 0 to 5, so a wrong count has to end the test here.
  ASSERT_EQ(items.size(), 6u);
  const int events[] = {MOUSE_PRESS, MOUSE_DRAG, MOUSE_RELEASE, MOUSE_WHEEL_UP, MOUSE_WHEEL_DOWN};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(items[i].kind, SCRIPT_MOUSE);
    EXPECT_EQ(items[i].mouse, events[i]);
  }
  EXPECT_EQ(items[1].x, 639);
  EXPECT_EQ(items[1].y, 479);
  EXPECT_EQ(items[5].kind, SCRIPT_KEY);
  EXPECT_EQ(items[5].shift, SHIFT_LEFT);
  // Each of these breaks one rule: x stops at 639, a position is exactly two numbers, none of them
  // negative, and the wheel items take no numbers.
  for (const char *bad :
       {"<click 640 1>", "<click 1>", "<click a b>", "<drag 1 2 3>", "<wheelup 3 4>", "<click -1 2>"})
    EXPECT_EQ(keyscript_parse(bad, items, error), -1) << bad;
}
