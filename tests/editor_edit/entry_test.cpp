/*
 * Sends keys through press(), one pass of the main loop each, and compares the buffer, the cursor
 * and the screen with values written out by hand. A table row resets the editor, loads a small
 * document, sets the modes and types. A syllable being composed is not in Memory yet, so many rows
 * end with Esc to store it before the document is read. broken() then checks the cursor variables
 * against each other and the text, and a full repaint is compared with what the keys painted step
 * by step. The last two tests use nearly full buffers, where input has to be refused.
 */
#include "edit_fixture.h"

using Entry = Edit;

// One row of a typing table. Cells are 12 pixels per column and a cluster takes two columns, so x
// follows from the widths: "kfx " in an empty document ends at 25 + 24 + 12 = 61.
struct TypingCase {
  const char *what;
  int overwrite;
  Units doc;         // before; the cursor at its start
  std::string keys;  // typed in old-Hangul input, then Esc
  Units want;
  int x = 0;  // where the cursor ends, when given
};

// A case's document in its edit mode, the cursor at its start.
static void start(const TypingCase &c) {
  // SetUp runs once per test, not once per row, so whatever the row before left pending or
  // switched on is cleared here. Mode is not set: the tables that use this helper rely on the
  // reset leaving Hangul input on.
  rivo_reset_state();
  Edit::load(c.doc);
  Edit_mode = (uint8_t)c.overwrite;
}

// After Esc the document (less its closing CR) and the cursor are the case's, and sound.
static void expect_typed(const TypingCase &c) {
  // Stores the syllable still being composed. Without it a row such as "kf" would find the
  // document unchanged.
  Edit::press(KEY_ESC);
  Units got = Edit::doc();
  got.pop_back();
  EXPECT_EQ(got, c.want);
  // Text starts at x 25, so 0 cannot be a real position and marks a row that does not check it.
  if (c.x) {
    EXPECT_EQ(X, c.x);
  }
  EXPECT_EQ(Edit::broken(), "");
  EXPECT_TRUE(Edit::screen_is_buffer());
}

// Covers how jamo join into clusters and how a stored cluster displaces text in overwrite mode.
// Overwriting goes by columns, not units: in 'a', a cluster, 'z', the syllable "kf" covers columns
// 0 and 1, which is the 'a' and half of the cluster. The cluster goes whole, a space fills its
// other column, and 'z' stays at column 3. Over a single cluster no space is needed, but the unit
// count may still change between 2 and 3.
TEST_F(Entry, SyllablesAreAssembledAndStored) {
  const TypingCase cases[] = {
      {"initial, vowel, final, space", 0, {}, "kfx ", {0x1100, 0x1161, 0x11A8, 0x20}, 61},
      {"a vowel first gets the initial filler", 0, {}, "fk", {INITIAL_FILLER, 0x1161, 0x1100, VOWEL_FILLER}},
      {"an initial and a final get the vowel filler", 0, {}, "kx", {0x1100, VOWEL_FILLER, 0x11A8}},
      {"a final alone", 0, {}, "x", {INITIAL_FILLER, VOWEL_FILLER, 0x11A8}},
      {"two initials that combine", 0, {}, "kkf", {0x1101, 0x1161}},
      {"two initials that do not", 0, {}, "kh", {0x1100, VOWEL_FILLER, 0x1102, VOWEL_FILLER}},
      {"three initials into one", 0, {}, ";nk", {0x1122, VOWEL_FILLER}},
      {"compound vowel and final", 0, {}, "kvfxq", {0x1100, 0x116A, 0x11AA}},
      {"a jamo of an earlier kind starts a new syllable",
       0,
       {},
       "kfxf",
       {0x1100, 0x1161, 0x11A8, INITIAL_FILLER, 0x1161}},
      {"tone marks", 0, {}, "kfUY", {0x1100, 0x1161, 0x302E, 0x302F}},
      {"inserted before the text", 0, {'a', 'b'}, "kf", {0x1100, 0x1161, 'a', 'b'}},
      {"overwrite two narrow cells", 1, {'a', 'b', 'c'}, "kf", {0x1100, 0x1161, 'c'}},
      {"overwrite two narrow cells with a 3-unit syllable",
       1,
       {'a', 'b', 'c'},
       "kfx",
       {0x1100, 0x1161, 0x11A8, 'c'}},
      {"overwrite a narrow cell and half a cluster",
       1,
       {'a', 0x1102, 0x1161, 0x11AB, 'z'},
       "kf",
       {0x1100, 0x1161, 0x20, 'z'}},
      {"the same, 3 units",
       1,
       {'a', 0x1102, 0x1161, 0x11AB, 'z'},
       "kfx",
       {0x1100, 0x1161, 0x11A8, 0x20, 'z'}},
      {"the same, a cluster without final",
       1,
       {'a', 0x1102, 0x1161, 'z'},
       "kfx",
       {0x1100, 0x1161, 0x11A8, 0x20, 'z'}},
      {"the same, 2 units over 2", 1, {'a', 0x1102, 0x1161, 'z'}, "kf", {0x1100, 0x1161, 0x20, 'z'}},
      {"overwrite a cluster with a final, shrinking",
       1,
       {0x1102, 0x1161, 0x11AB, 'z'},
       "kf",
       {0x1100, 0x1161, 'z'}},
      {"overwrite a cluster without final, growing",
       1,
       {0x1102, 0x1161, 'z'},
       "kfx",
       {0x1100, 0x1161, 0x11A8, 'z'}},
      {"overwrite before the line end grows the line", 1, {'a'}, "kf", {0x1100, 0x1161}},
      {"overwrite on the CR inserts", 1, {}, "kfa", {0x1100, 0x1161, 0x11BC}},
  };
  for (const TypingCase &c : cases) {
    SCOPED_TRACE(c.what);
    start(c);
    type(c.keys);
    expect_typed(c);
  }
}

