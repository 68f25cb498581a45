#include <algorithm>
#include <random>

#include "fixture.h"

using Buffer = Editor;

TEST_F(Buffer, InitPointerMakesTheEmptyDocument) {
  load({'A', 'B', CR, 'C'});
  Index = 2;
  X = 49;
  Y = 104;
  BX = 3;
  BY = 1;
  Change_flag = 1;
  init_pointer();
  EXPECT_EQ(Memory[0], CR);
  EXPECT_EQ(End_index, 0);
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(X, 25);
  EXPECT_EQ(Y, 80);
  EXPECT_EQ(BX, 0);
  EXPECT_EQ(BY, 0);
  EXPECT_EQ(Change_flag, -1);
}

TEST_F(Buffer, InsertOpensRoomUpToTheCapacity) {
  std::vector<uint16_t> doc(MEMORY_UNITS - 2, 'x');
  doc.push_back(CR);
  load(doc);
  ASSERT_EQ(End_index, MEMORY_UNITS - 2);
  Index = 5;
  Change_flag = -1;
  EXPECT_EQ(insert_memory(2), -1);
  EXPECT_EQ(End_index, MEMORY_UNITS - 2);
  EXPECT_EQ(Change_flag, -1);
  EXPECT_EQ(insert_memory(1), 1);
  EXPECT_EQ(End_index, MEMORY_UNITS - 1);
  EXPECT_EQ(Memory[MEMORY_UNITS - 1], CR);
  EXPECT_EQ(Change_flag, 1);
  EXPECT_EQ(insert_memory(1), -1);
}

TEST_F(Buffer, InsertMovesTheTailWithTheClosingCr) {
  load({'a', 'b', CR});
  Index = 1;
  ASSERT_EQ(insert_memory(2), 1);
  Memory[1] = 'X';
  Memory[2] = 'Y';
  std::vector<uint16_t> got(Memory, Memory + End_index + 1);
  EXPECT_EQ(got, (std::vector<uint16_t>{'a', 'X', 'Y', 'b', CR}));
}

TEST_F(Buffer, DeleteNeverTakesTheClosingCr) {
  load({'a', 'b', CR});
  Index = 2;
  Change_flag = -1;
  delete_memory(1);
  EXPECT_EQ(End_index, 2);
  EXPECT_EQ(Change_flag, -1);
  Index = 0;
  delete_memory(5);  // more than the line holds: stops at the CR
  EXPECT_EQ(End_index, 0);
  EXPECT_EQ(Memory[0], CR);
  EXPECT_EQ(Change_flag, 1);
}

TEST_F(Buffer, LineStepping) {
  // line 0 "ab", line 1 empty, line 2 "c"
  load({'a', 'b', CR, CR, 'c', CR});
  Index = 4;
  EXPECT_EQ(pointer_down(), -1);  // last line
  EXPECT_EQ(Index, 4);
  EXPECT_EQ(pointer_up(), 1);
  EXPECT_EQ(Index, 3);  // the empty line
  EXPECT_EQ(pointer_up(), 1);
  EXPECT_EQ(Index, 0);
  Index = 1;
  EXPECT_EQ(pointer_up(), -1);  // first line
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(pointer_down(), 1);
  EXPECT_EQ(Index, 3);  // lands on the empty line's CR
  Index = 3;
  memory_home();
  EXPECT_EQ(Index, 3);
  Index = 5;
  memory_home();
  EXPECT_EQ(Index, 4);
}

// The scans read four units at a time: every CR place in the word, units
// whose bytes hold 0x0D without being CR, and the ends of the document.
TEST_F(Buffer, LineScansAgreeWithAWalkUnitByUnit) {
  static const uint16_t units[] = {'a', CR, 0x0D00, 0x110D, 0x116D, 0x0D0D, 0x800D, 0xFFFF, 0};
  std::mt19937 rng(7);
  for (int round = 0; round < 300; round++) {
    std::vector<uint16_t> doc(rng() % 23);
    for (uint16_t &u : doc) u = units[rng() % (sizeof units / sizeof units[0])];
    load(doc);
    for (int p = 0; p <= End_index; p++) {
      int s = p, e = p;
      while (s > 0 && Memory[s - 1] != CR) s--;
      while (Memory[e] != CR) e++;
      ASSERT_EQ(line_start(p), s) << round << " at " << p;
      ASSERT_EQ(line_end(p), e) << round << " at " << p;
      for (int to = p; to <= End_index + 1; to++)
        ASSERT_EQ(count_line_ends(p, to), (int)std::count(Memory + p, Memory + to, (uint16_t)CR));
    }
  }
}

