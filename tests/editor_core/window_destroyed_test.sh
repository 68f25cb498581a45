#!/bin/sh
# The window destroyed from outside (XDestroyWindow, as `xdotool windowclose`
# does) on a virtual X server: a quit request, never an X error. Unchanged,
# the editor ends with status 0; with changes a new window opens with the
# save question. Skipped (77) without Xvfb or xdotool.
. "$(dirname "$0")/../support/suite.sh"
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
cd "$dir" || exit 1
export XDG_STATE_HOME="$dir/state"
# The window's system libraries keep memory to the end; leak reports of a
# sanitizer build would be theirs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp > display 2>/dev/null &
xpid=$!
trap 'kill $xpid 2>/dev/null; wait $xpid 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -s display ] && break; sleep 0.1; done
[ -s display ] || { echo "Xvfb did not start: skipped"; exit 77; }
DISPLAY=:$(cat display)
export DISPLAY

window() { timeout 10 xdotool search --sync --name 'rivo$' | head -1; }
ended() {  # ended WHAT: the editor ended with status 0 and nothing on stderr
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { echo "FAIL: $1: still running"; fail=1; kill "$pid"; }
  wait "$pid"
  check $? 0 "$1: exit status"
  check "$(cat err)" "" "$1: stderr"
}

"$rivo" 2>err &
pid=$!
xdotool windowclose "$(window)"
ended "unchanged"

"$rivo" 2>err &
pid=$!
first=$(window)
sleep 0.3
xdotool type --delay 30 "kf"
sleep 0.3
xdotool windowclose "$first"
sleep 0.5
second=$(window)
[ -n "$second" ] && [ "$second" != "$first" ] || { echo "FAIL: changed: no new window for the question"; fail=1; }
xdotool key --delay 30 Right Return  # "no": end without saving
ended "changed, not saved"
exit $fail