// The same keys U and Y that give tone marks in Hangul input are plain letters here. A letter over
// a cluster leaves a space in the second column, so the text after it does not shift.
TEST_F(Entry, NarrowCharacters) {
  const TypingCase cases[] = {
      {"English input keeps U and Y", 0, {}, "UY", {'U', 'Y'}},
      {"a narrow character over a cluster's initial",
       1,
       {0x1102, 0x1161, 0x11AB, 'z'},
       "a",
       {'a', 0x20, 'z'}},
      {"over a cluster without final", 1, {0x1102, 0x1161, 'z'}, "a", {'a', 0x20, 'z'}},
      {"over narrow text", 1, {'x', 'y'}, "ab", {'a', 'b'}},
      {"past the line end it inserts", 1, {'x'}, "abc", {'a', 'b', 'c'}},
  };
  // One entry per row above, in the same order, so a new row needs a new entry. The cursor stops
  // after what was typed, not after the padding space: 'a' over a cluster stores two units but
  // leaves Index at 1.
  const int index_after[] = {2, 1, 1, 2, 3};
  int n = 0;
  for (const TypingCase &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    Mode = 0;
    load(c.doc);
    Edit_mode = (uint8_t)c.overwrite;
    type(c.keys);
    Units got = doc();
    got.pop_back();
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(Index, index_after[n++]);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}

// While a syllable is pending, Backspace works on cc and han_state only, and the document stays
// 'a' and its CR. Taking back the final gives state 1 and taking back the vowel gives state 0,
// with a filler in the vowel's place. Only after the syllable is gone, at state -1, does the next
// Backspace delete stored text.
TEST_F(Entry, BackspaceTakesBackTheLastJamoThenCells) {
  load(Units{'a'});
  press(KEY_END);
  type("kfx");
  const struct {
    int state;
    uint16_t initial, vowel, final_;
  } steps[] = {{1, 0x1100, 0x1161, NO_FINAL_MARK}, {0, 0x1100, VOWEL_FILLER, NO_FINAL_MARK}};
  for (const auto &s : steps) {
    press(KEY_BACKSPACE);
    EXPECT_EQ(han_state, s.state);
    EXPECT_EQ(cc[0], s.initial);
    EXPECT_EQ(cc[1], s.vowel);
    EXPECT_EQ(cc[2], s.final_);
    EXPECT_EQ(doc(), (Units{'a', CR}));
  }
  press(KEY_BACKSPACE);  // the syllable is cancelled and the line closes up
  EXPECT_EQ(han_state, -1);
  EXPECT_EQ(X, 37);
  EXPECT_TRUE(screen_is_buffer());
  press(KEY_BACKSPACE);  // now the character before the cursor
  EXPECT_EQ(doc(), (Units{CR}));
  EXPECT_EQ(X, 25);
  press(KEY_BACKSPACE);  // at the line start: nothing, no joining
  EXPECT_EQ(doc(), (Units{CR}));
  EXPECT_TRUE(screen_is_buffer());
}

// A syllable begun with a vowel or a final holds only fillers once that jamo
// is taken back: it is cancelled, never stored as a blank cluster.
TEST_F(Entry, BackspaceThatEmptiesASyllableCancelsIt) {
  const TypingCase cases[] = {
      {"a vowel alone", 0, {}, "f\bkf ", {0x1100, 0x1161, 0x20}, 61},
      {"a final alone", 0, {}, "x\bkf ", {0x1100, 0x1161, 0x20}, 61},
      {"a vowel and a final, both taken back", 0, {}, "fx\b\bk", {0x1100, VOWEL_FILLER}},
      {"before text", 0, {'a'}, "f\b", {'a'}, 25},
      {"overwriting", 1, {'a', 'b'}, "f\bk", {0x1100, VOWEL_FILLER}},
  };
  for (const TypingCase &c : cases) {
    SCOPED_TRACE(c.what);
    start(c);
    for (unsigned char k : c.keys) {
      press(k);
      // Checked after each key, not just at the end: either nothing is pending or at least one of
      // the three slots holds a real jamo.
      EXPECT_TRUE(han_state == -1 || cc[0] != INITIAL_FILLER || cc[1] != VOWEL_FILLER ||
                  cc[2] != NO_FINAL_MARK);
    }
    expect_typed(c);
  }
}

TEST_F(Entry, BackspaceNeverJoinsLines) {
  load(Units{'a', CR, 'b'});
  press(KEY_DOWN);
  press(KEY_BACKSPACE);
  EXPECT_EQ(doc(), (Units{'a', CR, 'b', CR}));
  EXPECT_EQ(Index, 2);
}

// In insert mode Enter at Index 1 puts a CR between 'a' and 'b'. In overwrite mode it only moves
// to the start of the next line, so the document must stay the same in both later checks. Y 104 is
// the second row, 80 + 24.
TEST_F(Entry, EnterSplitsTheLineOrMovesDown) {
  load(Units{'a', 'b'});
  press(KEY_RIGHT);
  press(KEY_ENTER);
  EXPECT_EQ(doc(), (Units{'a', CR, 'b', CR}));
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(Y, 104);
  EXPECT_TRUE(screen_is_buffer());
  press(KEY_INS);  // overwrite: Enter on the last line changes nothing
  press(KEY_ENTER);
  EXPECT_EQ(doc(), (Units{'a', CR, 'b', CR}));
  EXPECT_EQ(Y, 104);
  press(KEY_UP);
  press(KEY_ENTER);
  EXPECT_EQ(doc(), (Units{'a', CR, 'b', CR}));
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(Y, 104);
}

TEST_F(Entry, EnterInTheBottomRowScrolls) {
  Units u;
  for (int i = 0; i < 16; i++) u.push_back(CR);
  load(u);
  press(KEY_CTRL_PGDN);
  EXPECT_EQ(Y, 440);
  type("kf");
  press(KEY_ENTER);
  EXPECT_EQ(Y, 440);
  EXPECT_EQ(BY, 1);
  EXPECT_EQ(Memory[15], 0x1100);
  EXPECT_EQ(Memory[17], CR);
  EXPECT_EQ(Index, 18);
  EXPECT_EQ(line_of(Index), 16);
  EXPECT_EQ(broken(), "");
  EXPECT_TRUE(screen_is_buffer());
}

// Here the expected text includes the closing CR. A negative moves_right means one step down;
// press_n then does nothing, because its loop does not run for a negative count.
TEST_F(Entry, DelAndCtrlY) {
  const struct {
    const char *what;
    Units doc;
    int moves_right, key;
    Units want;
  } cases[] = {
      {"Del on a narrow cell", {'a', 'b'}, 0, KEY_DEL, {'b', CR}},
      {"Del on a cluster", {0x1100, 0x1161, 0x11A8, 'b'}, 0, KEY_DEL, {'b', CR}},
      {"Del at the line end joins the next line", {'a', CR, 'b'}, 1, KEY_DEL, {'a', 'b', CR}},
      {"Del at the end of the document does nothing", {'a'}, 1, KEY_DEL, {'a', CR}},
      {"Ctrl+Y on the only line empties it", {'a', 0x1100, 0x1161}, 1, KEY_CTRL_Y, {CR}},
      {"Ctrl+Y takes the line and its CR", {'a', CR, 'b'}, 1, KEY_CTRL_Y, {'b', CR}},
      {"Ctrl+Y on the last line keeps its CR", {'a', CR, 'b'}, -1, KEY_CTRL_Y, {'a', CR, CR}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    load(c.doc);
    if (c.moves_right < 0) press(KEY_DOWN);
    press_n(KEY_RIGHT, c.moves_right);
    press(c.key);
    EXPECT_EQ(doc(), c.want);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}

// Del is used up by the pending syllable: the 'a' under the cursor must survive.
TEST_F(Entry, DelDiscardsTheSyllableBeingComposed) {
  load(Units{'a'});
  type("kf");
  press(KEY_DEL);
  EXPECT_EQ(doc(), (Units{'a', CR}));
  EXPECT_TRUE(screen_is_buffer());
}

// The syllable is stored before the mode changes, leaving the cursor after it at x 25 + 24 = 49.
// The last check reads Edit_mode for Ins and expects Mode 0 for the input toggle.
TEST_F(Entry, TogglesCommitFirst) {
  for (int key : {KEY_INS, KEY_TOGGLE}) {
    rivo_reset_state();
    load({});
    type("kf");
    press(key);
    EXPECT_EQ(doc(), (Units{0x1100, 0x1161, CR}));
    EXPECT_EQ(Index, 2);
    EXPECT_EQ(X, 49);
    EXPECT_EQ(key == KEY_INS ? Edit_mode : 1 - Mode, 1);
  }
}

// A cluster pulled under the cursor at x 601 would not fit: the view moves.
TEST_F(Entry, DeletionAtTheRightEdgeKeepsTheCellInView) {
  for (uint16_t pulled : {(uint16_t)'b', (uint16_t)CR}) {
    SCOPED_TRACE(pulled == CR ? "joining lines" : "deleting a narrow cell");
    rivo_reset_state();
    Units u(48, 'a');
    u.push_back(pulled);
    u.push_back(0x1100);
    u.push_back(0x1161);
    load(u);
    press(KEY_END);
    // With a 'b' after the 48 letters, End goes beyond column 48 and scrolls the view. Home brings
    // the view back, and 48 steps then reach x 25 + 48 * 12 = 601 with BX 0, as in the CR case.
    if (pulled != CR) press(KEY_HOME), press_n(KEY_RIGHT, 48);
    EXPECT_EQ(X, 601);
    EXPECT_EQ(Index, 48);
    press(KEY_DEL);
    EXPECT_EQ(Memory[Index], 0x1100);
    // The view moves one column, so the cluster at column 48 is drawn at 25 + 47 * 12 = 589.
    EXPECT_EQ(X, 589);
    EXPECT_EQ(BX, 1);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}

// A deletion that brings stray jamo together makes them one cluster: the
// cursor moves to its start.
TEST_F(Entry, DeletionThatJoinsStrayJamo) {
  const struct {
    const char *what;
    Units doc;
    int rights, key, index, x, cell;
  } cases[] = {
      {"Del of a narrow cell", {'a', 0x1100, 'b', 0x1161}, 2, KEY_DEL, 1, 37, 2},
      {"Backspace", {'a', 0x1100, 'b', 0x1161}, 3, KEY_BACKSPACE, 1, 37, 2},
      {"Del of a CR", {'a', 0x1100, CR, 0x1161, 0x11A8}, 2, KEY_DEL, 1, 37, 3},
      {"a stray final joins the cluster before",
       {'a', 0x1100, 0x1161, 0x1102, 0x1161, 0x11A8, 0x11AF},
       2,
       KEY_DEL,
       1,
       37,
       3},
      {"at the left edge of the view",
       {'a', 0x1100, 0x1161, 0x1102, 0x1161, 0x11A8, 0x11AF},
       -2,
       KEY_DEL,
       1,
       25,
       3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    load(c.doc);
    press_n(KEY_RIGHT, c.rights < 0 ? -c.rights : c.rights);
    // Index 3 is at column 3: one for 'a' and two for the first cluster. After Del the joined
    // cluster starts at column 1, left of this view, so BX has to drop to 1 while X stays at 25.
    if (c.rights < 0) {  // the cursor at x 25 with the view at column 3
      BX = 3;
      X = 25;
      print_screen(TEXT_TOP);
    }
    press(c.key);
    EXPECT_EQ(Index, c.index);
    EXPECT_EQ(X, c.x);
    EXPECT_EQ(cell_length(Index), c.cell);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}

// A buffer that cannot grow for want of memory is full where it stands, and
// refuses as one at its bound: nothing of a refused syllable is shown.
TEST_F(Entry, ABufferThatCannotGrowRefusesAsAFullOne) {
  const struct {
    int spare, mode;
    std::string keys;
    Units stored;
    int pending;  // han_state after the keys
  } cases[] = {
      {1, 1, "kf", {}, -1},
      {0, 0, "a", {}, -1},
      {0, 1, "\r", {}, -1},
      {2, 1, "kfx.", {'.'}, -1},
      {2, 1, "kf", {0x1100, 0x1161}, 1},
  };
  for (int bound : {1, 0}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(bound ? "at the bound: " : "cannot grow: ") + c.keys);
      // The rows at the bound make the buffer grow. Starting again from a new allocation gives the
      // other rows a buffer of the starting size, so that their input really needs growth.
      close_memory();
      memory_fail = 0;
      ASSERT_EQ(memory_allocation(), 1);
      rivo_reset_state();
      load(letter_lines((bound ? MEMORY_UNITS : MEMORY_START_UNITS) - 1 - c.spare));
      // Set after the load, so that only growth caused by the typed keys fails.
      memory_fail = !bound;
      Mode = (uint8_t)c.mode;
      // The cursor goes to the end of the second line, Index 79, so an insertion would have to
      // shift the text after it, and damage there would show in the comparison.
      press(KEY_DOWN);
      press(KEY_END);
      Units want = doc();
      want.insert(want.begin() + Index, c.stored.begin(), c.stored.end());
      auto screen_before = text_area();
      for (unsigned char k : c.keys) press(k == '\r' ? (int)KEY_ENTER : (int)k);
      // Read before Esc: a syllable that does not fit must already be dropped by then, while one
      // that fits in the two spare units is still pending.
      EXPECT_EQ(han_state, c.pending);
      if (c.pending == -1 && c.stored.empty()) {
        EXPECT_TRUE(text_area() == screen_before);
      }
      press(KEY_ESC);
      EXPECT_EQ(doc(), want);
      EXPECT_EQ(broken(), "");
      EXPECT_TRUE(screen_is_buffer());
    }
  }
  memory_fail = 0;
}

// A full buffer refuses: the document stays whole and the screen shows it.
TEST_F(Entry, RefusedInputLeavesBufferAndScreenAsTheyWere) {
  const struct {
    const char *what;
    int spare;  // units the buffer can still take
    int mode, overwrite;
    std::string keys;
    Units stored;  // what the keys could still store at the cursor
  } cases[] = {
      {"a narrow character", 0, 0, 0, "a", {}},
      {"a syllable", 1, 1, 0, "kf ", {0x20}},
      {"a 3-unit syllable with room for 2", 2, 1, 0, "kfx", {}},
      {"a syllable typed over the line end", 0, 1, 1, "kf", {}},
      {"Enter", 0, 1, 0, "\r", {}},
      // Only the refused syllable is lost; the key after it is handled as usual.
      {"a character after a refused syllable", 2, 1, 0, "kfx.", {'.'}},
      {"an initial after a refused syllable", 2, 1, 0, "kfxhf", {0x1102, 0x1161}},
      {"a vowel after a refused syllable", 2, 1, 0, "kfxf", {INITIAL_FILLER, 0x1161}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    // One unit is kept for the closing CR that load adds, so spare is exactly what the keys can
    // still use.
    load(letter_lines(MEMORY_UNITS - 1 - c.spare));
    Mode = (uint8_t)c.mode;
    Edit_mode = (uint8_t)c.overwrite;
    press(KEY_DOWN);
    press(KEY_END);
    Units before = doc();
    int index = Index, x = X;
    for (unsigned char k : c.keys) press(k == '\r' ? (int)KEY_ENTER : (int)k);
    press(KEY_ESC);
    // The expected text is the old document with the accepted units put in at the old cursor. For
    // "kfx." with two units spare, the three-unit syllable is lost and '.' alone goes in.
    Units want = before;
    want.insert(want.begin() + index, c.stored.begin(), c.stored.end());
    EXPECT_EQ(doc(), want);
    if (c.stored.empty()) {
      EXPECT_EQ(doc(), before);
      EXPECT_EQ(Index, index);
      EXPECT_EQ(X, x);
    }
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(screen_is_buffer());
  }
}
