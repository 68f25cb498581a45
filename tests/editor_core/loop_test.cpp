#include "fixture.h"
#include "keys.h"

using Loop = Editor;

static std::vector<uint16_t> doc() { return std::vector<uint16_t>(Memory, Memory + End_index + 1); }

// Keys the dispatch table does not list still end the syllable being
// composed: it is stored, the cursor moves past it, and the loop goes on.
TEST_F(Loop, KeysOutsideTheTableCommitTheSyllable) {
  const struct {
    const char *what;
    int key;
  } cases[] = {{"Esc", KEY_ESC},
               {"Tab", KEY_TAB},
               {"F10 (menu closed)", KEY_F10},
               {"F1", KEY_F1},
               {"Alt+Q", KEY_ALT_Q}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    rivo_reset_state();
    EXPECT_EQ(dispatch_key('k'), 1);
    EXPECT_EQ(dispatch_key('f'), 1);
    EXPECT_EQ(doc(), (std::vector<uint16_t>{CR}));  // nothing stored while composing
    bios_push_key(27, 0x01, 0);                     // closes whatever the key opens
    EXPECT_EQ(dispatch_key(c.key), 1);
    bios_clear_keys();
    EXPECT_EQ(doc(), (std::vector<uint16_t>{0x1100, 0x1161, CR}));
    EXPECT_EQ(Index, 2);
    EXPECT_EQ(X, 49);
    EXPECT_EQ(han_state, -1);
    EXPECT_EQ(wincount, -1);
  }
}

// A printable key marks the document modified even when the buffer is full
// and nothing can be stored.
TEST_F(Loop, PrintableKeyMarksTheDocumentEvenWhenFull) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    rivo_reset_state();
    std::vector<uint16_t> full(MEMORY_UNITS - 1, 'a');
    for (size_t i = 39; i < full.size(); i += 40) full[i] = CR;
    load(full);
    auto before = doc();
    Mode = (uint8_t)mode;
    Change_flag = -1;
    dispatch_key('a');
    dispatch_key(27);
    EXPECT_EQ(doc(), before);
    EXPECT_EQ(Change_flag, 1);
  }
}

TEST_F(Loop, StartsAsANewDocument) {
  rivo_reset_state();
  EXPECT_STREQ(File_name, "NONAME.UC2");
  EXPECT_EQ(Mode, 1);
  EXPECT_EQ(Edit_mode, 0);
  EXPECT_EQ(Change_flag, -1);
  EXPECT_EQ(BY + (Y - 80) / 24 + 1, 1);
  EXPECT_EQ(BX + (X - 25) / 12 + 1, 1);
  EXPECT_EQ(doc(), (std::vector<uint16_t>{CR}));
}
