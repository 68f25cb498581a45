// The cell rule of cells.h against the rule written as a pattern over the
// units' classes, i v f? or one unit, on random lines of jamo, fillers,
// line-end marks and ASCII: every reader (forward, backward, from inside a
// cluster) must cut a line where the pattern does.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cell.h"

static char class_letter(uint16_t u) {
  if (u >= 0x1100 && u <= 0x115F) return 'i';
  if (u >= 0x1160 && u <= 0x11A2) return 'v';
  if (u >= 0x11A8 && u <= 0x11FA) return 'f';
  return 'n';
}

// Units of each cell of the line, as the pattern cuts it.
static std::vector<int> cells_by_pattern(const std::vector<uint16_t> &line) {
  std::string letters;
  for (uint16_t u : line) letters += class_letter(u);
  static const std::regex cell("ivf?|.");
  std::vector<int> cells;
  for (auto m = std::sregex_iterator(letters.begin(), letters.end(), cell); m != std::sregex_iterator(); ++m)
    cells.push_back(int(m->length()));
  return cells;
}

TEST(Cells, EveryReaderCutsWhereThePatternDoes) {
  static const uint16_t pool[] = {0x1100, 0x1112, 0x115F, 0x1160, 0x1161, 0x11A2, 0x11A3,
                                  0x11A8, 0x11F9, 0x11FA, 0x11FB, 0x10FF, 'a',    0x302E};
  std::mt19937 random(22);
  for (int round = 0; round < 2000; round++) {
    std::vector<uint16_t> units = {0x000D, 0x000D};  // what lies before the line
    int length = int(random() % 12);
    for (int k = 0; k < length; k++) units.push_back(pool[random() % (sizeof pool / sizeof *pool)]);
    units.push_back(0x000D);
    const uint16_t *line = units.data() + 2;
    std::vector<int> want = cells_by_pattern(std::vector<uint16_t>(line, line + length));
    SCOPED_TRACE(round);
    int p = 0, previous = 1;
    for (int n : want) {
      ASSERT_EQ(cell_units(line + p), n) << "at " << p;
      ASSERT_EQ(cluster_length(line + p), n == 1 ? 0 : n) << "at " << p;
      if (p > 0) {
        ASSERT_EQ(cell_units_before(line + p, p), previous) << "at " << p;
      }
      for (int k = 0; k < n; k++) {
        ASSERT_EQ(units_into_cluster(line + p + k), k) << "at " << p + k;
      }
      p += n, previous = n;
    }
    ASSERT_EQ(p, length);
    EXPECT_EQ(cell_units(line + p), 1);  // the line end is a narrow cell of its own
  }
}
