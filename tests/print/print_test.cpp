#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "print_fixture.h"
#include "rescue.h"

static const char *const NOT_CONNECTED = " - 프린터가 연결되지 않았습니다. - "_j;
static const char *const NO_PAPER = "  -  종이가 없습니다.    -  "_j;
static const char *const NOT_PRINTED = " - 인쇄를 마치지 못했습니다. - "_j;

// ---- the print image ----

struct Cell {
  int x;
  uint16_t u[3];  // a cluster (initial, vowel, final) or a narrow glyph number in u[0]
};

TEST_F(Print, CellsOfALine) {
  const uint16_t F = NO_FINAL_MARK;
  const struct {
    const char *name;
    Units units;
    int drawn;
    std::vector<Cell> cells;
  } cases[] = {
      {"empty line", {CR}, 1, {{0, {13}}}},
      {"two clusters and A",
       {0x1100, 0x1161, 0x1102, 0x1165, 0x11AB, 'A', CR},
       7,
       {{0, {0x1100, 0x1161, F}}, {24, {0x1102, 0x1165, 0x11AB}}, {48, {'A'}}, {60, {13}}}},
      {"cluster after a narrow unit, from the middle of byte 1",
       {'A', 0x1100, 0x1161, 0x11A8, CR},
       5,
       {{0, {'A'}}, {12, {0x1100, 0x1161, 0x11A8}}, {36, {13}}}},
      {"tone marks are narrow glyphs 256 and 257",
       {0x302E, 0x1100, 0x1161, 0x302F, CR},
       5,
       {{0, {256}}, {12, {0x1100, 0x1161, F}}, {36, {257}}, {48, {13}}}},
      {"initial and vowel, then the next cluster's initial",
       {0x1100, 0x1161, 0x1102, 0x1161, CR},
       5,
       {{0, {0x1100, 0x1161, F}}, {24, {0x1102, 0x1161, F}}, {48, {13}}}},
      {"archaic jamo and the fillers",
       {0x1140, 0x119E, 0x11EB, 0x115F, 0x1161, 0x1100, 0x1160, CR},
       8,
       {{0, {0x1140, 0x119E, 0x11EB}}, {24, {0x115F, 0x1161, F}}, {48, {0x1100, 0x1160, F}}, {72, {13}}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Image want = blank();
    for (const Cell &cell : c.cells) {
      if (find_cjj(cell.u[0]) == 0)
        place_cluster(want, cell.x, cell.u[0], cell.u[1], cell.u[2]);
      else
        place_eng(want, cell.x, cell.u[0]);
    }
    memset(p_image, 0xFF, sizeof p_image);  // the image is cleared for every line
    EXPECT_EQ(make_image(c.units.data()), c.drawn);
    EXPECT_EQ(p_image_now(), want);
  }
}

// A line wider than the image goes on on further image lines; a line end
// with no room left is not drawn, as on the screen.
TEST_F(Print, WideLinesContinue) {
  auto repeat = [](Units unit, int n) {
    Units u;
    for (int i = 0; i < n; i++) u.insert(u.end(), unit.begin(), unit.end());
    return u;
  };
  auto cat = [](Units a, const Units &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Units ga = {0x1100, 0x1161};
  const struct {
    const char *name;
    Units line;
    std::vector<int> drawn;  // units of each image line
  } cases[] = {
      {"160 narrow units fill the image; the line end is dropped", repeat({'A'}, 160), {161}},
      {"161 narrow units", repeat({'A'}, 161), {160, 2}},
      {"80 clusters", repeat(ga, 80), {161}},
      {"a cluster that does not fit starts the next image line",
       cat(cat(repeat(ga, 79), {'A'}), ga),
       {159, 3}},
      {"three image lines", repeat({'A'}, 330), {160, 160, 11}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Units line = c.line;
    line.push_back(CR);
    std::vector<int> drawn;
    for (size_t k = 0; k < line.size() && drawn.size() < 10;) {
      drawn.push_back(make_image(line.data() + k));
      k += (size_t)drawn.back();
    }
    EXPECT_EQ(drawn, c.drawn);
  }
  // The job sends every image line: the 161 units take two.
  load(repeat({'A'}, 161));
  EXPECT_EQ(job().size(), 2 + 7 + 5 + 2 * 24 * (7 + 240) + 5 + 1);
}

// ---- the bytes of a job ----

static Bytes pcl_rows(const Image &im) {
  Bytes b;
  for (int r = 0; r < IMAGE_ROWS; r++)
    b += "\x1B*b240W" + Bytes((const char *)&im[r * IMAGE_ROW_BYTES], IMAGE_ROW_BYTES);
  return b;
}
// Reset, and the line spacing of one image line (24/180 inch).
static const Bytes KSSM_START = "\x1B@\x1B"
                                "3\x18";
static Bytes kssm_columns(const Image &im) {
  Bytes b = "\x1B*!\x80\x07";
  for (int c = 0; c < IMAGE_DOTS; c++)
    for (int group = 0; group < 3; group++) {
      uint8_t v = 0;
      for (int r = 0; r < 8; r++)
        if (im[(8 * group + r) * IMAGE_ROW_BYTES + c / 8] & (0x80 >> (c % 8))) v |= (uint8_t)(0x80 >> r);
      b += (char)v;
    }
  return b;
}

TEST_F(Print, OneLineJobInBothForms) {
  load(text("A"));
  Image line = blank();
  place_eng(line, 0, 'A');
  place_eng(line, 12, 13);
  EXPECT_EQ(differ(job(), "\x1B"
                          "E\x1B*t100R\x1B*r0A" +
                              pcl_rows(line) + "\x1B*rbC\x0C"),
            "");

  keys({KEY_DOWN, KEY_ENTER, KEY_ESC});
  select_printer();
  EXPECT_EQ(differ(job(), KSSM_START + kssm_columns(line) + "\r\n\x0C"), "");
}

// PCL rows follow each other; a KSSM line ends with a carriage return and a
// line feed, since the bit image itself leaves the paper where it is.
TEST_F(Print, LinesFollowEachOther) {
  load(text("A\rB\r\r"));  // three lines, the last one empty
  Image a = blank(), b = blank(), end = blank();
  place_eng(a, 0, 'A');
  place_eng(a, 12, 13);
  place_eng(b, 0, 'B');
  place_eng(b, 12, 13);
  place_eng(end, 0, 13);
  EXPECT_EQ(differ(job(), "\x1B"
                          "E\x1B*t100R\x1B*r0A" +
                              pcl_rows(a) + pcl_rows(b) + pcl_rows(end) + "\x1B*rbC\x0C"),
            "");
  printer_kind = PRINTER_KSSM;
  EXPECT_EQ(differ(job(), KSSM_START + kssm_columns(a) + "\r\n" + kssm_columns(b) + "\r\n" +
                              kssm_columns(end) + "\r\n\x0C"),
            "");
}

// A laser printer clips raster rows at the bottom of its page: a PCL job
// ejects a page every PCL_PAGE_LINES image lines and starts raster again.
TEST_F(Print, PclPagesEndBeforeTheSheetDoes) {
  Units document;
  for (int k = 0; k <= PCL_PAGE_LINES; k++) document.insert(document.end(), {'A', CR});
  load(document);
  Image a = blank();
  place_eng(a, 0, 'A');
  place_eng(a, 12, 13);
  Bytes page;
  for (int k = 0; k < PCL_PAGE_LINES; k++) page += pcl_rows(a);
  EXPECT_EQ(differ(job(), "\x1B"
                          "E\x1B*t100R\x1B*r0A" +
                              page + "\x1B*rbC\x0C\x1B*r0A" + pcl_rows(a) + "\x1B*rbC\x0C"),
            "");
}

// A document past the buffer's first block prints every line, in order.
TEST_F(Print, ALongDocumentPrintsWhole) {
  const int lines = MEMORY_START_UNITS / 2 + 1;
  Units document;
  for (int k = 0; k < lines - 1; k++) document.insert(document.end(), {'A', CR});
  document.insert(document.end(), {'B', CR});
  load(document);
  Image a = blank(), b = blank();
  place_eng(a, 0, 'A');
  place_eng(a, 12, 13);
  place_eng(b, 0, 'B');
  place_eng(b, 12, 13);
  const Bytes rows_a = pcl_rows(a);
  Bytes want = "\x1B"
               "E\x1B*t100R\x1B*r0A";
  for (int k = 0; k < lines; k++) {
    if (k && k % PCL_PAGE_LINES == 0) want += "\x1B*rbC\x0C\x1B*r0A";
    want += k < lines - 1 ? rows_a : pcl_rows(b);
  }
  EXPECT_EQ(differ(job(), want + "\x1B*rbC\x0C"), "");
}

TEST_F(Print, MarginsDoNotMoveTheImage) {
  load(text("A\r\x11\x22"));
  Bytes before = job();
  keys({KEY_ENTER, KEY_DEL});
  keys("40");
  keys({KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DEL});
  keys("-3");
  keys({KEY_ENTER, KEY_ESC});
  select_margin();
  ASSERT_EQ(Top_margin, 40);
  ASSERT_EQ(Left_margin, -3);
  EXPECT_EQ(differ(job(), before), "");
}

TEST_F(Print, AJobLeavesDocumentCursorAndScreen) {
  load(text("AB\rCD\rEF"));
  press(KEY_DOWN);
  press(KEY_RIGHT);
  Units doc_before = doc();
  int32_t index = Index;
  int16_t x = X, y = Y;
  auto screen_before = screen();
  for (int kind : {PRINTER_PCL, PRINTER_KSSM}) {
    printer_kind = (int16_t)kind;
    EXPECT_FALSE(job().empty());
    EXPECT_EQ(doc(), doc_before);
    EXPECT_EQ(Index, index);
    EXPECT_EQ(X, x);
    EXPECT_EQ(Y, y);
    EXPECT_EQ(screen(), screen_before);
  }
}

// A job allocates nothing while it runs: counted through the sanitizer's
// allocation hooks, so only the sanitized build can look.
#ifdef __SANITIZE_ADDRESS__
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                         void (*)(const volatile void *));
static bool counting;
static long allocations;
static void count_allocation(const volatile void *, size_t) {
  if (counting) allocations++;
}
static void no_count(const volatile void *) {}

TEST_F(Print, AJobAllocatesNothing) {
  static const int hooked = __sanitizer_install_malloc_and_free_hooks(count_allocation, no_count);
  ASSERT_TRUE(hooked);
  Units document = text("AB\r\x11\x22");
  for (int i = 0; i < 200; i++) document.push_back('W');  // a line over two image lines
  load(document);
  for (const std::string &port : {out(), std::string("|cat > /dev/null")})
    for (int kind : {PRINTER_PCL, PRINTER_KSSM}) {
      SCOPED_TRACE(port + " " + std::to_string(kind));
      setenv("RIVO_PRN", port.c_str(), 1);
      printer_kind = (int16_t)kind;
      ASSERT_EQ(set_printer(), 1);
      allocations = 0;
      counting = true;
      int printed = print_prn();
      counting = false;
      EXPECT_EQ(printed, 1);
      EXPECT_EQ(allocations, 0);
    }
}
#endif

// ---- the printer's state and failures ----

// The message an error box left on the screen (its window could not save
// the background, so the box stays) is the one expected.
static bool shows(const char *message) {
  const int x0 = 150, y0 = 325, x1 = 639, y1 = 341;
  std::vector<uint8_t> now, want;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) now.push_back(hg_screen[y][x] == 12);
  hgBoxFill(x0, y0, x1, y1, 9);
  Print_s16(160, 325, message, 64, 12);
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) want.push_back(hg_screen[y][x] == 12);
  return now == want;
}

TEST_F(Print, PortStatusDecides) {
  load(text("A"));
  const struct {
    int status;
    const char *message;  // null: the job runs
  } cases[] = {
      {0x90, nullptr},       {0x10, nullptr},       {0x80, nullptr},
      {0x21, NOT_CONNECTED}, {0x01, NOT_CONNECTED}, {0x08, NOT_CONNECTED},
      {0x28, NOT_CONNECTED}, {0x20, NO_PAPER},      {0xB0, NO_PAPER},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.status);
    prn_status_override = c.status;
    hgBoxFill(0, 0, 639, 479, bk_color);
    window_memory_limit = 0;
    unsigned long bells = bios_bell_count();
    if (c.message) bios_push_key(KEY_ENTER, 0, 0);
    Bytes printed = job();
    EXPECT_EQ(printed.empty(), c.message != nullptr);
    EXPECT_EQ(bios_bell_count(), bells + (c.message ? 1 : 0));
    if (c.message) {
      EXPECT_TRUE(shows(c.message));
    }
    EXPECT_EQ(prt, nullptr);
    bios_clear_keys();
  }
}

