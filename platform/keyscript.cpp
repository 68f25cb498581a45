/*
 * Turns key script text into a list of items and plays them one keystroke at a time.
 * keyscript_parse walks the text, giving bracketed items to parse_item and looking up plain
 * characters itself; keys from both go through push_key, which stores finished BIOS bytes, so
 * playing needs no lookup. keyscript_load parses into a list of its own and hands it to
 * keyscript_set only when the whole text is good. keyscript_play then works through the static
 * player, one key or mouse event a call.
 */
#include "keyscript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "bios.h"
#include "keymap.h"
#include "screenshot.h"

// The script being played and how far it got.
static struct {
  std::vector<ScriptItem> items;
  size_t next;       // the item played next
  // Keeps the place inside a repeated key between calls of keyscript_play; it goes back to 0 when
  // the item is finished.
  int repeats_done;  // of the next item's key
  int loaded;
  int failures;  // screenshots that could not be written
} player;

// Key names that are not written on a key of their own.
struct Alias {
  const char *name, *key;
};
static const Alias aliases[] = {
    {"Escape", "Esc"},  {"Return", "Enter"},  {"Insert", "Ins"},   {"Delete", "Del"},
    {"PageUp", "PgUp"}, {"PageDown", "PgDn"}, {"BS", "Backspace"},
};

struct Modifier {
  const char *name;
  uint8_t flags;
};
static const Modifier modifiers[] = {
    {"Shift", SHIFT_LEFT}, {"LShift", SHIFT_LEFT}, {"RShift", SHIFT_RIGHT},
    {"Ctrl", SHIFT_CTRL},  {"Alt", SHIFT_ALT},
};

// The text of a bracketed item as the one-line message shows it: control
// characters escaped, so a carriage return cannot overwrite the message.
static std::string escaped(std::string_view text) {
  std::string out;
  // Read as unsigned: as a negative char, a UTF-8 byte such as 0xEA would count as below 0x20 and
  // be escaped.
  for (unsigned char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += (char)c;
    }
  }
  return out;
}

// Returns -1 so that callers can pass it straight on. The position comes first because
// keyscript_load puts the file name before it.
static int fail(std::string &error, int line, int column, const std::string &what) {
  error = std::to_string(line) + ":" + std::to_string(column) + ": " + what;
  return -1;
}

static int modifier_flags(std::string_view word) {
  // The lengths are compared first: the word is a view into the script without a zero at its end,
  // and "Sh" alone must not match "Shift".
  for (const Modifier &m : modifiers)
    if (word.size() == strlen(m.name) && !strncasecmp(word.data(), m.name, word.size())) return m.flags;
  return -1;
}

// The key a name in brackets stands for; a single character names the key
// that types it, adding Shift when the character needs it (for letters only
// without Ctrl or Alt, so <Alt+X> and <Alt+x> are the same key).
static const PcKey *named_key(std::string name, unsigned &flags) {
  // Done before the one-character test below, so that lt and gt also get the Shift their
  // characters need.
  if (!strcasecmp(name.c_str(), "lt")) name = "<";
  if (!strcasecmp(name.c_str(), "gt")) name = ">";
  for (const Alias &a : aliases)
    if (!strcasecmp(name.c_str(), a.name)) name = a.key;
  if (name.size() == 1) {
    if ((unsigned char)name[0] < 0x20 || name[0] == 0x7F) return nullptr;  // named, not typed
    int needs_shift = 0;
    const PcKey *k = keymap_for_char((unsigned char)name[0], &needs_shift);
    // <A> gains Shift, <Ctrl+A> does not, and <Alt+?> does because ? is on no letter key. A Shift
    // that was written is kept, so <RShift+A> stays the right one alone.
    if (k && needs_shift && !(k->kind == KEY_LETTER && (flags & (SHIFT_CTRL | SHIFT_ALT))))
      if (!(flags & (SHIFT_LEFT | SHIFT_RIGHT))) flags |= SHIFT_LEFT;
    return k;
  }
  return keymap_find(name.c_str());
}

static int push_key(std::vector<ScriptItem> &items, const PcKey *k, unsigned flags, int repeat, int line,
                    int column, std::string &error, const std::string &written) {
  // Looked up with no locks, so a script types the same whatever the lock state. A word of 0x1E61
  // is stored as character 0x61 and scan code 0x1E; a word of 0 is refused here, before anything
  // is played.
  uint16_t word = keymap_word(k, flags, 0);
  if (!word) return fail(error, line, column, "<" + written + "> gives no key on a PC keyboard");
  items.push_back(
      {SCRIPT_KEY, (uint8_t)(word & 0xFF), (uint8_t)(word >> 8), (uint8_t)flags, repeat, "", line, column});
  return 1;
}

