#!/bin/sh
# tools/hangul_keys.py: the keys it prints, typed in the built editor, store
# the text they were made from, modern, archaic and bare jamo alike.
. "$(dirname "$0")/../support/suite.sh"
tool="$(dirname "$0")/../../tools/hangul_keys.py"

# The text's code units as the editor stores them: modern syllables as their
# jamo, then the document's closing CR.
units_of() { python3 -c 'import sys, unicodedata
print("".join("%04x" % ord(c) for c in unicodedata.normalize("NFD", sys.argv[1])) + "000d")' "$1"; }

typed() {  # typed WHAT TEXT: the text's keys, typed, store the text
  python3 "$tool" "$2" > "$dir/keys" || { echo "FAIL: $1: no keys"; fail=1; return; }
  printf '<Esc>' >> "$dir/keys"
  "$rivo" --headless --keys "$dir/keys" --dump "$dir/out.uc2" >/dev/null 2>&1
  check "$(od -An -tx1 -v "$dir/out.uc2" | tr -d ' \n')" "$(units_of "$2")" "$1 ($(cat "$dir/keys"))"
}

typed "modern" "한글 맞춤법"
typed "archaic clusters" "ᄀᆞᆯᄫᅳᆯ ᅀᆞᆼ ᄒᆞᆫ ᄢᅳᆷ"
typed "composite jamo" "ᄁᆑᆪ ᄢᆈ"
typed "vowels that would combine" "ᅟᅩᅟᅡ"
typed "an initial alone before a vowel alone" "ᄀᅠᅟᅡ"
typed "a final after an initial" "ᄀᅠᆨ"
typed "tone marks and ASCII" "가〮 나〯 a<b"

printf '한글' | python3 "$tool" - > "$dir/keys"
check "$(cat "$dir/keys")" "mfskgw" "standard input"
check "$(wc -l < "$dir/keys")" 1 "a closing newline"
python3 "$tool" > "$dir/out" 2>&1
check $? 2 "no argument: status"
grep -q "^usage: " "$dir/out" || { echo "FAIL: no argument: no usage"; fail=1; }
python3 "$tool" "漢" > "$dir/out" 2>&1
check $? 1 "a character without keys: status"
python3 "$tool" --bogus > "$dir/out" 2>&1
check $? 2 "an unknown option: status"
python3 "$tool" --help > "$dir/out" 2>&1
check $? 0 "--help: status"
grep -q "^usage: " "$dir/out" || { echo "FAIL: --help: no usage"; fail=1; }
check "$(python3 "$tool" --version | sed 's/.* //')" "$(sed -n 's/^project(rivo VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" "--version"
exit $fail
