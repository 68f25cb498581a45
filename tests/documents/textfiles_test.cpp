// Text files opened and saved in place, the form told by content, and the
// questions before a file is replaced: Alt-V onto a file, a file the
// document could not hold whole, one changed since it was opened; a
// backup that is refused; the prefilled prompt.
#include <sys/stat.h>

#include <map>

#include "doc_fixture.h"
#include "../convert/iconv_peer.h"
#include "jstr.h"
#include "rivo.h"
#include "textfile.h"

namespace fs = std::filesystem;

using Text = Docs;
static const Units AB = {'A', 'b', CR};

static const uint8_t *data(const std::string &s) { return reinterpret_cast<const uint8_t *>(s.data()); }

TEST(FileForm, ToldByContent) {
  const struct {
    const char *what, *name;
    std::string bytes;
    int form;
    bool bom, crlf, open_end;
  } cases[] = {
      {"a .UC2 name is a document, whatever it holds", "A.UC2", "hello\n", FORM_UC2},
      {"binary under a .UC2 name too", "a.uc2", std::string("\xFF\x00\x01", 3), FORM_UC2},
      {"a document the editor wrote", "A.BAK", units({0x1100, 0x1161, 'a', CR}), FORM_UC2},
      {"jouni's complete syllables, no closing line end", "A.DOC", units({0x3400, 0x3D2D}), FORM_UC2},
      {"UCS-2 with line feeds and tabs", "A", units({'a', 0x0A, '\t', 0x1100, 0x1161}), FORM_UC2},
      {"ASCII text", "A.TXT", "ab\ncd\n", FORM_UTF8},
      {"ASCII of even length ending in CR is text", "A", "a\r", FORM_UTF8, false, false},
      {"CR LF, no last line end", "A", "가\r\nb", FORM_UTF8, false, true, true},
      {"byte-order mark", "A", "\xEF\xBB\xBF가\n", FORM_UTF8, true},
      {"UTF-16LE", "A",
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0",
                   8),
       FORM_UTF16LE, true, true},
      {"UTF-16BE", "A", std::string("\xFE\xFF\0a\0\n", 6), FORM_UTF16BE, true},
      {"invalid UTF-8", "A.TXT", "a\xC3(", FORM_BINARY},
      {"a NUL byte", "A.TXT", std::string("ab\0", 3), FORM_BINARY},
      {"an overlong form", "A", "\xC0\xAF", FORM_BINARY},
      {"odd and not UTF-8", "A", "\x89PNG\r\n\x1A", FORM_BINARY},
      {"empty .TXT is text", "A.TXT", "", FORM_UTF8, false, false, false},
      {"empty other is a document", "A.DOC", "", FORM_UC2},
  };
  for (const auto &c : cases) {
    FileForm f = file_form(data(c.bytes), c.bytes.size(), c.name);
    EXPECT_EQ(f.form, c.form) << c.what;
    if (c.form == FORM_UC2 || c.form == FORM_BINARY) continue;
    EXPECT_EQ(f.bom, c.bom) << c.what;
    EXPECT_EQ(f.crlf, c.crlf) << c.what;
    EXPECT_EQ(f.open_end, c.open_end) << c.what;
  }
}

// Text files go back byte for byte when nothing was edited.
TEST(FileForm, TextRoundTrips) {
  const std::string texts[] = {
      "ab\r\ncd\r\n",
      "\xEF\xBB\xBF가나 ok\n\n",
      "no line end",
      "가\u1109\u119E\u11BC\u302E\r\n",
      std::string("\xFF\xFE\x00\xAC\r\0\n\0a\0", 10),
      std::string("\xFE\xFF\xAC\x00\0\n", 6),
  };
  for (const std::string &t : texts) {
    FileForm f = file_form(data(t), t.size(), "T");
    ASSERT_NE(f.form, FORM_BINARY) << t;
    TextLoss loss;
    std::vector<uint16_t> u = text_units(data(t), t.size(), f, MEMORY_UNITS, loss);
    EXPECT_EQ(loss.count, 0);
    EXPECT_EQ(form_bytes(u.data(), u.size(), f), t);
  }
}