// The mouse: <click X Y>, <drag X Y>, <release X Y> (the left button at
// screen pixel X, Y), <wheelup>, <wheeldown>. 0 when body is none of them.
static int parse_mouse(std::string_view body, std::vector<ScriptItem> &items, int line, int column,
                       std::string &error) {
  struct Event {
    const char *name;
    // at is 1 for events that need a pixel, 0 for the wheel.
    int event, at;
  };
  static const Event events[] = {{"click", MOUSE_PRESS, 1},
                                 {"drag", MOUSE_DRAG, 1},
                                 {"release", MOUSE_RELEASE, 1},
                                 {"wheelup", MOUSE_WHEEL_UP, 0},
                                 {"wheeldown", MOUSE_WHEEL_DOWN, 0}};
  std::string text(body);
  for (const Event &e : events) {
    size_t n = strlen(e.name);
    // The name must end the text or be followed by a space; otherwise the item is left to be read
    // as a key name.
    if (text.size() < n || strncasecmp(text.c_str(), e.name, n) || (text.size() > n && text[n] != ' '))
      continue;
    int x = 0, y = 0, used = 0;
    // %n tells how much was read, so anything after the numbers is noticed: "click 10 20" has 5 +
    // 6 = 11 characters and passes, "click 10 20 5" stops at 12 of 13 and fails.
    if (e.at && (sscanf(text.c_str() + n, " %d %d %n", &x, &y, &used) != 2 || n + used != text.size() ||
                 x < 0 || y < 0 || x > 639 || y > 479))
      return fail(error, line, column,
                  "<" + escaped(body) + "> needs a screen pixel: <" + e.name +
                      " X Y>, X 0 to 639, Y 0 to 479");
    if (!e.at && text.size() != n)
      return fail(error, line, column, "<" + escaped(body) + "> takes no position");
    ScriptItem it{SCRIPT_MOUSE, 0, 0, 0, 1, "", line, column};
    it.mouse = e.event;
    it.x = x;
    it.y = y;
    items.push_back(it);
    return 1;
  }
  return 0;
}

// One bracketed item, without its brackets.
static int parse_item(std::string_view body, std::vector<ScriptItem> &items, int line, int column,
                      std::string &error) {
  std::string written = escaped(body);
  // Tested before '*' and '+' are looked for, so a file name may contain both.
  if (body.size() > 11 && !strncasecmp(body.data(), "screenshot ", 11)) {
    std::string_view file = body.substr(11);
    while (!file.empty() && file.front() == ' ') file.remove_prefix(1);
    while (!file.empty() && file.back() == ' ') file.remove_suffix(1);
    if (file.empty()) return fail(error, line, column, "<screenshot> needs a file name");
    items.push_back({SCRIPT_SCREENSHOT, 0, 0, 0, 1, std::string(file), line, column});
    return 1;
  }
  if (body.size() == 10 && !strncasecmp(body.data(), "screenshot", 10))
    return fail(error, line, column, "<screenshot> needs a file name");
  if (int m = parse_mouse(body, items, line, column, error)) return m;

  int repeat = 1;
  // The last star starts a count only with digits alone after it and something before it: <Down*3>
  // is Down three times, <**2> the star key twice, and <*> or <Ctrl+*> just the star key.
  size_t star = body.rfind('*');
  if (star != std::string_view::npos && star > 0 && star + 1 < body.size() &&
      body.find_first_not_of("0123456789", star + 1) == std::string_view::npos) {
    std::string_view digits = body.substr(star + 1);
    // The limit of five digits comes first because std::stoi throws on a number too large for an
    // int.
    if (digits.size() > 5 || (repeat = std::stoi(std::string(digits))) < 1 || repeat > SCRIPT_MAX_REPEAT)
      return fail(error, line, column,
                  "repeat count in <" + written + "> must be 1 to " + std::to_string(SCRIPT_MAX_REPEAT));
    body = body.substr(0, star);
  }

  unsigned flags = 0;
  // The search starts at 1 so that a plus can be the key itself: <Ctrl++> takes off "Ctrl+" and
  // leaves "+". A word that is no modifier ends the loop, and the rest is looked up whole.
  for (size_t plus; body.size() > 1 && (plus = body.find('+', 1)) != std::string_view::npos;) {
    int f = modifier_flags(body.substr(0, plus));
    if (f < 0) break;
    flags |= (unsigned)f;
    body.remove_prefix(plus + 1);
  }
  if (body.empty()) return fail(error, line, column, "no key named in <" + written + ">");
  const PcKey *k = named_key(std::string(body), flags);
  if (!k) return fail(error, line, column, "unknown key name <" + written + ">");
  return push_key(items, k, flags, repeat, line, column, error, written);
}

