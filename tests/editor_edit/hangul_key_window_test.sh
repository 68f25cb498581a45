#!/bin/sh
# The Korean keyboard's keys in a real window on a virtual X server: the
# 한/영 key (keysym Hangul) and Right Alt pressed alone toggle Hangul and
# English input; Right Alt with another key is Alt; the 한자 key (keysym
# Hangul_Hanja) stores the pending syllable as any other key does. Skipped
# (77) without Xvfb or xdotool.
. "$(dirname "$0")/../support/suite.sh"
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
cd "$dir" || exit 1
export XDG_STATE_HOME="$dir/state" XDG_CONFIG_HOME="$dir/config"
unset RIVO_LAYOUT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp > display 2>/dev/null &
xpid=$!
trap 'kill $xpid 2>/dev/null; wait $xpid 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -s display ] && break; sleep 0.1; done
[ -s display ] || { echo "Xvfb did not start: skipped"; exit 77; }
DISPLAY=:$(cat display)
export DISPLAY

start() {
  rm -f out.uc2
  "$rivo" --dump out.uc2 2>err &
  pid=$!
  win=$(timeout 10 xdotool search --sync --name 'rivo$' | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null
  sleep 0.3
}
finish() {  # finish WHAT WANTED-HEX: close, answer "no", check the document
  sleep 0.3
  xdotool windowclose "$win"
  sleep 0.8
  xdotool key --delay 30 Right Return  # the save question: no
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$pid"
  check $? 0 "$1: exit status"
  check "$(cat err)" "" "$1: stderr"
  check "$(od -An -tx1 -v out.uc2 | tr -d ' \n')" "$2" "$1: document"
}

start
xdotool type --delay 30 k
xdotool key --delay 30 Hangul
xdotool type --delay 30 k
xdotool key --delay 30 Alt_R
xdotool type --delay 30 k
xdotool key --delay 30 Hangul_Hanja
xdotool type --delay 30 k
xdotool key --delay 30 Alt_R+F1 Escape  # Alt: the layout screen, no toggle
xdotool type --delay 30 k
# KIYEOK; k in English; KIYEOK, stored by the Hanja key; KIYEOK, stored by
# Alt-F1; KIYEOK, still in Hangul input.
finish "the Hangul keys" 11001160006b110011601100116011001160000d

# Where the layout makes Right Alt AltGr (German), it never toggles: two
# KIYEOK in a row make SSANGKIYEOK.
if command -v setxkbmap >/dev/null && setxkbmap -layout de 2>/dev/null; then
  start
  xdotool type --delay 30 k
  xdotool key --delay 30 ISO_Level3_Shift
  xdotool type --delay 30 k
  finish "AltGr" 11011160000d
fi
exit $fail
