// Feeds arbitrary bytes to the opener as a file's content under three
// names (.UC2, .TXT, none): the form is told without a crash or a hang; a
// .UC2 name is always a document; a text's units are all units a document
// holds and end with the line end, and what F2 would write of them is text
// of the same form that gives the same units back with nothing lost; a file
// F2 would not write back byte for byte is marked so (F2 then asks). The
// units an input spells, made into ones a document holds and closed with
// the line end, are a document the editor wrote: they open as one under
// any name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document.h"
#include "textfile.h"

static void check(bool ok) {
  if (!ok) std::abort();
}

static bool is_text(const FileForm &f) {
  return f.form == FORM_UTF8 || f.form == FORM_UTF16LE || f.form == FORM_UTF16BE;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char *const names[] = {"X.UC2", "X.TXT", "X"};
  for (const char *name : names) {
    FileForm f = file_form(data, size, name);
    if (!strcmp(name, "X.UC2")) check(f.form == FORM_UC2);
    if (!is_text(f)) continue;
    TextLoss loss;
    std::vector<uint16_t> units = text_units(data, size, f, 1 << 16, loss);
    if (loss.full) continue;
    check(!units.empty() && units.back() == LINE_END);
    for (uint16_t u : units) check(document_unit(u));
    std::string out = form_bytes(units.data(), units.size(), f);
    const uint8_t *o = reinterpret_cast<const uint8_t *>(out.data());
    bool same = out.size() == size && memcmp(o, data, size) == 0;
    check(file_kept_as_is(data, size, f, name, units) == same);
    FileForm again = file_form(o, out.size(), name);
    check(again.form == f.form && again.bom == f.bom);
    TextLoss loss2;
    check(text_units(o, out.size(), again, 1 << 16, loss2) == units && loss2.count == 0);
  }
  std::vector<uint8_t> doc;
  for (size_t i = 0; i + 1 < size; i += 2) {
    uint16_t u = uint16_t(data[i] << 8 | data[i + 1]);
    if (!document_unit(u)) u = uint16_t(0x20 + u % 95);
    doc.push_back(uint8_t(u >> 8));
    doc.push_back(uint8_t(u));
  }
  doc.push_back(0);
  doc.push_back(uint8_t(LINE_END));
  for (const char *name : names) check(file_form(doc.data(), doc.size(), name).form == FORM_UC2);
  return 0;
}