TEST_F(Print, NoPrinterToOpen) {
  load(text("A"));
  prn_status_override = 0x90;
  setenv("RIVO_PRN", (dir + "missing/prn").c_str(), 1);
  window_memory_limit = 0;
  bios_push_key(KEY_ENTER, 0, 0);
  EXPECT_EQ(set_printer(), -1);
  EXPECT_TRUE(shows(NOT_CONNECTED));
  EXPECT_EQ(prt, nullptr);
}

// A file named as the printer need not be there yet: the job makes it.
// One in a directory that is not there cannot be made.
TEST_F(Print, AFileNotThereYetIsMade) {
  load(text("A"));
  Bytes by_file = job();
  const std::string made = dir + "new.prn", unmade = dir + "missing/new.prn";
  setenv("RIVO_PRN", made.c_str(), 1);
  EXPECT_EQ(bios_printer_status(0), 0x90);
  print_out();
  EXPECT_EQ(differ(slurp(made), by_file), "");
  setenv("RIVO_PRN", unmade.c_str(), 1);
  EXPECT_EQ(bios_printer_status(0), 0x01);
  EXPECT_EQ(prn_open(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(unmade));
}

// A job whose bytes do not all arrive is reported, and the editor outlives a
// reader that goes away.
TEST_F(Print, FailedJobsAreReported) {
  Units lines;
  for (int i = 0; i < 40; i++) lines.insert(lines.end(), {'A', 'B', CR});  // more than a pipe holds
  load(lines);
  const struct {
    std::string port;
    int result;
  } cases[] = {
      {"|cat > " + dir + "piped.prn", 1},
      {"|false", -1},
      {"|exit 3", -1},
      {"|head -c 10 > /dev/null", -1},  // stops reading: the writes fail
      {"|no-such-command-for-rivo 2>/dev/null", -1},
      {"/dev/full", -1},
  };
  Bytes by_file = job();
  auto screen_before = screen();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.port);
    setenv("RIVO_PRN", c.port.c_str(), 1);
    unsigned long bells = bios_bell_count();
    bios_push_key(KEY_ENTER, 0, 0);
    ASSERT_EQ(set_printer(), 1);
    EXPECT_EQ(print_prn(), c.result);
    EXPECT_EQ(bios_bell_count(), bells + (c.result == 1 ? 0 : 1));
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(doc(), lines);
    EXPECT_EQ(screen(), screen_before);
    struct sigaction now;
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    bios_clear_keys();
  }
  EXPECT_EQ(differ(slurp(dir + "piped.prn"), by_file), "");

  setenv("RIVO_PRN", "|false", 1);
  window_memory_limit = 0;
  bios_push_key(KEY_ENTER, 0, 0);
  set_printer();
  print_prn();
  EXPECT_TRUE(shows(NOT_PRINTED));
}

