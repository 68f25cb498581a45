// The undo history: steps found by comparing the buffer with its copy.
#include "undo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rivo.h"
#include "scroll.h"

enum { NOTHING_WRITTEN = 1 << 30 };

// One step: at `pos` the units `before` became `after`.
struct Step {
  int pos;
  std::vector<uint16_t> before, after;
  int cursor_before, cursor_after;  // Index before the step and after it
};

enum { STEP_OVERHEAD = (int)sizeof(Step) };

static struct {
  std::vector<Step> steps;
  int done;                      // steps[0 .. done) are applied; the rest can be redone
  int clean;                     // the value of done when the document is the saved one, -1 none
  std::vector<uint16_t> shadow;  // the document as of the last record
  int stale;                     // the shadow is not the document (new, load): take it afresh
  int merge;                     // the kind the last step may still take in, -1 none
  int cursor;                    // Index as of the last record
  long bytes;                    // what the steps hold
  // Where the buffer's writers said they wrote since the last record: no
  // unit before `low` and none of the last `tail` units changed. A key that
  // wrote nothing is then no comparison at all, and one that did compares
  // only its stretch, however long the document.
  int low, tail;
  int verify;  // tests: compare the whole document too, and stop at a writer that did not say
} h = {{}, 0, 0, {}, 1, -1, 0, 0, NOTHING_WRITTEN, NOTHING_WRITTEN, 0};

void undo_touch(int from, int to) {
  if (from < h.low) h.low = from < 0 ? 0 : from;
  int tail = End_index + 1 - to;
  if (tail < h.tail) h.tail = tail < 0 ? 0 : tail;
}

void undo_verify(int on) { h.verify = on; }

static void nothing_written() { h.low = h.tail = NOTHING_WRITTEN; }

static long step_bytes(const Step &s) {
  return STEP_OVERHEAD + 2 * (long)(s.before.capacity() + s.after.capacity());
}

void undo_reset() {
  h.verify = 0;
  h.steps.clear();
  h.done = 0;
  h.clean = 0;
  h.stale = 1;
  h.merge = -1;
  h.bytes = 0;
}

long undo_memory() { return h.bytes + 2 * (long)h.shadow.capacity(); }
int undo_steps() { return h.done; }

// The first position where a and b differ, comparing n units.
static int common_prefix(const uint16_t *a, const uint16_t *b, int n) {
  enum { BLOCK = 64 };
  int i = 0;
  while (i + BLOCK <= n && !memcmp(a + i, b + i, BLOCK * sizeof *a)) i += BLOCK;
  while (i < n && a[i] == b[i]) i++;
  return i;
}

// How many units a and b, of these lengths, end with alike, at most `limit`.
static int common_suffix(const uint16_t *a, int na, const uint16_t *b, int nb, int limit) {
  enum { BLOCK = 64 };
  int i = 0;
  while (i + BLOCK <= limit && !memcmp(a + na - i - BLOCK, b + nb - i - BLOCK, BLOCK * sizeof *a)) i += BLOCK;
  while (i < limit && a[na - i - 1] == b[nb - i - 1]) i++;
  return i;
}

// Two steps one after the other as one: `first` took D0 to D1, `next` takes
// D1 to the document as it is now (D2).
static void merge_into(Step &first, const Step &next) {
  int a = first.pos, b = next.pos;
  int ia = (int)first.after.size(), ra = (int)first.before.size();
  int rb = (int)next.before.size(), ib = (int)next.after.size();
  int lo = a < b ? a : b;
  int hi = a + ia > b + rb ? a + ia : b + rb;  // in D1
  auto d1 = [&](int x) -> uint16_t {           // the unit at x of D1
    if (x < b) return Memory[x];
    if (x < b + rb) return next.before[x - b];
    return Memory[x - rb + ib];
  };
  std::vector<uint16_t> before, after;
  for (int x = lo; x < a; x++) before.push_back(d1(x));
  before.insert(before.end(), first.before.begin(), first.before.end());
  for (int x = a + ia; x < hi; x++) before.push_back(d1(x));
  (void)ra;
  after.assign(Memory + lo, Memory + hi - rb + ib);
  h.bytes -= step_bytes(first);
  first.pos = lo;
  first.before = std::move(before);
  first.after = std::move(after);
  first.cursor_after = next.cursor_after;
  h.bytes += step_bytes(first);
}

static void trim_to_memory() {
  int drop = 0;
  while (h.bytes > UNDO_MEMORY && drop < (int)h.steps.size() - 1) h.bytes -= step_bytes(h.steps[drop++]);
  if (!drop) return;
  h.steps.erase(h.steps.begin(), h.steps.begin() + drop);
  h.done -= drop;
  h.clean = h.clean >= drop ? h.clean - drop : -1;
}

