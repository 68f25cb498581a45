#!/bin/sh
# The window destroyed from outside (XDestroyWindow, as `xdotool windowclose`
# does) on a virtual X server: a quit request, never an X error. Unchanged,
# the editor ends with status 0; with changes a new window opens with the
# save question, which one Esc leaves for editing with no key lost. With a
# second argument (openbox) under that window manager, whose frame made the
# editor hang in one close of two: each case is tried ten times (twice on a bare server). Skipped
# (77) without Xvfb, xdotool or the window manager.
# Usage: window_destroyed_test.sh RIVO [WM]
. "$(dirname "$0")/../support/suite.sh"
. "$(dirname "$0")/../support/xserver.sh"
wm=${2:-}
rounds=${ROUNDS:-$([ -n "$wm" ] && echo 10 || echo 2)}
for tool in Xvfb xdotool $wm; do command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
cd "$dir" || exit 1
export XDG_STATE_HOME="$dir/state"
# The window's system libraries keep memory to the end; leak reports of a
# sanitizer build would be theirs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
trap 'stop_x; rm -rf "$dir"' EXIT
start_x $wm || { echo "Xvfb${wm:+ or $wm} did not start: skipped"; exit 77; }

window() { timeout 10 xdotool search --sync --name 'rivo$' | head -1; }
ended() {  # ended WANTED-STATUS WHAT: ended so, with nothing on stderr
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { echo "FAIL: $2: still running"; fail=1; kill -9 "$pid"; }
  wait "$pid"
  check $? "$1" "$2: exit status"
  check "$(cat err)" "" "$2: stderr"
}
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
# Starts the editor, types TEXT in English and destroys its window: $pid,
# $first; with TEXT, $second is the window the question opens in.
start_and_destroy() {
  "$rivo" 2>err &
  pid=$!
  first=$(window)
  sleep 0.3
  [ -n "$1" ] && xdotool key --delay 30 shift+space && xdotool type --delay 30 "$1" && sleep 0.3
  xdotool windowclose "$first"
  [ -z "$1" ] && return
  sleep 0.5
  second=$(window)
  [ -n "$second" ] && [ "$second" != "$first" ] || { echo "FAIL: $1: no new window for the question"; fail=1; }
  xdotool windowfocus --sync "$second" 2>/dev/null
  sleep 0.2
}

for round in $(seq "$rounds"); do
  start_and_destroy ""
  ended 0 "unchanged, round $round"

  start_and_destroy "ab"
  xdotool key --delay 30 Right Return  # "no": end without saving
  ended 0 "changed, not saved, round $round"
done

# One Esc goes back to editing: the next key is typed, the next close asks again.
rm -f NONAME.SAV
start_and_destroy "abc"
xdotool key Escape
sleep 0.3
xdotool type --delay 30 "d"
sleep 0.3
kill -s TERM "$pid"
wait "$pid"
check "$(hex NONAME.SAV)" 0061006200630064000d "Esc in the question: the key after it"
exit $fail