// A printer that takes nothing does not hold the editor: Esc gives the job
// up, a print command is stopped, and the failure is reported. Were the job
// waited out, the command below would leave its mark.
TEST_F(Print, EscGivesUpOnASilentPrinter) {
  Units lines;
  for (int i = 0; i < 40; i++) lines.insert(lines.end(), {'A', 'B', CR});  // more than a pipe holds
  load(lines);
  const std::string fifo = dir + "fifo", mark = dir + "waited-out";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // a reader that never reads
  ASSERT_GE(reader, 0);
  for (const std::string &port : {"|sleep 30 >/dev/null 2>&1 && touch " + mark, fifo}) {
    SCOPED_TRACE(port);
    setenv("RIVO_PRN", port.c_str(), 1);
    unsigned long bells = bios_bell_count();
    queue_key(KEY_ESC);
    queue_key(KEY_ENTER);  // for the error box
    ASSERT_EQ(set_printer(), 1);
    EXPECT_EQ(print_prn(), -1);
    EXPECT_EQ(bios_bell_count(), bells + 1);
    EXPECT_EQ(bios_keys_waiting(), 0);
    EXPECT_EQ(prt, nullptr);
    EXPECT_EQ(doc(), lines);
  }
  close(reader);
  usleep(100 * 1000);
  EXPECT_FALSE(std::filesystem::exists(mark));
}

