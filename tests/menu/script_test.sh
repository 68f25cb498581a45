#!/bin/sh
# The menu, the help viewer and the information screens in the built editor,
# from key scripts: pairs of scripts that must leave the same screen and the
# same document, and scripts that must not.
. "$(dirname "$0")/../support/suite.sh"
cd "$dir" || exit 1

# TEXT is a short document typed first.
TEXT='E=menu<Enter>E=kfw nv '
expand="s/TEXT/$TEXT/g; $expand"
differ() {  # differ NAME SCRIPT-A SCRIPT-B: the screens must not be the same
  run "$1_a" "$2"
  run "$1_b" "$3"
  cmp -s "$1_a.png" "$1_b.png" && { echo "FAIL: $1: the screens are the same"; fail=1; }
}

# Moving over the bar and the pull-downs, with their wrap-around.
same head_wraps_left 'TEXT<F10><Left>' 'TEXT<F10><Right*3>'
same head_wraps_right 'TEXT<F10><Right*4>' 'TEXT<F10>'
same item_wraps_up_0 'TEXT<F10><Enter><Up>' 'TEXT<F10><Enter><Down*2>'
same item_wraps_up_1 'TEXT<F10><Right><Enter><Up>' 'TEXT<F10><Right><Enter><Down*6>'
same item_wraps_up_2 'TEXT<F10><Left*2><Enter><Up>' 'TEXT<F10><Right*2><Enter><Down*2>'
same item_wraps_down 'TEXT<F10><Right><Enter><Down*7>' 'TEXT<F10><Right><Enter>'
same closed_ignores_up_down 'TEXT<F10><Up><Down*3>' 'TEXT<F10>'
same open_moves_along 'TEXT<F10><Enter><Down><Right>' 'TEXT<F10><Right><Enter>'
differ items_are_highlighted 'TEXT<F10><Enter>' 'TEXT<F10><Enter><Down>'
differ heads_are_highlighted 'TEXT<F10>' 'TEXT<F10><Right>'

# Head 3 has no pull-down: Enter opens nothing, Up and Down change nothing,
# Enter again leaves the menu without running anything.
same head3_opens_nothing 'TEXT<F10><Left><Enter><Up><Down*2>' 'TEXT<F10><Left>'
same head3_runs_nothing 'TEXT<F10><Left><Enter><Down><Enter>' 'TEXT'

# Leaving gives back the screen pixel for pixel, title strip included.
same esc_closed 'TEXT<F10><Esc>' 'TEXT'
for h in '' '<Right>' '<Right*2>'; do
  same "esc_open$(printf "%s" "$h" | tr -dc 0-9)" "TEXT<F10>$h<Enter><Down><Esc>" 'TEXT'
done

# The head and item are remembered, after Esc and after running an item.
same remembers_after_esc 'TEXT<F10><Right><Enter><Down*2><Esc><F10><Enter>' 'TEXT<F10><Right><Enter><Down*2>'
same remembers_after_run 'TEXT<F10><Enter><Down><Enter><Esc><F10>' 'TEXT<F10>'
same remembers_item_after_run 'TEXT<F10><Enter><Down><Enter><Esc><F10><Enter>' 'TEXT<F10><Enter><Down>'

# The items run what their keys run; each screen closes onto the document
# as a fresh repaint shows it.
# (The screens take the keys after them, so none reaches the document.)
same item_help 'TEXT<F10><Enter><Down><Enter>xyz<Esc>' 'TEXT<F1>xyz<Esc>'
same item_kbd 'TEXT<F10><Enter><Down*2><Enter>x' 'TEXT<Alt+F1>x'
same item_about 'TEXT<F10><Enter><Enter>x' 'TEXT'
differ item_about_shows 'TEXT<F10><Enter><Enter>' 'TEXT<F10><Enter>'
same item_shell 'TEXT<F10><Right><Enter><Down*5><Enter>' 'TEXT<Alt+F10>'
# A view scrolled down and sideways is given back as it was, too.
scrolled="E=$(printf 'line<Enter>%.0s' $(seq 20))$(printf 'x%.0s' $(seq 60))<Left*5>"
for k in '<F1><Esc>' '<Alt+F1><Esc>' '<Alt+F10>' '<F10><Enter><Enter><Esc>' '<Shift+F6><Alt+F7><Esc>'; do
  name=$(printf '%s' "$k" | tr -dc 'A-Za-z0-9')
  same "closes_clean_$name" "TEXT$k" 'TEXT'
  same "closes_clean_scrolled_$name" "$scrolled$k" "$scrolled"
done
same item_new 'TEXT<F10><Right><Enter><Enter><Right><Enter>' ''  # the save question answered no

