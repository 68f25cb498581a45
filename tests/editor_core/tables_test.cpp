/*
 * Checks the Hangul tables: the class of a unit, the jamo on each key and the pairs that combine
 * into one jamo. The first tests use fixed values. The peer tests read libhangul's XML files with
 * regular expressions and compare them with these tables, and are skipped when the files are not
 * installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "hanlib.h"
#include "test_support.h"

TEST(JamoClass, Ranges) {
  struct {
    uint16_t unit;
    // 0 is an initial, 1 a vowel, 2 a final and 4 anything else. The cases sit at the range edges,
    // such as 0x10FF and 0x11FB just outside, and 0x11A3 and 0x11A7 in the gap between vowels and
    // finals.
    int cls;
  } cases[] = {
      {0x000D, 4}, {0x0041, 4}, {0x11A3, 4},        {0x11A7, 4},         {0x302E, 4},
      {0x10FF, 4}, {0x11FB, 4}, {0x1100, 0},        {INITIAL_FILLER, 0}, {VOWEL_FILLER, 1},
      {0x11A2, 1}, {0x11A8, 2}, {NO_FINAL_MARK, 2},
  };
  for (auto c : cases) EXPECT_EQ(find_cjj(c.unit), c.cls) << std::hex << c.unit;
}

TEST(Layout, KeysAndNonKeys) {
  int cls = 99;
  EXPECT_EQ(get_han_code('k', &cls), 0x1100);
  EXPECT_EQ(cls, 0);
  EXPECT_EQ(get_han_code('f', &cls), 0x1161);
  EXPECT_EQ(cls, 1);
  EXPECT_EQ(get_han_code('w', &cls), 0x11AF);
  EXPECT_EQ(cls, 2);
  EXPECT_EQ(get_han_code('/', &cls), 0x1169);
  EXPECT_EQ(get_han_code('v', &cls), 0x1169);
  EXPECT_EQ(get_han_code('9', &cls), 0x116E);
  EXPECT_EQ(get_han_code('@', &cls), 0x11EB);
  EXPECT_EQ(get_han_code('`', &cls), 0x11F9);
  // A marker value: a key without a jamo must return -1 and leave cls as it was, which the check
  // after the loop confirms.
  cls = 99;
  for (int key : {32, int('U'), int('Y'), int('['), 0, 31, 127, 200, -1})
    EXPECT_EQ(get_han_code(key, &cls), -1) << key;
  EXPECT_EQ(cls, 99);
  int with_jamo = 0;
  for (uint16_t j : keyarray) with_jamo += j != 0;
  EXPECT_EQ(with_jamo, 65);
}

TEST(Composites, OrderAndChains) {
  EXPECT_EQ(find_complex_cho(0x1102, 0x1100), 0x1113);
  // Order matters: 0x1102 then 0x1100 combines, the reverse does not.
  EXPECT_EQ(find_complex_cho(0x1100, 0x1102), -1);
  EXPECT_EQ(find_complex_cho(0x1107, 0x1109), 0x1121);
  // A composite can be the first half of a further one: 0x1107 + 0x1109 gives 0x1121, which takes
  // 0x1100 to become 0x1122.
  EXPECT_EQ(find_complex_cho(0x1121, 0x1100), 0x1122);
  EXPECT_EQ(find_complex_cho(0x114C, 0x1140), 0x1146);
  EXPECT_EQ(find_complex_cho(0x110B, 0x1140), -1);
  EXPECT_EQ(find_complex_cho(0x110B, 0x1109), 0x1145);
  EXPECT_EQ(find_complex_jung(0x1169, 0x1161), 0x116A);
  EXPECT_EQ(find_complex_jung(0x1161, 0x1161), -1);
  EXPECT_EQ(find_complex_jung(0x119E, 0x1175), 0x11A1);
  EXPECT_EQ(find_complex_jong(0x11A8, 0x11AF), 0x11C3);
  EXPECT_EQ(find_complex_jong(0x11AF, 0x11A8), 0x11B0);
  EXPECT_EQ(find_complex_jong(0x11DD, 0x11BA), 0x11DE);
}

// The same three-set old-Hangul layout and combination rules ship with
// libhangul; compare when its data files are installed, looked up in the
// data directories as XDG names them.
static std::string libhangul_file(const std::string &name) {
  // An empty variable counts as unset, and the default directories are used. The list is searched
  // in order and the first file with content wins.
  const char *dirs = getenv("XDG_DATA_DIRS");
  std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
  for (std::string dir; std::getline(list, dir, ':');) {
    std::string xml = slurp(dir + "/libhangul/keyboards/" + name);
    if (!xml.empty()) return xml;
  }
  return "";
}

TEST(LibhangulPeer, KeyboardAgrees) {
  std::string xml = libhangul_file("hangul-keyboard-3y.xml");
  if (xml.empty()) GTEST_SKIP() << "libhangul-data is not installed";
  std::regex item("<item key=\"0x([0-9a-f]+)\" value=\"0x([0-9a-f]+)\"");
  int compared = 0;
  for (std::sregex_iterator it(xml.begin(), xml.end(), item), e; it != e; ++it) {
    int key = std::stoi((*it)[1], nullptr, 16), value = std::stoi((*it)[2], nullptr, 16);
    // keyarray starts at key 33, so this check must come before the index key - 33 is used.
    if (key < 33 || key > 126) continue;
    bool jamo = value >= 0x1100 && value <= 0x11FF;
    if (keyarray[key - 33]) {
      EXPECT_EQ(keyarray[key - 33], value) << "key " << (char)key;
      compared++;
    } else if (jamo) {
      // A jamo that only libhangul has on a key is printed for information and does not fail the
      // test.
      printf("libhangul also puts U+%04X on key %c\n", value, key);
    }
  }
  // The full count shows that no key was missed, for instance because the pattern no longer fits
  // the file.
  EXPECT_EQ(compared, 65);
}

TEST(LibhangulPeer, CombinationsDifferOnlyWhereKnown) {
  std::string xml = libhangul_file("hangul-combination-full.xml");
  if (xml.empty()) GTEST_SKIP() << "libhangul-data is not installed";
  std::map<std::pair<int, int>, int> peer;
  std::regex item("first=\"0x([0-9a-f]+)\" second=\"0x([0-9a-f]+)\" result=\"0x([0-9a-f]+)\"");
  for (std::sregex_iterator it(xml.begin(), xml.end(), item), e; it != e; ++it)
    peer[{std::stoi((*it)[1], nullptr, 16), std::stoi((*it)[2], nullptr, 16)}] =
        std::stoi((*it)[3], nullptr, 16);
  // If the pattern matched nothing, every row below would look like a difference, so stop here.
  ASSERT_FALSE(peer.empty());
  // Every row of ours, looked up in libhangul's table: our rows hold where
  // the two differ, and only the differences recorded here are expected.
  struct Range {
    int lo, hi;
    int (*find)(int, int);
  };
  // Both halves of a pair are taken from the same range, so each finder is tried on all pairs of
  // its own kind.
  const Range ranges[] = {{0x1100, INITIAL_FILLER, find_complex_cho},
                          {VOWEL_FILLER, 0x11A2, find_complex_jung},
                          {0x11A8, 0x11F9, find_complex_jong}};
  std::set<std::string> differences;
  int ours_rows = 0;
  for (const Range &r : ranges)
    for (int a = r.lo; a <= r.hi; a++)
      for (int b = r.lo; b <= r.hi; b++) {
        int ours = r.find(a, b);
        if (ours == -1) continue;
        ours_rows++;
        auto it = peer.find({a, b});
        if (it != peer.end() && it->second == ours) continue;
        char s[48];
        // A result of 0000 means libhangul has no such pair.
        snprintf(s, sizeof s, "%04X+%04X=%04X (libhangul: %04X)", a, b, ours,
                 it == peer.end() ? 0 : it->second);
        differences.insert(s);
      }
  const std::set<std::string> known = {
      "114C+1140=1146 (libhangul: 0000)", "1165+119E=119F (libhangul: 0000)",
      "11BC+11A8=11EC (libhangul: 0000)", "11BC+11BC=11EE (libhangul: 0000)",
      "11BC+11BF=11EF (libhangul: 0000)",
  };
  EXPECT_EQ(ours_rows, 66 + 1 + 50 + 65);
  // The sets must be equal, so a recorded difference that disappears fails the test just as a new
  // one does.
  EXPECT_EQ(differences, known);
}