// A signal while a job waits on its printer acts there: the rescue is
// written and the editor ends, instead of waiting for the printer or a key.
TEST_F(Print, ASignalWhileThePrinterWaitsRescues) {
  Units lines;
  for (int i = 0; i < 40; i++) lines.insert(lines.end(), {'A', 'B', CR});  // more than a pipe holds
  TempDir state;
  setenv("XDG_STATE_HOME", state.path.c_str(), 1);
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a job that waits the printer out ends by SIGALRM instead
    strcpy(File_name, "LETTER.UC2");
    rescue_install();
    load(lines);
    Change_flag = 1;
    std::string command = "|echo $$ > " + dir + "command.pid; exec sleep 30";  // outlives the rescue's exit
    setenv("RIVO_PRN", command.c_str(), 1);
    int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);  // the line saying where the rescue went
    if (set_printer() == 1) print_prn();
    _exit(0);
  }
  usleep(300 * 1000);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  if (pid_t command = (pid_t)atoi(slurp(dir + "command.pid").c_str()); command > 0) kill(command, SIGKILL);
  bool rescued = false;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(state.path))
    rescued |= entry.path().extension() == ".SAV";
  rescued |= std::filesystem::exists("LETTER.SAV") && std::filesystem::remove("LETTER.SAV");
  EXPECT_TRUE(rescued);
  unsetenv("XDG_STATE_HOME");
}

