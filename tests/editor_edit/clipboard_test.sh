#!/bin/sh
# The clipboard with the converters as peers, through --clipboard FILE in
# headless runs: what copy writes is what uniutf writes for the same text,
# what paste reads is what utfuni reads, and a document copied out and
# pasted back is the same document. Also the new keys in key scripts:
# Shift+Ins pastes (it no longer toggles overwrite), undo, the mouse.
# $1 the editor, $2 uniutf, $3 utfuni.
. "$(dirname "$0")/../support/suite.sh"
uniutf=$2
utfuni=$3
cd "$dir" || exit 1
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
play() {  # play NAME SCRIPT [OPTIONS]: headless into NAME.uc2
  name=$1 script=$2
  shift 2
  printf '%s' "$script" | sed "$expand" > "$name.keys"
  "$rivo" --headless --keys "$name.keys" --dump "$name.uc2" "$@" >/dev/null 2>"$name.err"
  check $? 0 "$name: exit status"
}

# A document with modern and archaic syllables, tone marks, English and
# two lines: copied whole, the clipboard is uniutf of it less the last LF.
play typed 'kfw mfskgw kGU E=Hello,E= Jfa<Enter>;nkdY E=end'
"$uniutf" typed.uc2 typed.txt >/dev/null
play copy_all '<Ctrl+a><Ctrl+c>' --clipboard copied.txt typed.uc2
check "$(hex copied.txt)0a" "$(hex typed.txt)" "copy writes what uniutf writes"

# Pasted into an empty document, it is the document again.
play paste_back '<Ctrl+v>' --clipboard copied.txt
check "$(hex paste_back.uc2)" "$(hex typed.uc2)" "copied out and pasted back"

# A UTF-8 file with NFC, NFD, compatibility jamo, an archaic final after a
# precomposed syllable, CR LF and a character no document holds: pasted,
# it is utfuni of the file.
printf '\352\260\200\341\204\200\341\205\241\341\206\250\343\204\261\352\260\200\341\207\260\r\nab\303\251c' > text.txt
"$utfuni" text.txt text.uc2 >/dev/null 2>&1
play paste_file '<Ctrl+v><Space>' --clipboard text.txt
check "$(hex paste_file.uc2)" "$(hex text.uc2)" "paste reads what utfuni reads"

# Shift+Ins pastes and leaves insert mode on; Shift+Del cuts; Ctrl+Z undoes.
printf 'X' > x.txt
play shift_ins 'E=abc<Home><Shift+Ins>Y' --clipboard x.txt
check "$(hex shift_ins.uc2)" 00580059006100620063000d "Shift+Insert pastes, insert mode stays"
play cut 'E=abc<Home><Shift+Right><Shift+Del><End><Ctrl+v>' --clipboard cut.txt
check "$(hex cut.uc2)" 006200630061000d "Shift+Delete cuts"
play undo 'E=one two<Ctrl+z><Ctrl+z><Ctrl+Shift+z>'
check "$(hex undo.uc2)" 006f006e00650020000d "undo and redo"
# A click at the second cell of the first row, a drag to the fourth, a cut.
play mouse 'E=abcdef<click 38 90><drag 62 90><release 62 90><Ctrl+x>' --clipboard m.txt
check "$(cat m.txt)" "bc" "a drag selects"
check "$(hex mouse.uc2)" 0061006400650066000d "the cut"
exit $fail
