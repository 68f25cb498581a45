#!/bin/sh
# Choosing the layout: --layout, RIVO_LAYOUT, Alt-F2 in the editor and the
# settings file that keeps the choice ($XDG_CONFIG_HOME/rivo/settings):
# missing, unreadable, nonsense and written. Key scripts run on either layout.
. "$(dirname "$0")/../support/suite.sh"
export XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state"
unset RIVO_LAYOUT
settings="$XDG_CONFIG_HOME/rivo/settings"

typed() {  # typed NAME WANTED-HEX [OPTION...]: 'ekfk<Esc>' typed, the document stored
  name=$1 want=$2
  shift 2
  printf 'ekfk<Esc>' > "$dir/$name.keys"
  "$rivo" --headless --keys "$dir/$name.keys" --dump "$dir/$name.uc2" "$@" >/dev/null 2>"$dir/$name.err"
  check $? 0 "$name: exit status"
  check "$(units "$name")" "$want" "$name: document"
}
three=115f11671100116111001160000d  # the three-set layout: YEO, then KIYEOK A, then KIYEOK
two=1103116111051161000d        # the two-set layout: 다라

typed default "$three"
check "$(cat "$dir/default.err")" "" "default: stderr"
[ -e "$settings" ] && { echo "FAIL: a run that switches nothing wrote the settings"; fail=1; }
typed option "$two" --layout 2
typed option_equals "$two" --layout=2
RIVO_LAYOUT=2 typed variable "$two"
RIVO_LAYOUT=2 typed option_over_variable "$three" --layout 3
RIVO_LAYOUT=5 typed bad_variable "$three"
check "$(cat "$dir/bad_variable.err")" "rivo: RIVO_LAYOUT=5 ignored: the layouts are 2 and 3" "bad RIVO_LAYOUT"

"$rivo" --headless --layout 4 >/dev/null 2>"$dir/bad.err"
check $? 2 "--layout 4: exit status"
grep -q -- '--layout takes 2 or 3, not: 4' "$dir/bad.err" || { echo "FAIL: --layout 4: $(cat "$dir/bad.err")"; fail=1; }

# Alt-F2 switches and keeps the choice; the next run starts with it.
printf '<Alt+F2>ekfk<Esc>' > "$dir/switch.keys"
"$rivo" --headless --keys "$dir/switch.keys" --dump "$dir/switch.uc2" >/dev/null 2>"$dir/switch.err"
check "$(units switch)" "$two" "Alt-F2: document"
check "$(cat "$settings" 2>/dev/null)" "layout=2" "Alt-F2: settings"
check "$(ls "$XDG_CONFIG_HOME/rivo")" "settings" "Alt-F2: no temporary file left"
typed kept "$two"
typed option_over_kept "$three" --layout 3
check "$(cat "$settings")" "layout=2" "an option changes nothing kept"
printf '<Alt+F2><Esc>' > "$dir/back.keys"
"$rivo" --headless --keys "$dir/back.keys" >/dev/null 2>&1
check "$(cat "$settings")" "layout=3" "Alt-F2 again: settings"

# A file that cannot be read or says no layout is passed over with one line.
printf 'layout=2\n' > "$settings"
chmod 000 "$settings"
if ! cat "$settings" >/dev/null 2>&1; then  # root reads it anyway
  typed unreadable "$three"
  check "$(cat "$dir/unreadable.err")" "rivo: settings file $settings ignored: Permission denied" "unreadable: stderr"
fi
chmod 644 "$settings"
printf '# rivo\r\nlayout=2\r\n' > "$settings"
typed crlf "$two"
check "$(cat "$dir/crlf.err")" "" "CR LF line ends: stderr"
printf 'layout=7\n' > "$settings"
typed nonsense "$three"
check "$(cat "$dir/nonsense.err")" "rivo: settings file $settings ignored: its layout is neither 2 nor 3" "nonsense: stderr"
rm "$settings"
mkdir "$settings"
typed directory "$three"
check "$(cat "$dir/directory.err")" "rivo: settings file $settings ignored: Is a directory" "a directory: stderr"
rmdir "$settings"

# A settings directory that cannot be made: said once, the switch still holds.
rm -rf "$XDG_CONFIG_HOME"
printf 'x' > "$XDG_CONFIG_HOME"
"$rivo" --headless --keys "$dir/switch.keys" --dump "$dir/nodir.uc2" >/dev/null 2>"$dir/nodir.err"
check "$(units nodir)" "$two" "no settings directory: document"
check "$(wc -l < "$dir/nodir.err")" "1" "no settings directory: one line on stderr"
rm -f "$XDG_CONFIG_HOME"

# The 한/영 key toggles as the chord does; the 한자 key is a key of its own,
# which stores the syllable being composed.
printf 'k<Hangul>k<Hangul>k<Hanja>k<Esc>' > "$dir/keys.keys"
"$rivo" --headless --keys "$dir/keys.keys" --dump "$dir/keys.uc2" >/dev/null 2>&1
check "$(units keys)" 11001160006b1100116011001160000d "the Hangul and Hanja keys"

# HOME/.config without XDG_CONFIG_HOME.
unset XDG_CONFIG_HOME
HOME="$dir/home" "$rivo" --headless --keys "$dir/switch.keys" >/dev/null 2>&1
check "$(cat "$dir/home/.config/rivo/settings" 2>/dev/null)" "layout=2" "HOME/.config: settings"
exit $fail