// The block grows under a document that outgrows it and keeps every unit;
// when no memory is left to grow, the insertion is refused as at the bound.
TEST_F(Buffer, TheBufferGrowsAndAFailedGrowthRefusesAsAFullOne) {
  close_memory();
  ASSERT_EQ(memory_allocation(), 1);
  std::vector<uint16_t> doc;
  for (int i = 0; i < MEMORY_START_UNITS - 1; i++) doc.push_back(i % 30 == 29 ? CR : 'a' + i % 26);
  doc.push_back(CR);  // the block is full
  load(doc);
  Index = 7;
  ASSERT_EQ(insert_memory(1), 1);
  Memory[7] = 'X';
  doc.insert(doc.begin() + 7, 'X');
  EXPECT_EQ(std::vector<uint16_t>(Memory, Memory + End_index + 1), doc);
  EXPECT_EQ(insert_memory(MEMORY_START_UNITS), 1);  // doubled more than once
  delete_memory(MEMORY_START_UNITS);
  EXPECT_EQ(std::vector<uint16_t>(Memory, Memory + End_index + 1), doc);

  close_memory();
  ASSERT_EQ(memory_allocation(), 1);
  doc.erase(doc.begin() + 7);
  load(doc);
  memory_fail = 1;
  Change_flag = -1;
  EXPECT_EQ(insert_memory(1), -1);
  EXPECT_EQ(End_index, MEMORY_START_UNITS - 1);
  EXPECT_EQ(Change_flag, -1);
  EXPECT_EQ(memory_reserve(MEMORY_START_UNITS + 1), -1);
  memory_fail = 0;
  EXPECT_EQ(memory_reserve(MEMORY_UNITS + 1), -1);
  EXPECT_EQ(insert_memory(1), 1);
}

TEST_F(Buffer, PointerUpOverAnEmptyFirstLine) {
  load({CR, 'a', CR});
  Index = 2;
  EXPECT_EQ(pointer_up(), 1);
  EXPECT_EQ(Index, 0);
}

TEST_F(Buffer, CellExtents) {
  // initial vowel final, narrow, initial vowel, initial vowel, CR
  load({0x1100, 0x1161, 0x11A8, 'a', 0x1102, 0x1161, 0x1103, 0x1161, CR});
  EXPECT_EQ(cell_length(0), 3);
  EXPECT_EQ(cell_length(3), 1);
  EXPECT_EQ(cell_length(4), 2);
  EXPECT_EQ(cell_length(6), 2);
  EXPECT_EQ(cell_back_length(3), 3);
  EXPECT_EQ(cell_back_length(4), 1);
  EXPECT_EQ(cell_back_length(6), 2);
  EXPECT_EQ(cell_back_length(8), 2);
}

// Jamo out of cluster order are narrow cells of their own, and no cell
// reaches past a line end.
TEST_F(Buffer, CellsOfMalformedText) {
  struct Case {
    std::vector<uint16_t> units;
    std::vector<int> cells;
  };
  const Case cases[] = {
      {{0x1161, 0x11A8, CR}, {1, 1}},                  // vowel and final without an initial
      {{0x1100, CR}, {1}},                             // initial at the line end
      {{0x1100, 0x11A8, 'a', CR}, {1, 1, 1}},          // initial then final
      {{INITIAL_FILLER, 0x1100, 0x1161, CR}, {1, 2}},  // lone filler before a cluster
      {{0x000A, 0x4E00, 0x1100, 0x1161, 0x11A8, 0x11A8, CR}, {1, 1, 3, 1}},
  };
  for (const Case &c : cases) {
    load(c.units);
    std::vector<int> got;
    for (int p = 0; Memory[p] != CR; p += got.back()) got.push_back(cell_length(p));
    EXPECT_EQ(got, c.cells);
    int p = End_index;
    for (int i = (int)got.size() - 1; i >= 0; i--) {
      EXPECT_EQ(cell_back_length(p), got[i]) << "cell " << i;
      p -= got[i];
    }
  }
}

TEST_F(Buffer, AllocationFailureIsReported) {
  memory_fail = 1;
  EXPECT_EQ(memory_allocation(), -1);
  memory_fail = 0;
}