# The file items: the dialogs take the keys after them, as after the keys.
file_item() {  # file_item NAME ITEM-KEYS KEYS TAIL FILE: both save FILE the same
  for side in a b; do
    keys=$2
    [ $side = b ] && keys=$3
    rm -f "$5"
    run "$1_$side" "E=ab$keys$4"
    [ -f "$5" ] || { echo "FAIL: $1_$side: $5 not written"; fail=1; }
  done
  cmp -s "$1_a.png" "$1_b.png" || { echo "FAIL: $1: the screens differ"; fail=1; }
}
file_item item_save '<F10><Right><Enter><Down><Enter>' '<F2>' '<Del*10>SAVED<Enter>' SAVED
file_item item_save_as '<F10><Right><Enter><Down*3><Enter>' '<Alt+V>' '<Del*10>ASNEW<Enter>' ASNEW
printf '\000h\000i\000\015' > DOC.UC2
same item_load '<F10><Right><Enter><Down*2><Enter><Del*10>DOC.UC2<Enter>' '<F3><Del*10>DOC.UC2<Enter>'
[ "$(units item_load_a)" = 00680069000d ] || { echo "FAIL: item_load: DOC.UC2 not loaded"; fail=1; }
mkdir SUB
run item_change_dir '<F10><Right><Enter><Down*4><Enter><End>SUB<Enter><F2><Del*10>INSUB<Enter>'
[ -f SUB/INSUB ] || { echo "FAIL: item_change_dir: the save did not go to SUB"; fail=1; }

# The output items: what they print into a file standing for the printer.
print_run() {  # print_run NAME SCRIPT
  : > "$1.prn"
  RIVO_PRN="$dir/$1.prn" run "$1" "$2"
}
same_print() {  # same_print NAME A B: the same bytes printed
  print_run "$1_a" "$2"
  print_run "$1_b" "$3"
  [ -s "$1_a.prn" ] || { echo "FAIL: $1: nothing printed"; fail=1; }
  cmp -s "$1_a.prn" "$1_b.prn" || { echo "FAIL: $1: the printouts differ"; fail=1; }
  cmp -s "$1_a.png" "$1_b.png" || { echo "FAIL: $1: the screens differ"; fail=1; }
}
same_print item_print 'TEXT<F10><Right*2><Enter><Down*2><Enter>' 'TEXT<Alt+P>'
same_print item_printer 'TEXT<F10><Right*2><Enter><Enter><Down><Enter><Esc><Alt+P>' 'TEXT<Ctrl+P><Down><Enter><Esc><Alt+P>'
cmp -s item_print_a.prn item_printer_a.prn && { echo "FAIL: item_printer: the printer kind did not change"; fail=1; }
# The margin item's dialog keeps what was typed once it is left.
margins='TEXT<F10><Right*2><Enter><Down><Enter><Down*2><Enter><Del*9>20<Enter>'
same item_margins "$margins<Up*2>" "$margins<Esc><F10><Enter><Enter>"
same item_margins_takes_keys 'TEXT<F10><Right*2><Enter><Down><Enter>x<Esc>' 'TEXT'

# The quit item ends the editor: no later key reaches the document. With
# unsaved changes it asks first, as Alt-X does; Esc there goes on editing.
run quit_clean '<F10><Right><Enter><Up><Enter>E=late'
[ "$(units quit_clean)" = 000d ] || { echo "FAIL: quit_clean: the editor went on: $(units quit_clean)"; fail=1; }
same quit_changed_esc 'E=ab<F10><Right><Enter><Up><Enter><Esc>c' 'E=abc'
run quit_changed_no 'E=ab<F10><Right><Enter><Up><Enter><Right><Enter>c'
[ "$(units quit_changed_no)" = 00610062000d ] || { echo "FAIL: quit_changed_no: the editor went on"; fail=1; }

# The version screen: Shift-F6 eats the next key; only Alt-F7 shows it.
same shift_f6_eats_key 'TEXT<Shift+F6>x' 'TEXT'
differ shift_f6_alt_f7 'TEXT<Shift+F6><Alt+F7>' 'TEXT'
# A syllable being composed is stored first, as before any command key,
# so the screen the version screen leaves shows it.
same shift_f6_stores_syllable 'TEXTkf<Shift+F6><Alt+F7><Esc>' 'TEXTkf<Esc>'
same shift_f6_x_stores_syllable 'TEXTkf<Shift+F6>x' 'TEXTkf<Esc>'

# Help paging on a three-page file in the current directory.
printf 'not shown\r\n#1\r\npage one\r\n#2\r\npage two\r\n# 3\r\npage three' > rivo.hlp
differ help_pages 'TEXT<F1>' 'TEXT<F1><PgDn>'
differ help_last 'TEXT<F1><PgDn>' 'TEXT<F1><PgDn*2>'
same help_stops_at_last 'TEXT<F1><PgDn*3>' 'TEXT<F1><PgDn*2>'
same help_stops_at_first 'TEXT<F1><PgDn*2><PgUp*4>' 'TEXT<F1>'
same help_up_down 'TEXT<F1><Down*2><Up>' 'TEXT<F1><PgDn>'
same help_reopens_on_first 'TEXT<F1><PgDn*2><Esc><F1>' 'TEXT<F1>'
same help_ignores_keys 'TEXT<F1>abc<Enter>' 'TEXT<F1>'
same help_closes_clean 'TEXT<F1><PgDn><Esc>' 'TEXT'
printf 'no marker line at all\r\n' > rivo.hlp
same help_without_pages 'TEXT<F1><PgDn><PgUp><PgDn>' 'TEXT<F1>'

exit $fail
