#!/bin/sh
# Typing in the built editor from key scripts: the document it stores
# (--dump) and, for pairs of scripts that must end on the same picture, the
# screens they leave (--screenshot).
. "$(dirname "$0")/../support/suite.sh"

dump() {  # dump NAME SCRIPT WANTED-HEX
  run "$1" "$2"
  got=$(units "$1")
  [ "$got" = "$3" ] || { echo "FAIL: $1: stored $got, want $3"; fail=1; }
}

dump syllable 'kfw ' 1100116111af0020000d
dump esc_commits 'k<Esc>f<Esc>' 11001160115f1161000d
dump ins_commits 'kf<Ins>d<Ins>' 11001161115f1175000d
dump english '<LShift+Space>Hi<LShift+Space>k<Esc>' 0048006911001160000d
dump right_shift_space 'kf<RShift+Space>k<Esc>' 11001161002011001160000d
dump tone_marks 'kfUY<LShift+Space>UY' 11001161302e302f00550059000d
dump overwrite 'E=abc<Home><Ins>E=kf<Esc>' 110011610063000d
dump backspace 'kfx<BS><BS>f <BS><BS>' 000d
dump enter_splits 'E=ab<Left><Enter>' 0061000d0062000d
dump del_joins 'E=a<Enter>b<Up><End><Del>' 00610062000d
dump ctrl_y 'E=a<Enter>b<Ctrl+Y>' 0061000d000d
dump composites 'kkf;nk<Esc>' 1101116111221160000d

# Pairs that must leave the same screen: status line, text and cursor.

long=$(printf 'a%.0s' $(seq 60))
same delete 'E=abc<Left><Left><Del>' 'E=ac<Left>'
same backspace_final 'kfw<BS>x ' 'kfx '
same long_line "E=$long<Home><End>" "E=$long"
same split 'E=ab<Left><Enter>' 'E=a<Enter>b<Home>'
same view_back "E=$long<Home>" "E=$long<Left*60>"
same paging "E=$(printf 'x<Enter>%.0s' $(seq 40))<Ctrl+PgUp><PgDn*3>" "E=$(printf 'x<Enter>%.0s' $(seq 40))<Ctrl+PgUp><Ctrl+PgDn>"

exit $fail
