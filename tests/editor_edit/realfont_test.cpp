#include <random>

#include "edit_fixture.h"

// The same editing with the editor's own fonts, whose glyphs reach the edges
// of their cells as real letters do: after every key the screen is what a
// fresh repaint of the buffer shows.
struct RealFont : Edit {
  void SetUp() override {
    Editor::SetUp();
    Init_old_han();
    Init_han();
    hgBoxFill(0, 0, 639, 479, bk_color);
    print_screen(TEXT_TOP);
  }
};

// While a syllable is composed in insert mode the screen shows the document
// as it will be once the syllable is stored. (In overwrite mode a line-end
// mark the syllable covers comes back only when it is stored.)
static std::string pending_difference() {
  if (Edit_mode == 1 && Memory[Index] != CR) return "";
  int n = han_state == 2 ? 3 : 2;
  int32_t end = End_index;
  int16_t flag = Change_flag;
  insert_memory(n);
  for (int i = 0; i < n; i++) Memory[Index + i] = cc[i];
  std::string why = Edit::screen_difference();
  delete_memory(n);
  End_index = end;
  Change_flag = flag;
  return why;
}

static const int real_keys[] = {
    'k',        'f',      'w',      'x',           'j',           'd',           'r',        'v',
    'l',        '3',      'q',      'G',           'F',           'J',           'N',        'a',
    'b',        'A',      'U',      'Y',           ' ',           'g',           'y',        'p',
    'k',        'f',      'w',      ' ',           KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER,  KEY_DEL,
    KEY_CTRL_Y, KEY_HOME, KEY_END,  KEY_UP,        KEY_DOWN,      KEY_LEFT,      KEY_RIGHT,  KEY_LEFT,
    KEY_RIGHT,  KEY_PGUP, KEY_PGDN, KEY_CTRL_PGUP, KEY_CTRL_PGDN, KEY_INS,       KEY_TOGGLE, KEY_ESC,
    KEY_ENTER,  KEY_DOWN};

TEST_F(RealFont, TheScreenFollowsTheBufferAfterEveryKey) {
  for (unsigned seed = 21; seed <= 24; seed++) {
    rivo_reset_state();
    print_screen(TEXT_TOP);
    std::mt19937 rng(seed);
    for (int i = 0; i < 1500; i++) {
      if (rng() % 40 == 0) {
        for (int n = (int)(rng() % 60); n > 0; n--) press(rng() % 2 ? 'k' : 'd');
      }
      int key = real_keys[rng() % (sizeof real_keys / sizeof real_keys[0])];
      press(key);
      ASSERT_EQ(broken(), "") << "seed " << seed << ", key " << i;
      ASSERT_EQ(han_state == -1 ? screen_difference() : pending_difference(), "")
          << "seed " << seed << ", key " << i << " (" << key << ")";
    }
  }
}