static void push_step(Step &&s) {
  for (int i = h.done; i < (int)h.steps.size(); i++) h.bytes -= step_bytes(h.steps[i]);
  h.steps.resize(h.done);
  if (h.clean > h.done) h.clean = -1;  // the saved state was in the branch just dropped
  h.bytes += step_bytes(s);
  h.steps.push_back(std::move(s));
  h.done++;
  trim_to_memory();
}

static int closes_word(const Step &s) {
  return !s.after.empty() && (s.after.back() == ' ' || s.after.back() == CR);
}

void undo_note(UndoKind kind) {
  if (buffer_lent()) return;  // a prompt's line, not the document
  int n1 = End_index + 1;
  if (h.stale) {
    h.shadow.assign(Memory, Memory + n1);
    h.stale = 0;
    h.cursor = Index;
    h.merge = -1;
    nothing_written();
    return;
  }
  int n0 = (int)h.shadow.size();
  int shorter = n0 < n1 ? n0 : n1;
  const uint16_t *old = h.shadow.data();
  int unchanged = h.low == NOTHING_WRITTEN && n0 == n1;
  if (h.verify) {
    int same = n0 == n1 && common_prefix(old, Memory, n0) == n0;
    if (unchanged && !same) {
      fprintf(stderr, "undo: the buffer changed and no writer said so\n");
      abort();
    }
    unchanged = same;
  } else if (!unchanged && n0 == n1) {
    unchanged = common_prefix(old + h.low, Memory + h.low, n0 - h.low) == n0 - h.low;
  }
  if (unchanged) {
    if (kind == UNDO_OTHER) h.merge = -1;
    h.cursor = Index;
    nothing_written();
    return;
  }
  // Both end with the closing CR: the change is put before it, where
  // replace_units can make and unmake it.
  int from = h.low < shorter - 1 ? h.low : shorter - 1;
  int p = from + common_prefix(old + from, Memory + from, shorter - 1 - from);
  int known = h.tail < shorter - p ? h.tail : shorter - p;
  int s = known + common_suffix(old, n0 - known, Memory, n1 - known, shorter - p - known);
  if (h.verify) {
    int fp = common_prefix(old, Memory, shorter - 1);
    int fs = common_suffix(old, n0, Memory, n1, shorter - fp);
    if (fp != p || fs != s) {
      fprintf(stderr, "undo: a writer wrote outside what it said (%d %d, said %d %d)\n", fp, fs, p, s);
      abort();
    }
  }
  nothing_written();
  Step step{p, std::vector<uint16_t>(h.shadow.begin() + p, h.shadow.begin() + (n0 - s)),
            std::vector<uint16_t>(Memory + p, Memory + (n1 - s)), h.cursor, Index};
  // The copy follows the document: the changed stretch only.
  h.shadow.erase(h.shadow.begin() + p, h.shadow.begin() + (n0 - s));
  h.shadow.insert(h.shadow.begin() + p, Memory + p, Memory + (n1 - s));

  Step *last = h.done > 0 && h.done == (int)h.steps.size() ? &h.steps.back() : nullptr;
  if (kind != UNDO_OTHER && h.merge == kind && last && !(kind == UNDO_TYPING && closes_word(*last))) {
    merge_into(*last, step);
    trim_to_memory();
  } else {
    push_step(std::move(step));
  }
  h.merge = kind == UNDO_OTHER ? -1 : kind;
  h.cursor = Index;
}

void undo_key_begin() {
  if (h.stale) undo_note(UNDO_OTHER);  // the document new or load made
  if (Change_flag == UNCHANGED) h.clean = h.done;
  h.cursor = Index;
}

void undo_key_end(UndoKind kind) { undo_note(kind); }

// Puts `units` where `count` units stand at pos, in the buffer and its copy.
static void apply(int pos, int count, const std::vector<uint16_t> &units) {
  replace_units(pos, count, units.data(), (int)units.size());
  h.shadow.erase(h.shadow.begin() + pos, h.shadow.begin() + pos + count);
  h.shadow.insert(h.shadow.begin() + pos, units.begin(), units.end());
  nothing_written();  // the copy made the same change
  h.merge = -1;
  Change_flag = h.done == h.clean ? UNCHANGED : CHANGED;
}

int undo() {
  undo_note(UNDO_OTHER);  // what the key did before it (a syllable stored)
  if (h.done == 0) return -1;
  Step &s = h.steps[--h.done];
  apply(s.pos, (int)s.after.size(), s.before);
  cursor_to(s.cursor_before);
  h.cursor = Index;
  return 1;
}

int redo() {
  undo_note(UNDO_OTHER);
  if (h.done == (int)h.steps.size()) return -1;
  Step &s = h.steps[h.done++];
  apply(s.pos, (int)s.before.size(), s.after);
  cursor_to(s.cursor_after);
  h.cursor = Index;
  return 1;
}
