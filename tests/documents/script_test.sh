#!/bin/sh
# The file commands in the built editor, from key scripts: the files it
# writes, byte for byte, with their backups; the chooser; the save question
# of Alt-N and Alt-X; `rivo FILE`; files shared with the converters and
# iconv; --dump that cannot be written.
# Usage: script_test.sh RIVO CONVERTER-DIR
. "$(dirname "$0")/../support/suite.sh"
conv=$(cd "$2" && pwd)
cd "$dir" || exit 1

# E= stands for the toggle chord; NAME(x) clears the prefilled *.UC2 and types x.
run() {  # run NAME SCRIPT [FILE]
  printf '%s' "$2" | sed 's/E=/<LShift+Space>/g; s/NAME(\([^)]*\))/<Del*5>\1<Enter>/g' > "$1.keys"
  "$rivo" --headless --keys "$1.keys" --screenshot "$1.png" --dump "$1.dump" ${3:+"$3"} > "$1.out" 2>&1
  st=$?
  [ $st -eq 0 ] || { echo "FAIL: $1: exit status $st: $(cat "$1.out")"; fail=1; }
}
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
has() {  # has FILE HEX WHAT
  if [ ! -f "$1" ]; then echo "FAIL: $3: no $1"; fail=1; return; fi
  check "$(hex "$1")" "$2" "$3"
}
none() { [ ! -e "$1" ] || { echo "FAIL: $2: $1 exists"; fail=1; }; }
same_screen() { cmp -s "$1.png" "$2.png" || { echo "FAIL: $3: the screens differ"; fail=1; }; }

# F2 names a new document; the next F2 saves it silently, the old file
# becoming LETTER.BAK; Alt-S is F2.
run save1 'E=ab<F2>NAME(letter.uc2)'
has LETTER.UC2 00610062000d "F2 writes the document"
none LETTER.BAK "a new file has no backup"
run save2 'E=ab<F2>NAME(LETTER.UC2)c<F2>d<Alt+S>'
has LETTER.UC2 0061006200630064000d "the second save"
has LETTER.BAK 006100620063000d "the first save is the backup"

# After a save the screen is the one a load of that file gives: the text,
# the status line's directory and name.
run saved_screen 'E=ab<F2>NAME(SAME.UC2)'
run loaded_screen 'E=<End>' SAME.UC2
same_screen saved_screen loaded_screen "saved and loaded"

# Alt-V onto an existing file asks, and yes (Enter) overwrites it with no backup.
rm -f LETTER.BAK
run save_as 'E=xy<Alt+V>NAME(LETTER.UC2)<Enter>'
has LETTER.UC2 00780079000d "Alt-V overwrites"
none LETTER.BAK "Alt-V makes no backup"
has save_as.dump 00780079000d "the document after Alt-V"

# F3 through the chooser: into SUB (third entry), past nine entries, back
# up, out by ..\ and into SUB again for its last file.
mkdir SUB
for i in 0 1 2 3 4 5 6 7 8 9 10 11; do printf '\000F\000%c\000\r' "$(printf "\\$(printf %o $((65 + i)))")" > "SUB/F$i.UC2"; done
# Sorted: .\ ..\ F0 F1 F10 F11 F2 ... F9; F9 is the last (entry 13), F8 the one before.
run chooser '<F3><Enter><Down*2><Enter><Down*13><Up><Enter>'
has chooser.dump 00460049000d "the chooser picks F8 after scrolling"
run chooser_up '<F3><Enter><Down*2><Enter><Down><Enter><Down*2><Enter><Down*13><Enter>'
has chooser_up.dump 0046004a000d "..\\ and back into SUB"
# The list stops at its last entry; the screen shows it highlighted.
run chooser_end '<F3><Enter><Down*2><Enter><Down*13>'
run chooser_past '<F3><Enter><Down*2><Enter><Down*40>'
same_screen chooser_end chooser_past "Down past the last entry"
# Typing a directory lists it; typing a file loads it straight away.
run typed_dir '<F3>NAME(SUB)<Down*3><Enter>'
has typed_dir.dump 00460042000d "a typed directory is listed"
run typed_file '<F3>NAME(SUB\F10.UC2)'
has typed_file.dump 0046004b000d "a typed file is loaded"