// Modern and archaic Hangul, English and CR LF: opened, edited, saved.
TEST_F(Text, AUtf8FileIsEditedInPlace) {
  const std::string original = "Hello 안녕\r\n\u1109\u119E\u11BC\u302E 옛글\r\nlast line\r\n";
  write_file(dir / "OLD.TXT", original);
  EXPECT_EQ(run(::load, text_keys("OLD.TXT") + Keys{KEY_ENTER}), 1);
  EXPECT_STREQ(File_name, "OLD.TXT");
  EXPECT_STREQ(document_form_tag(), "UTF-8 CRLF");
  Mode = 0;
  press('Z');
  EXPECT_EQ(run(save, {}), 1);
  std::string saved = file("OLD.TXT"), check;
  EXPECT_EQ(saved, "Z" + original);
  EXPECT_TRUE(iconv_convert("UTF-8", "UTF-16BE", saved, check)) << "valid UTF-8";
  EXPECT_EQ(file("OLD.BAK"), original);
}

// What the document cannot hold is reported on opening, and F2 asks.
TEST_F(Text, ALossyFileIsReplacedOnlyWhenTheUserSaysYes) {
  const std::string original = "a\u03B1b\n\xF0\x9F\x98\x80\n";  // Greek alpha, an emoji
  write_file(dir / "GREEK.TXT", original);
  EXPECT_EQ(run(::load, text_keys("GREEK.TXT") + Keys{KEY_ENTER}, 1), 1);
  char report[100];
  snprintf(report, sizeof report, " 못 담은 글자 %ld곳이 ?로: 첫째는 %ld줄 %ld칸 "_j, 2L, 1L, 2L);
  EXPECT_TRUE(box_said(report));
  EXPECT_EQ(doc(), (Units{'a', '?', 'b', CR, '?', CR}));
  for (Keys no : {Keys{KEY_ESC}, Keys{KEY_RIGHT, KEY_ENTER}}) {
    EXPECT_EQ(run(save, no), -1);
    EXPECT_EQ(file("GREEK.TXT"), original);
    EXPECT_FALSE(exists("GREEK.BAK"));
  }
  EXPECT_EQ(run(save, {KEY_ENTER}), 1);
  EXPECT_EQ(file("GREEK.TXT"), "a?b\n?\n");
  EXPECT_EQ(file("GREEK.BAK"), original);
  EXPECT_EQ(run(save, {}), 1);  // the file now holds what the document holds
}

TEST_F(Text, ABinaryFileIsNeverRewrittenByF2) {
  const std::string binary("\x7F"
                           "ELF\x02\x01\x01\x00\xFF\xFE\x00\x00",
                           12);
  write_file(dir / "PROG", binary);
  EXPECT_EQ(run(::load, text_keys("PROG") + Keys{KEY_ENTER}, 1), 1);
  EXPECT_TRUE(box_said(" 문서도 글 파일도 아닙니다. 다른 이름으로만 저장합니다. "_j));
  EXPECT_STREQ(File_name, "NONAME.UC2");
  Change_flag = 1;
  EXPECT_EQ(run(save, {KEY_ESC}), -1);  // F2 asks for a name
  EXPECT_EQ(file("PROG"), binary);
  EXPECT_EQ(run(save, text_keys("COPY.UC2") + Keys{KEY_ENTER}), 1);
  EXPECT_EQ(file("PROG"), binary);
  EXPECT_EQ(names(), (std::vector<std::string>{"COPY.UC2", "PROG"}));
}

TEST_F(Text, AltVAsksBeforeItReplacesAFile) {
  write_file(dir / "KEEP.UC2", "478 bytes of a letter");
  load(AB);
  for (Keys no : {Keys{KEY_ESC}, Keys{KEY_RIGHT, KEY_ENTER}}) {
    EXPECT_EQ(run(save_as, text_keys("KEEP.UC2") + Keys{KEY_ENTER} + no), -1);
    EXPECT_EQ(file("KEEP.UC2"), "478 bytes of a letter");
    EXPECT_STREQ(File_name, "NONAME.UC2");
  }
  EXPECT_EQ(run(save_as, text_keys("NEW.UC2") + Keys{KEY_ENTER}), 1);  // a free name: no question
  EXPECT_EQ(run(save_as, text_keys("KEEP.UC2") + Keys{KEY_ENTER, KEY_ENTER}), 1);
  EXPECT_EQ(file("KEEP.UC2"), uc2(AB));
}

