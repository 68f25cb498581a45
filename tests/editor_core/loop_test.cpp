#include <algorithm>
#include <string>

#include "../support/key_queue.h"
#include "fixture.h"
#include "function.h"
#include "help.h"
#include "printer.h"
#include "rescue.h"
#include "screen.h"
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
    dispatch_key(KEY_ESC);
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

// Whatever a test or a session left behind, the reset gives the start state:
// no window open, nothing pending, no saved area held.
TEST_F(Loop, ResetClearsWhatASessionLeft) {
  dispatch_key('k');
  Mode = 0;
  Edit_mode = 1;
  bk_color = 3;
  char_color = 9;
  Rescreen = 1;
  strcpy(File_name, "LETTER.UC2");
  strcpy(Local_path, "C:\\WORK\\");
  strcpy(Path, "C:\\WORK\\");
  memory_fail = 1;
  cur_head = 2;
  cur_item = 1;
  printer_kind = PRINTER_KSSM;
  Top_margin = 40;
  Curparag = 3;
  queue_key(KEY_ENTER);  // each refused open reports it in the error box
  queue_key(KEY_ENTER);
  for (int i = 0; i < MAX_WINDOWS + 2; i++) Open_window(10 * i, 10, 40, 40);
  EXPECT_EQ(bios_keys_waiting(), 0);
  window_memory_limit = 0;

  rivo_reset_state();
  EXPECT_EQ(Mode, 1);
  EXPECT_EQ(Edit_mode, 0);
  EXPECT_EQ(han_state, -1);
  EXPECT_EQ(bk_color, 7);
  EXPECT_EQ(char_color, 0);
  EXPECT_EQ(Rescreen, -1);
  EXPECT_STREQ(File_name, "NONAME.UC2");
  EXPECT_STREQ(Local_path, "");
  EXPECT_STREQ(Path, "");
  EXPECT_EQ(memory_fail, 0);
  EXPECT_EQ(cur_head, 0);
  EXPECT_EQ(cur_item, 0);
  EXPECT_EQ(printer_kind, PRINTER_PCL);
  EXPECT_EQ(Top_margin, 5);
  EXPECT_EQ(Curparag, 0);
  EXPECT_STREQ(rescue_written(), "");
  EXPECT_EQ(wincount, -1);
  EXPECT_EQ(window_memory_limit, -1);
  const uint16_t empty[3] = {INITIAL_FILLER, VOWEL_FILLER, NO_FINAL_MARK};
  EXPECT_TRUE(std::equal(cc, cc + 3, empty));
  // The overflowed opens are forgotten too: the next window is the first.
  EXPECT_EQ(Open_window(10, 10, 40, 40), 1);
  EXPECT_EQ(wincount, 0);
  Close_window();
  EXPECT_EQ(wincount, -1);
}

// No memory for the document: one line on the console, a bell, status 255.
TEST_F(Loop, NoMemoryForTheDocument) {
  close_memory();
  memory_fail = 1;
  testing::internal::CaptureStdout();
  int status = rivo_main();
  std::string out = testing::internal::GetCapturedStdout();
  memory_fail = 0;
  memory_allocation();
  EXPECT_EQ(status, 255);
  EXPECT_EQ(out, " memory full !!! \a\n");
}