# The save question of Alt-N and Alt-X: yes saves, no discards, Esc stays.
rm -f *.UC2 *.BAK
run new_yes 'E=ab<Alt+N><Enter>NAME(A.UC2)c'
has A.UC2 00610062000d "Alt-N, yes: saved"
has new_yes.dump 0063000d "Alt-N, yes: a new document"
run new_no 'E=ab<Alt+N><Right><Enter>c'
has new_no.dump 0063000d "Alt-N, no: a new document"
run new_esc 'E=ab<Alt+N><Esc>c'
has new_esc.dump 006100620063000d "Alt-N, Esc: the same document"
run quit_yes 'E=ab<Alt+X><Enter>NAME(Q.UC2)E=late'
has Q.UC2 00610062000d "Alt-X, yes: saved"
has quit_yes.dump 00610062000d "Alt-X, yes: ended"
run quit_no 'E=ab<Alt+X><Left><Enter>E=late'
has quit_no.dump 00610062000d "Alt-X, no: ended"
run quit_esc 'E=ab<Alt+X><Esc>c'
has quit_esc.dump 006100620063000d "Alt-X, Esc: editing goes on"
run quit_clean '<Alt+X>E=late'
has quit_clean.dump 000d "Alt-X with nothing to save ends at once"
# A script that runs out ends at once, even inside the save question.
run script_ends 'E=ab<Alt+X>'
has script_ends.dump 00610062000d "a script ending in the question"
ls ./*.SAV >/dev/null 2>&1 && { echo "FAIL: a deliberate end left a rescue file"; fail=1; }

# Changing the directory (the menu's fifth file item): a new document starts
# there, the current one keeps its own; a directory that does not exist is
# refused and changes nothing.
mkdir -p CD/IN
run cd_new 'E=a<F2>NAME(KEEP.UC2)<F10><Right><Enter><Down*4><Enter><End><Backspace*60>CD\IN<Enter>b<F2><Alt+N>c<F2>NAME(THERE.UC2)'
has KEEP.UC2 00610062000d "the document keeps its directory"
has CD/IN/THERE.UC2 0063000d "a new document starts in the new directory"
run cd_bad '<F10><Right><Enter><Down*4><Enter><End><Backspace*60>NONE<Enter><Enter>E=x<F2>NAME(STAY.UC2)'
has STAY.UC2 0078000d "a refused change of directory changes nothing"

# rivo FILE: an existing file is loaded and saved under its name; a missing
# one is created by the first save, without a question, under the name given.
printf '\000h\000i\000\r' > mine.uc2
run file_arg 'E=!<F2>' mine.uc2
has mine.uc2 002100680069000d "rivo FILE saves under its name"
has mine.BAK 00680069000d "rivo FILE keeps the backup, named from the host name"
run file_new 'E=new<F2>' fresh.uc2
has fresh.uc2 006e00650077000d "a missing FILE is made by F2 under its own name"
"$rivo" --headless --keys file_new.keys sub/none/x.uc2 > bad.out 2>&1
check $? 2 "rivo FILE in a missing directory"
grep -q "sub/none/x.uc2: the directory does not exist" bad.out || { echo "FAIL: no reason given: $(cat bad.out)"; fail=1; }

# Files shared with the converters and iconv, both ways.
run shared 'kfw E=A<Enter>kf<F2>NAME(SHARED.UC2)'
has SHARED.UC2 1100116111af00200041000d006b0066000d "the shared document"
if command -v iconv >/dev/null; then
  check "$(iconv -f UCS-2BE -t UTF-8 SHARED.UC2 | od -An -tx1 | tr -d ' \n')" \
    "$(printf '\341\204\200\341\205\241\341\206\257 A\rkf\r' | od -An -tx1 | tr -d ' \n')" \
    "iconv reads the saved document"
fi
"$conv/unijo" SHARED.UC2 shared.jo > /dev/null 2>&1
check "$(hex shared.jo)" 886920410d0a6b660d0a "unijo reads the saved document"
# jojamo ends its file with a line end of its own: given the johab text
# without the last one, it writes the document's bytes.
head -c 8 shared.jo > text.jo
"$conv/jojamo" text.jo back.uc2 > /dev/null 2>&1
check "$(hex back.uc2)" "$(hex SHARED.UC2)" "jojamo writes the document"
run loads_saved '<F3>NAME(SHARED.UC2)'
cp back.uc2 SHARED.UC2
run loads_jojamo '<F3>NAME(SHARED.UC2)'
check "$(hex loads_jojamo.dump)" "$(hex back.uc2)" "a jojamo file loads as it is"
cmp -s loads_jojamo.png loads_saved.png || { echo "FAIL: the jojamo file shows differently"; fail=1; }

# --dump that cannot be written: the run fails with the reason, and a file
# that was there is kept.
printf 'keep' > kept.uc2
"$rivo" --headless --keys quit_clean.keys --dump /dev/full > full.out 2>&1
check $? 1 "--dump to a full device"
grep -q "cannot write /dev/full: No space left on device" full.out || { echo "FAIL: $(cat full.out)"; fail=1; }
mkdir dumpdir.uc2
"$rivo" --headless --keys quit_clean.keys --dump dumpdir.uc2 --screenshot kept.uc2/x.png > dir.out 2>&1
check $? 1 "--dump to a directory"
check "$(cat kept.uc2)" keep "a file in the way is kept"
ls -A | grep -q '^\.rivo-' && { echo "FAIL: a temporary file was left"; fail=1; }

exit $fail