// The first printable key replaces the prefilled *.UC2; other keys keep it.
TEST_F(Text, ThePrefillIsReplacedByTheFirstPrintableKey) {
  write_file(dir / "IN.UC2", uc2({'x', CR}));
  const Keys typed[] = {
      text_keys("IN.UC2") + Keys{KEY_ENTER}, repeat(KEY_DEL, 5) + text_keys("IN.UC2") + Keys{KEY_ENTER},
      Keys{KEY_END} + repeat(KEY_BACKSPACE, 5) + text_keys("IN.UC2") + Keys{KEY_ENTER},
      Keys{KEY_RIGHT, KEY_LEFT, KEY_DEL} + text_keys("IN") + Keys{KEY_ENTER},  // *.UC2, .UC2, IN.UC2
  };
  for (const Keys &k : typed) {
    fresh();
    EXPECT_EQ(run(::load, k), 1);
    EXPECT_STREQ(File_name, "IN.UC2");
  }
}

TEST_F(Text, ARefusedBackupDoesNotBlockTheSave) {
  for (bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "a directory of the backup's name" : "a read-only backup");
    for (const auto &n : names()) fs::remove_all(dir / n);
    write_file(dir / "LETTER.UC2", "old");
    if (directory) {
      fs::create_directory(dir / "LETTER.BAK");
    } else {
      write_file(dir / "LETTER.BAK", "older");
      chmod((dir / "LETTER.BAK").c_str(), 0444);
    }
    load(AB);
    strcpy(File_name, "LETTER.UC2");
    Change_flag = 1;
    EXPECT_EQ(run(save, {}, 1), 1);
    EXPECT_TRUE(box_said(" 저장했지만 LETTER.BAK 백업은 못 만들었습니다. "_j));
    EXPECT_EQ(file("LETTER.UC2"), uc2(AB));
    EXPECT_EQ(Change_flag, -1);
    if (!directory) {
      EXPECT_EQ(file("LETTER.BAK"), "older");
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"LETTER.BAK", "LETTER.UC2"}));
  }
}

TEST_F(Text, AFileChangedSinceItWasOpenedIsReplacedOnlyWhenAsked) {
  write_file(dir / "SHARED.UC2", uc2({'a', CR}));
  EXPECT_EQ(run(::load, text_keys("SHARED.UC2") + Keys{KEY_ENTER}), 1);
  Change_flag = 1;
  EXPECT_EQ(run(save, {}), 1);  // unchanged on disk: no question
  write_file(dir / "SHARED.UC2", "the other window's save");
  for (Keys no : {Keys{KEY_ESC}, Keys{KEY_RIGHT, KEY_ENTER}}) {
    EXPECT_EQ(run(save, no), -1);
    EXPECT_EQ(file("SHARED.UC2"), "the other window's save");
  }
  EXPECT_EQ(run(save, {KEY_ENTER}), 1);
  EXPECT_EQ(file("SHARED.UC2"), uc2({'a', CR}));
  EXPECT_EQ(file("SHARED.BAK"), "the other window's save");
  fs::remove(dir / "SHARED.UC2");
  EXPECT_EQ(run(save, {}), 1);  // gone: nothing to keep
}

// A 1993 syllable is one wide cell drawn as its modern syllable, and the
// document keeps the unit as it is.
TEST_F(Text, OldSyllablesAreDrawnAsTheirSyllables) {
  const Units old = {0x3400, 'a', 0x3D2D, 0x44B8, CR},
              modern = {0x1100, 0x1161, 'a', 0x1112, 0x1175, 0x11BC, 0x1106, 0x1173, 0x11AA, CR};
  load(modern);
  std::vector<uint8_t> drawn = screen();
  load(old);
  EXPECT_TRUE(screen() == drawn);  // 가 a 힝 믃
  EXPECT_EQ(doc(), old);
  Index = 0;
  EXPECT_EQ(cell_columns(&Memory[0]), 2);
  EXPECT_EQ(cell_units(&Memory[0]), 1);
}

