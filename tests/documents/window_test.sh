#!/bin/sh
# The editor in a real window on a virtual X server, typed into as a user
# types: closing the window asks the save question (Esc keeps editing; a
# close inside a dialog asks once the dialog is left); SIGTERM, SIGHUP,
# SIGINT and the X server going away write the unsaved text to the rescue
# file. With a second argument (openbox) under that window manager.
# Skipped (77) without Xvfb, xdotool, python3 or the window manager.
# Usage: window_test.sh RIVO [WM]
. "$(dirname "$0")/../support/suite.sh"
. "$(dirname "$0")/../support/xserver.sh"
here=$(cd "$(dirname "$0")" && pwd)
wm=${2:-}
for tool in Xvfb xdotool python3 $wm; do command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
cd "$dir" || exit 1
export XDG_STATE_HOME="$dir/state"
# The window's system libraries (D-Bus, the X client) keep memory to the end;
# leak reports of a sanitizer build would be theirs, not the editor's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
trap 'stop_x; rm -rf "$dir"' EXIT

# Starts the editor and waits for its window: $pid, $win.
start() {
  rm -f ./*.UC2 ./*.SAV err
  "$rivo" 2>err &
  pid=$!
  win=$(timeout 10 xdotool search --sync --name 'rivo$' | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null
  sleep 0.3
}
keys() { xdotool key --delay 30 "$@"; sleep 0.3; }
typed() { xdotool type --delay 30 "$1"; sleep 0.3; }
# The close reaches the editor when it next waits for a key: keys sent with
# it would come before it.
close_window() { python3 "$here/close_window.py" "$win"; sleep 0.8; }
ended() {  # ended WANTED-STATUS WHAT
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $2: still running"
    fail=1
    kill "$pid"
  fi
  wait "$pid"
  check $? "$1" "$2: exit status"
}
running() { kill -0 "$pid" 2>/dev/null || { echo "FAIL: $1: the editor ended"; fail=1; }; }
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

start_x $wm || { echo "Xvfb${wm:+ or $wm} did not start: skipped"; exit 77; }

# The title names the document and marks unsaved changes, as the window
# manager reads it (_NET_WM_NAME, UTF-8).
title_is() {  # title_is WANT WHAT: the title becomes WANT within 10 s
  for _ in $(seq 100); do [ "$(xdotool getwindowname "$win")" = "$1" ] && break; sleep 0.1; done
  check "$(xdotool getwindowname "$win")" "$1" "$2"
}
start
title_is "NONAME.UC2 — rivo" "the title"
keys shift+space
typed ab
title_is "NONAME.UC2 * — rivo" "the title after a change"
kill "$pid"
wait "$pid" 2>/dev/null

# Esc in the question keeps editing; yes saves and ends.
start
keys shift+space
typed abc
close_window
keys Escape
running "the question left with Esc"
typed d
close_window
keys Return Delete Delete Delete Delete Delete
typed W.UC2
keys Return
ended 0 "closed, yes"
check "$(hex W.UC2)" 0061006200630064000d "closed, yes: the document saved"

# No ends without saving and without a rescue file.
start
keys shift+space
typed ab
close_window
keys Right Return
ended 0 "closed, no"
ls ./*.UC2 ./*.SAV "$XDG_STATE_HOME" >/dev/null 2>&1 && { echo "FAIL: closed, no: a file was written"; fail=1; }

# A close inside the name prompt is answered once the prompt is left.
start
keys shift+space
typed ab
keys F2
close_window
running "closed inside a dialog"
keys Escape
keys Right Return
ended 0 "closed inside a dialog, then no"

# Signals: the rescue file beside the document, one line saying where, and
# the signal's own status.
for sig in TERM HUP INT; do
  start
  keys shift+space
  typed "s$sig"
  kill -s $sig "$pid"
  case $sig in TERM) st=143 ;; HUP) st=129 ;; INT) st=130 ;; esac
  ended $st "SIG$sig"
  check "$(hex NONAME.SAV)" "$(printf "s$sig\r" | iconv -f ASCII -t UCS-2BE | od -An -tx1 -v | tr -d ' \n')" \
    "SIG$sig: the rescue file"
  check "$(cat err)" "rivo: unsaved changes written to $dir/NONAME.SAV" "SIG$sig: where it went"
done

# A second rescue does not overwrite the first: it goes to the state directory.
start
printf first > NONAME.SAV
keys shift+space
typed two
kill -s TERM "$pid"
ended 143 "a second rescue"
check "$(cat NONAME.SAV)" first "the first rescue file is kept"
saved="$XDG_STATE_HOME/rivo/NONAME.SAV"
check "$(cat err)" "rivo: unsaved changes written to $saved" "a second rescue: where it went"
check "$(hex "$saved")" 00740077006f000d "a second rescue: its file"

# The X server goes away.
rm -f NONAME.SAV
start
keys shift+space
typed gone
stop_x
ended 1 "the X server went away"
check "$(hex NONAME.SAV)" 0067006f006e0065000d "the X server went away: the rescue file"
grep -q "rivo: unsaved changes written to $dir/NONAME.SAV" err || { echo "FAIL: X gone: $(cat err)"; fail=1; }

exit $fail