TEST_F(Print, APrintCommandMustBeNamed) {
  for (const char *port : {"|", "|  \t"}) {
    SCOPED_TRACE(port);
    setenv("RIVO_PRN", port, 1);
    EXPECT_EQ(bios_printer_status(0), 0x01);
    EXPECT_EQ(prn_open(), nullptr);
  }
  setenv("RIVO_PRN", "|true", 1);
  EXPECT_EQ(bios_printer_status(0), 0x90);
}

// A terminal line as the printer is put into raw mode, so no newline turns
// into CR LF on its way; one already raw is left as it is.
TEST_F(Print, TerminalLinesGoRaw) {
  for (bool raw : {false, true}) {
    SCOPED_TRACE(raw);
    int master, slave;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios t;
    tcgetattr(slave, &t);
    t.c_oflag |= OPOST | ONLCR;
    if (raw) t.c_oflag &= ~(tcflag_t)OPOST;
    tcsetattr(slave, TCSANOW, &t);
    setenv("RIVO_PRN", name, 1);
    prn_status_override = 0x90;
    ASSERT_EQ(set_printer(), 1);
    termios after;
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_oflag, t.c_oflag & ~(tcflag_t)OPOST);
    fputs("a\nb", prt);
    prn_close(prt);
    prt = nullptr;
    // A terminal hands its bytes over in pieces, late on a busy machine: wait long for the
    // three bytes, then briefly for a fourth that cooked output would add.
    Bytes got;
    pollfd ready = {master, POLLIN, 0};
    while (got.size() < 4 && poll(&ready, 1, got.size() < 3 ? 10000 : 200) == 1) {
      char piece[16];
      ssize_t n = read(master, piece, sizeof piece);
      if (n <= 0) break;
      got.append(piece, (size_t)n);
    }
    EXPECT_EQ(got, "a\nb");
    close(master);
    close(slave);
  }
}

// ---- the dialogs ----

TEST_F(Print, PrinterDialog) {
  const struct {
    const char *name;
    std::vector<int> keys;
    int kind;
  } cases[] = {
      {"Up on the PCL row does nothing", {KEY_UP, KEY_ENTER, KEY_ESC}, PRINTER_PCL},
      {"Down on the KSSM row does nothing", {KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ESC}, PRINTER_KSSM},
      {"the choice needs Enter", {KEY_DOWN, KEY_ESC}, PRINTER_PCL},
      {"the last Enter holds", {KEY_DOWN, KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ESC}, PRINTER_PCL},
      {"other keys are ignored", {'x', KEY_F2, KEY_DOWN, KEY_ENTER, KEY_ESC}, PRINTER_KSSM},
  };
  auto screen_before = screen();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    printer_kind = PRINTER_PCL;
    for (int k : c.keys) keys({k});
    select_printer();
    EXPECT_EQ(printer_kind, c.kind);
    EXPECT_EQ(screen(), screen_before);
    EXPECT_EQ(wincount, -1);
  }
}