// Nothing is lost, but F2 would not write the file as it is: it asks.
TEST_F(Text, AFileSavedInAnotherShapeIsReplacedOnlyWhenAsked) {
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"K.TXT", "ㅋㅋ\n"},                 // compatibility letters become jamo
      {"MIXED.TXT", "a\r\nb\nc\rd\n"},     // the first line end's form for every line
      {"J.DOC", units({0x3400, 0x3D2D})},  // a document without its closing line end
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / c.name, c.bytes);
    fresh();
    EXPECT_EQ(run(::load, text_keys(c.name) + Keys{KEY_ENTER}), 1);
    EXPECT_STREQ(File_name, c.name);
    EXPECT_EQ(run(save, {KEY_ESC}), -1);
    EXPECT_EQ(file(c.name), c.bytes);
    EXPECT_EQ(run(save, {KEY_ENTER}), 1);
    EXPECT_NE(file(c.name), c.bytes);
    EXPECT_EQ(run(save, {}), 1);  // asked once: the file now is what the document writes
  }
}

// Every host name is reachable: a long, a spaced, a Hangul name and a case
// twin are listed under aliases, open by them and are saved under their own
// names, their backups named from the host names.
TEST_F(Text, EveryHostNameIsListedOpenedAndSavedUnderItsOwnName) {
  const std::string hangul = "\xED\x8E\xB8\xEC\xA7\x80.uc2";  // 편지.uc2
  write_file(dir / "My Long Letter.uc2", uc2({'L', CR}));
  write_file(dir / hangul, uc2({'P', CR}));
  write_file(dir / "DUP.UC2", uc2({'U', CR}));
  write_file(dir / "dup.uc2", uc2({'d', CR}));
  fs::create_directory(dir / "Documents");
  int count = get_file_list(Path, "*.UC2");
  std::vector<std::string> listed, shown;
  for (int k = 0; k < count; k++) listed.push_back(File_list[k].name), shown.push_back(File_list[k].shown);
  char hangul_shown[40];
  host_name_shown(hangul.c_str(), hangul_shown, sizeof hangul_shown);
  EXPECT_EQ(std::string(hangul_shown), std::string("편지"_j) + ".uc2");
  ASSERT_EQ(listed.size(), 7u);  // .\ and ..\ first
  EXPECT_EQ(listed[2], "DOCUME~1\\");
  EXPECT_EQ(shown[2], "Documents\\");
  // Files by DOS name: the twin that opens by DOS's own name keeps it.
  EXPECT_EQ(listed[3], "DUP.UC2");
  EXPECT_EQ(listed[4], "DUP~1.UC2");
  EXPECT_EQ(shown[4], "dup.uc2");
  std::map<std::string, std::string> alias;
  for (size_t k = 3; k < listed.size(); k++) alias[shown[k]] = listed[k];
  EXPECT_EQ(alias["My Long Letter.uc2"], "MYLONG~1.UC2");
  ASSERT_EQ(alias.count(hangul_shown), 1u);
  EXPECT_EQ(alias[hangul_shown].substr(4), "~1.UC2");  // four hex digits: no letter DOS can take
  const struct {
    std::string alias, host, backup;
    uint16_t was;
  } opened[] = {
      {"DUP~1.UC2", "dup.uc2", "dup.BAK", 'd'},
      {"MYLONG~1.UC2", "My Long Letter.uc2", "My Long Letter.BAK", 'L'},
      {alias[hangul_shown], hangul, "\xED\x8E\xB8\xEC\xA7\x80.BAK", 'P'},
  };
  for (const auto &o : opened) {
    SCOPED_TRACE(o.host);
    fresh();
    EXPECT_EQ(run(::load, text_keys(o.alias) + Keys{KEY_ENTER}), 1);
    EXPECT_EQ(doc(), (Units{o.was, CR}));
    Mode = 0;
    press('!');
    EXPECT_EQ(run(save, {}), 1);
    EXPECT_EQ(file(o.host), uc2({'!', o.was, CR}));
    EXPECT_EQ(file(o.backup), uc2({o.was, CR}));
  }
  EXPECT_EQ(file("DUP.UC2"), uc2({'U', CR}));
  // `rivo notes.uc2`: the first F2 makes notes.uc2.
  fresh();
  ASSERT_EQ(start_file_name("notes.uc2"), 1);
  open_start_file();
  EXPECT_STREQ(File_name, "NOTES.UC2");
  Change_flag = 1;
  EXPECT_EQ(run(save, {}), 1);
  EXPECT_TRUE(exists("notes.uc2"));
  EXPECT_FALSE(exists("NOTES.UC2"));
}
