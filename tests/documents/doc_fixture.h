// The file commands in-process: an empty document in a fresh directory that
// is drive C:'s current directory, keys queued for the dialogs beforehand,
// and a backend that stops the test, rather than the program, when a dialog
// waits for a key the test did not give. A test that expects error boxes
// lets that many waits be answered with Enter; the screen at the last wait
// is kept, so the test can look at the box that waited.
#pragma once
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../editor_edit/edit_fixture.h"
#include "../support/backend_swap.h"
#include "../support/key_queue.h"
#include "../support/test_support.h"
#include "bios.h"
#include "dos.h"
#include "function.h"
#include "hostfile.h"
#include "keys.h"

using Keys = std::vector<int>;
inline Keys operator+(Keys a, const Keys &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Keys text_keys(const std::string &s) { return Keys(s.begin(), s.end()); }
inline Keys repeat(int key, int n) { return Keys((size_t)n, key); }
// The name prompt comes prefilled with *.UC2: cleared, the name typed, Enter.
inline Keys typed_name(const std::string &name) {
  return repeat(KEY_DEL, 5) + text_keys(name) + Keys{KEY_ENTER};
}

struct OutOfKeys : std::runtime_error {
  OutOfKeys() : std::runtime_error("a dialog waited for a key the test did not give") {}
};

inline std::vector<uint8_t> &waited_screen() {
  static std::vector<uint8_t> s;
  return s;
}

inline int &answered_waits() {
  static int n;
  return n;
}

inline void out_of_keys(int) {
  waited_screen().assign(&hg_screen[0][0], &hg_screen[0][0] + sizeof hg_screen);
  if (answered_waits() <= 0) throw OutOfKeys();
  answered_waits()--;
  bios_push_key(KEY_ENTER, 0, 0);
}
inline int test_open() { return 1; }
inline void test_show(int) {}
inline void test_present(int) {}
inline void test_poll() {}
inline void test_beep() {}
inline void test_close() {}
inline const Backend test_backend = {"test",    test_open,   test_show, test_present,
                                     test_poll, out_of_keys, test_beep, test_close};

struct Docs : Edit {
  TempDir dir;
  InDirectory in_dir{dir.path};
  BackendSwap keep{&test_backend};

  void SetUp() override {
    Edit::SetUp();
    unsetenv("RIVO_DRIVE_D");
    dos_init();
    host_fault = HOST_FAULT_NONE;
    host_fault_after = 1;
    answered_waits() = 0;
    waited_screen().clear();
    fresh();
  }
  // An empty, unnamed document in the test's directory.
  static void fresh() {
    rivo_reset_state();
    snprintf(Path, sizeof Path, "%s", get_path());
    snprintf(Local_path, sizeof Local_path, "%s", Path);
  }
  void TearDown() override {
    host_fault = HOST_FAULT_NONE;
    Edit::TearDown();
  }

  static void give(const Keys &keys) {
    for (int k : keys) queue_key(k);
  }
  // Runs a command with these keys for its dialogs, and `boxes` error boxes
  // answered; all must be used.
  template <class F>
  static int run(F command, const Keys &keys, int boxes = 0) {
    give(keys);
    answered_waits() = boxes;
    int r = command();
    EXPECT_EQ(bios_keys_waiting(), 0) << "keys left over";
    EXPECT_EQ(answered_waits(), 0) << "fewer error boxes than expected";
    return r;
  }
  // The message of the error box that waited last was `message`.
  static bool box_said(const char *message) {
    return !waited_screen().empty() && message_row(waited_screen(), 12) == painted_message(message);
  }

  std::string file(const std::string &name) const { return slurp(dir / name); }
  bool exists(const std::string &name) const { return std::filesystem::exists(dir / name); }
  // The names in the directory, sorted: what a command left there.
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (auto &e : std::filesystem::directory_iterator(dir.path)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // Units as .UC2 bytes.
  static std::string uc2(const Units &units) {
    std::string s;
    for (uint16_t u : units) s += char(u >> 8), s += char(u & 0xFF);
    return s;
  }

  // The pixels of `colour` in the error box's message row, as painted by
  // the box that waited, and as `message` paints them.
  static std::vector<uint8_t> message_row(const std::vector<uint8_t> &screen, int colour) {
    std::vector<uint8_t> v;
    for (int y = 325; y < 341; y++)
      for (int x = 160; x < 600; x++) v.push_back(screen[(size_t)y * HG_WIDTH + (size_t)x] == colour);
    return v;
  }
  static std::vector<uint8_t> painted_message(const char *message) {
    static uint8_t saved[HG_HEIGHT][HG_WIDTH];
    memcpy(saved, hg_screen, sizeof saved);
    hgBoxFill(160, 325, 639, 341, 9);
    Print_s16(160, 325, message, 64, 12);
    std::vector<uint8_t> v =
        message_row(std::vector<uint8_t>(&hg_screen[0][0], &hg_screen[0][0] + sizeof hg_screen), 12);
    memcpy(hg_screen, saved, sizeof saved);
    return v;
  }
};
