/*
 * Checks the printer port as the editor sees it: a BIOS status byte and a stream to print on, both
 * directed by the RIVO_PRN variable. The fixture gives each test a fresh directory for plain files
 * and FIFOs that take the printer's place. A test sets the variable first, then asks for the
 * status or opens the port, and closes the stream before it reads what arrived.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bios.h"
#include "printer_port.h"
#include "test_support.h"

class PrinterPort : public testing::Test {
protected:
  // Must stay above dir, whose initial value is made from it.
  TempDir tmp;
  std::string dir = tmp.path.string() + "/";
  void TearDown() override { unsetenv("RIVO_PRN"); }
  // The variable stays set after the call, so a prn_open that follows uses the same path.
  int status_of(const std::string &path) {
    setenv("RIVO_PRN", path.c_str(), 1);
    return bios_printer_status(0);
  }
};

TEST_F(PrinterPort, StatusOfWhatPrnNames) {
  std::string file = dir + "out.prn", fifo = dir + "fifo", readonly = dir + "ro.prn";
  std::ofstream(file).put('x');
  std::ofstream(readonly).put('x');
  chmod(readonly.c_str(), 0444);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(status_of(file), 0x90);
  EXPECT_EQ(status_of(fifo), 0x90);
  EXPECT_EQ(status_of(dir + "new.prn"), 0x90);  // the job makes it
  EXPECT_EQ(status_of(dir + "missing/new.prn"), 0x01);
  EXPECT_EQ(status_of("/dev/rivo-no-such-printer"), 0x01);  // a device is never made
  EXPECT_EQ(status_of(dir), 0x01);                          // a directory takes no print
  EXPECT_EQ(status_of("/dev/null"), 0x90);                  // a device without a port status takes data
  if (getuid() != 0) {                                      // root may write anywhere
    EXPECT_EQ(status_of(readonly), 0x01);
  }
  setenv("RIVO_PRN", file.c_str(), 1);
  EXPECT_EQ(bios_printer_status(1), 0x01);  // there is only LPT1
}

TEST_F(PrinterPort, PortBitsBecomeBiosBits) {
  // The results fit one rule: drop the low three bits, then flip 0x40 and 0x08. For 0xDF that is
  // 0xD8, then 0x90.
  const struct {
    int lp, bios;
  } cases[] = {
      {0xD8, 0x90},  // idle: not busy, acknowledge inactive, selected, no error
      {0x58, 0x10},  // busy
      {0xF8, 0xB0},  // out of paper
      {0xD0, 0x98},  // error line active
      {0x98, 0xD0},  // acknowledge pulse
      {0xDF, 0x90},  // the low three bits are not status
  };
  for (const auto &c : cases) EXPECT_EQ(prn_bios_status(c.lp), c.bios) << std::hex << c.lp;
}

TEST_F(PrinterPort, PrintingToAFileAppends) {
  std::string file = dir + "out.prn";
  std::ofstream(file) << "before,";
  setenv("RIVO_PRN", file.c_str(), 1);
  FILE *f = prn_open();
  ASSERT_NE(f, nullptr);
  // The string is split because E is a hex digit and would otherwise be read as part of the \x1B
  // escape.
  fwrite("\x1B"
         "E\x0C",
         1, 3, f);
  prn_close(f);
  std::ifstream in(file, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "before,\x1B"
                 "E\x0C");
}

TEST_F(PrinterPort, AFifoOpensOnlyWithAReaderAndNeverHangs) {
  std::string fifo = dir + "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("RIVO_PRN", fifo.c_str(), 1);
  // Without a reader the open has to fail at once; a blocking open would wait here for ever. The
  // status of such a FIFO is still 0x90, as the first test shows.
  EXPECT_EQ(prn_open(), nullptr);

  // O_NONBLOCK lets the reading end open while nobody writes yet.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FILE *f = prn_open();
  ASSERT_NE(f, nullptr);
  fwrite("ok", 1, 2, f);
  prn_close(f);
  char buf[8] = {};
  EXPECT_EQ(read(reader, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "ok");
  close(reader);
}

TEST_F(PrinterPort, NothingToPrintOn) {
  for (std::string path : {dir + "missing/new.prn", std::string("/dev/rivo-no-such-printer")}) {
    EXPECT_EQ(status_of(path), 0x01) << path;
    EXPECT_EQ(prn_open(), nullptr) << path;
    // Neither the status request nor the failed open may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
  }
}