int keyscript_parse(std::string_view text, std::vector<ScriptItem> &items, std::string &error) {
  items.clear();
  int line = 1;
  size_t line_start = 0, start = 0;
  // The line starts after the mark too, so the first character is still column 1.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = line_start = 3;  // an editor's UTF-8 mark
  for (size_t i = start; i < text.size(); i++) {
    unsigned char c = (unsigned char)text[i];
    int column = (int)(i - line_start) + 1;
    // A line break types nothing; Enter has to be written as <Enter>.
    if (c == '\n') {
      line++;
      line_start = i + 1;
      continue;
    }
    if (c == '\r') continue;
    if (c == '<') {
      size_t end = i + 1;
      while (end < text.size() && text[end] != '>' && text[end] != '\n') end++;
      if (end >= text.size() || text[end] != '>')
        return fail(error, line, column, "'<' without its '>' on the same line (write <lt> for '<')");
      if (parse_item(text.substr(i + 1, end - i - 1), items, line, column, error) < 0) return -1;
      // Leaves i on the '>', which the loop's own step then passes.
      i = end;
      continue;
    }
    int needs_shift = 0;
    const PcKey *k = (c == '\t' || (c >= 0x20 && c < 0x7F)) ? keymap_for_char(c, &needs_shift) : nullptr;
    if (!k) {
      char what[64];
      snprintf(what, sizeof what, "byte 0x%02X is not a key of the US keyboard", c);
      return fail(error, line, column, what);
    }
    std::string written(1, (char)c);
    if (push_key(items, k, needs_shift ? SHIFT_LEFT : 0, 1, line, column, error, written) < 0) return -1;
  }
  return 1;
}

int keyscript_load(const char *path, std::string &error) {
  FILE *f = fopen(path, "rb");
  if (!f) {
    error = std::string(path) + ": " + strerror(errno);
    return -1;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0 && text.size() <= SCRIPT_MAX_BYTES) text.append(buf, n);
  // Reading stops once the limit is passed, so at most one buffer too much is held; a file of
  // exactly 16 MB is accepted.
  if (text.size() > SCRIPT_MAX_BYTES) {
    fclose(f);
    error = std::string(path) + ": longer than " + std::to_string(SCRIPT_MAX_BYTES >> 20) + " MB";
    return -1;
  }
  int bad = ferror(f);
  // Kept because fclose may change errno.
  int saved_errno = errno;
  fclose(f);
  if (bad) {
    error = std::string(path) + ": " + strerror(saved_errno);
    return -1;
  }
  // A separate list, so a script with a mistake leaves the one in the player as it was.
  std::vector<ScriptItem> items;
  if (keyscript_parse(text, items, error) < 0) {
    error = std::string(path) + ":" + error;
    return -1;
  }
  keyscript_set(std::move(items));
  return 1;
}

void keyscript_set(std::vector<ScriptItem> items) {
  player.items = std::move(items);
  player.next = 0;
  player.repeats_done = 0;
  player.loaded = 1;
}

int keyscript_loaded() { return player.loaded; }

int keyscript_play() {
  while (player.next < player.items.size()) {
    ScriptItem &it = player.items[player.next];
    if (it.kind == SCRIPT_SCREENSHOT) {
      // Moved on before writing, so a screenshot that fails is reported and counted once and the
      // script goes on.
      player.next++;
      if (screenshot_write(it.file.c_str()) < 0) {
        fprintf(stderr, "rivo: cannot write screenshot %s: %s\n", it.file.c_str(), screenshot_error());
        player.failures++;
      }
      continue;
    }
    if (it.kind == SCRIPT_MOUSE) {
      player.next++;
      bios_push_mouse(it.mouse, it.x, it.y);
      return 1;
    }
    bios_push_key(it.ascii, it.scan, it.shift);
    // With a repeat of 3, two calls stay on the item and the third moves on. The key is pushed
    // before the test, so even a repeat of 0 types it once.
    if (++player.repeats_done >= it.repeat) {
      player.next++;
      player.repeats_done = 0;
    }
    return 1;
  }
  // Screenshots after the last key have been written by the time this is reached.
  return 0;
}

int keyscript_failures() { return player.failures; }
