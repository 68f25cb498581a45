#!/bin/sh
# rivo-keys (tools/hangul_keys.py with the tables frozen in), run from another
# directory as installed: the keys it prints for either layout, typed in the
# built editor on that layout, store the text they were made from.
. "$(dirname "$0")/../support/suite.sh"
keys=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
tool="$(cd "$(dirname "$0")/../../tools" && pwd)/hangul_keys.py"
cd "$dir" || exit 1
export XDG_CONFIG_HOME="$dir/config"
unset RIVO_LAYOUT

units_of() { python3 -c 'import sys, unicodedata
print("".join("%04x" % ord(c) for c in unicodedata.normalize("NFD", sys.argv[1])) + "000d")' "$1"; }

typed() {  # typed LAYOUT WHAT TEXT
  "$keys" --layout "$1" "$3" > "$dir/keys" || { echo "FAIL: $2: no keys"; fail=1; return; }
  printf '<Esc>' >> "$dir/keys"
  "$rivo" --layout "$1" --headless --keys "$dir/keys" --dump "$dir/out.uc2" >/dev/null 2>&1
  check "$(od -An -tx1 -v "$dir/out.uc2" | tr -d ' \n')" "$(units_of "$3")" "layout $1: $2 ($(cat "$dir/keys"))"
}

for layout in 2 3; do
  typed $layout "modern" "안녕하세요 한글 맞춤법"
  typed $layout "finals a vowel would take" "갑사 값 닭 달가 앉아 ᄀᆞᆯᄫᅳᆯ"
  typed $layout "archaic clusters" "ᄀᆞᆯᄫᅳᆯ ᅀᆞᆼ ᄒᆞᆫ ᄢᅳᆷ ᅌᅵ ᅙᅡ"
  typed $layout "composite jamo" "ᄁᆑᆪ ᄢᆈ"
  typed $layout "vowels that would combine" "ᅟᅩᅟᅡ"
  typed $layout "an initial alone before a vowel alone" "ᄀᅠᅟᅡ"
  typed $layout "tone marks, digits and ASCII" "가〮 나〯 2026년 12월 25일, a<b!"
done
typed 3 "a final after an initial" "ᄀᅠᆨ"
typed 2 "NIEUN-HIEUH, a key of its own" "ᅝᅵ"
check "$("$keys" --layout 2 한글)" "gksrmf" "layout 2: 한글"
check "$("$keys" 한글)" "$(python3 "$tool" 한글)" "the frozen tables are the source tree's"
"$keys" --layout 2 "ᄀᅠᆨ" > out 2>&1
check $? 1 "layout 2: an initial and a final without vowel: status"
"$keys" --layout 4 가 > out 2>&1
check $? 2 "--layout 4: status"
grep -q "^usage: rivo-keys" out || { echo "FAIL: --layout 4: no usage"; fail=1; }
exit $fail
