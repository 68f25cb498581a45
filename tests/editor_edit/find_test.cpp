#include "edit_fixture.h"
#include "find.h"
#include "select.h"
#include "undo.h"

using Find = Edit;

// Keys for the prompt and the questions, queued before the command that
// reads them: characters as typed, and the named keys.
static void queue(const std::string &keys) {
  for (unsigned char c : keys) bios_push_key(c, 0, 0);
}
static void queue_enter() { bios_push_key(13, 0x1C, 0); }
static void queue_toggle() { bios_push_key(' ', 0x39, SHIFT_LEFT); }

// 가 ㄱ 각 가〮 가: a syllable alone, inside a longer cluster, with a tone
// mark, and alone again.
static const Units doc_ga = {0x1100, 0x1161, ' ',         0x1100, 0x1161, 0x11A8, ' ',
                             0x1100, 0x1161, TONE_MARK_1, ' ',    0x1100, 0x1161};

TEST_F(Find, ASyllableMatchesOnlyAWholeClusterAndTheSearchWraps) {
  load(doc_ga);
  press(KEY_END);
  queue("kf");
  queue_enter();
  press(KEY_CTRL_F);
  EXPECT_EQ(range(), "0..2") << "from the end it wraps to the start";
  EXPECT_EQ(Index, 2);
  EXPECT_EQ(broken(), "");
  EXPECT_EQ(screen_difference(), "");
  press(KEY_CTRL_G);
  EXPECT_EQ(range(), "11..13") << "not inside 각, not 가 with its tone mark";
  EXPECT_EQ(screen_difference(), "");
  press(KEY_CTRL_G);
  EXPECT_EQ(range(), "0..2");
}

TEST_F(Find, TheToneMarksCanBeIgnored) {
  load(doc_ga);
  press(KEY_RIGHT);
  queue("kf\t");  // Tab: ignore tone marks
  queue_enter();
  press(KEY_CTRL_F);
  EXPECT_EQ(range(), "7..10") << "the tone mark goes with its syllable";
  // A pattern with a tone mark, tone marks counted again.
  rivo_reset_state();
  load(doc_ga);
  queue("kfU");
  queue_enter();
  press(KEY_CTRL_F);
  EXPECT_EQ(range(), "7..10");
}

TEST_F(Find, TextThatIsNowhereIsSaidSo) {
  load(Units{0x1100, 0x1161, 0x11A8, ' ', 'a', 'b'});  // 각 ab
  unsigned long bells = bios_bell_count();
  queue("kf");  // 가 only inside 각
  queue_enter();
  queue(" ");  // the key that closes the message
  press(KEY_CTRL_F);
  EXPECT_EQ(range(), "none");
  EXPECT_EQ(bios_bell_count(), bells + 1);
  EXPECT_EQ(bios_keys_waiting(), 0);
  // English after the toggle chord, and Backspace in the prompt.
  queue_toggle();
  queue("axb");
  bios_push_key(8, 0x0E, 0);
  bios_push_key(8, 0x0E, 0);
  queue("b");
  queue_enter();
  press(KEY_CTRL_F);
  EXPECT_EQ(range(), "4..6");
  EXPECT_EQ(Mode, 1) << "the prompt's input mode is its own";
  EXPECT_EQ(broken(), "");
  EXPECT_EQ(screen_difference(), "");
}

TEST_F(Find, ReplaceAsksForEachMatchAndAllIsOneUndoStep) {
  Units start = {'a', 0x1100, 0x1161, 'b', 0x1100, 0x1161, 'c', 0x1100, 0x1161, 'd'};
  load(start);
  press(KEY_RIGHT);
  press(KEY_RIGHT);  // after the first 가: it comes last, after the wrap
  queue("kf");
  queue_enter();
  queue_toggle();
  queue("X");
  queue_enter();
  queue("nya");  // skip the second, replace the third and then all
  press(KEY_CTRL_R);
  EXPECT_EQ(body(), (Units{'a', 'X', 'b', 0x1100, 0x1161, 'c', 'X', 'd'}));
  EXPECT_EQ(range(), "none");
  EXPECT_EQ(broken(), "");
  EXPECT_EQ(screen_difference(), "");
  press(KEY_CTRL_Z);
  EXPECT_EQ(body(), start);
  EXPECT_EQ(undo_steps(), 0);
}

// While the prompt has the buffer, the document is still what the rescue
// file and --dump write.
TEST_F(Find, ThePromptsLineLeavesTheDocumentBytesAlone) {
  load(Units{'a', 'b'});
  uint8_t before[64], during[64];
  size_t n = document_bytes(before, 1);
  static uint16_t line[BUFFER_GUARD + 16];
  const uint16_t text[] = {'x', 'y', 'z'};
  lend_buffer(line, text, 3, TEXT_BOTTOM_ROW);
  EXPECT_EQ(document_bytes(during, 1), n);
  EXPECT_EQ(memcmp(before, during, n), 0);
  return_buffer();
  EXPECT_EQ(body(), (Units{'a', 'b'}));
}