TEST_F(Print, EnterMovesTheMarkAtOnce) {
  const int mark_x = 328, pcl_y = 130, kssm_y = 155;
  auto ink = [](int y) { return count_colour(mark_x, y, mark_x + 47, y + 15, 14); };
  window_memory_limit = 0;         // the dialog stays on the screen when it closes
  bios_push_key(KEY_ENTER, 0, 0);  // the memory message
  keys({KEY_DOWN, KEY_ENTER, KEY_ESC});
  select_printer();
  EXPECT_EQ(ink(pcl_y), 0);
  EXPECT_GT(ink(kssm_y), 0);
  EXPECT_EQ(printer_kind, PRINTER_KSSM);
}

TEST_F(Print, MarginDialog) {
  const struct {
    const char *name;
    std::vector<int> keys;
    std::string typed;  // after the keys, then Enter and Esc
    int16_t top, bottom, left, right;
  } cases[] = {
      {"the first row is the top margin", {KEY_ENTER, KEY_DEL}, "12", 12, 5, 5, 5},
      {"the third row is the left margin", {KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DEL}, "7", 5, 5, 7, 5},
      {"the last row is the right one",
       {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DEL},
       "9",
       5,
       5,
       5,
       9},
      {"no wrap from the first row", {KEY_UP, KEY_ENTER, KEY_DEL}, "1", 1, 5, 5, 5},
      {"the low 16 bits of 70000", {KEY_ENTER, KEY_DEL}, "70000", 4464, 5, 5, 5},
      {"and of -70000", {KEY_ENTER, KEY_DEL}, "-70000", -4464, 5, 5, 5},
      {"no number is 0", {KEY_DOWN, KEY_ENTER, KEY_DEL}, "abc", 5, 0, 5, 5},
      {"blanks and a sign before the number", {KEY_ENTER, KEY_DEL}, "  +8x9", 8, 5, 5, 5},
      {"typed before the old value", {KEY_ENTER}, "1", 15, 5, 5, 5},
      {"nine digits", {KEY_ENTER, KEY_DEL}, "999999999", (int16_t)(999999999 & 0xFFFF), 5, 5, 5},
  };
  auto screen_before = screen();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    printer_reset_settings();
    for (int k : c.keys) keys({k});
    keys(c.typed);
    keys({KEY_ENTER, KEY_ESC});
    select_margin();
    EXPECT_EQ(Top_margin, c.top);
    EXPECT_EQ(Bottom_margin, c.bottom);
    EXPECT_EQ(Left_margin, c.left);
    EXPECT_EQ(Right_margin, c.right);
    EXPECT_EQ(screen(), screen_before);
    EXPECT_EQ(wincount, -1);
  }
}

TEST_F(Print, MarginsAreStoredWhenTheDialogIsLeft) {
  // Esc in the line input keeps the value; leaving the dialog stores the rest.
  keys({KEY_ENTER, KEY_DEL});
  keys("3");
  keys({KEY_ESC, KEY_DOWN, KEY_ENTER, KEY_DEL});
  keys("4");
  keys({KEY_ENTER, KEY_ESC});
  select_margin();
  EXPECT_EQ(Top_margin, 5);
  EXPECT_EQ(Bottom_margin, 4);
}

TEST_F(Print, CommandKeys) {
  load(text("A"));
  Bytes by_command = job();
  to_file();
  press(KEY_ALT_P);
  EXPECT_EQ(differ(slurp(out()), by_command), "");
  keys({KEY_DOWN, KEY_ENTER, KEY_ESC});
  press(KEY_CTRL_P);
  EXPECT_EQ(printer_kind, PRINTER_KSSM);
  EXPECT_EQ(doc(), text("A\r"));
}

// A hanja is printed from the screen's glyph, 24 dots wide, and a hanja that
// does not fit starts the next image line whole.
TEST_F(Print, HanjaTakeTheScreensGlyph) {
  const Units line = {'A', 0x570B, 0x1100, 0x1161, 0xF900, CR};
  Image want = blank();
  place_eng(want, 0, 'A');
  place(want, 12, wide_image(0x570B), CLUSTER_DOTS);
  place_cluster(want, 36, 0x1100, 0x1161, NO_FINAL_MARK);
  place(want, 60, wide_image(0xF900), CLUSTER_DOTS);
  place_eng(want, 84, 13);
  EXPECT_EQ(make_image(line.data()), 6);
  EXPECT_EQ(p_image_now(), want);
  Units wide(159, 'A');
  wide.push_back(0x570B);
  wide.push_back(CR);
  EXPECT_EQ(make_image(wide.data()), 159);
  EXPECT_EQ(make_image(wide.data() + 159), 2);
}
