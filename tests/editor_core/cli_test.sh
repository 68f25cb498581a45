#!/bin/sh
# The editor from the command line: an empty key script, a bad option, a
# missing script, unusable font files.
. "$(dirname "$0")/../support/suite.sh"

: > "$dir/empty.keys"
"$rivo" --headless --keys "$dir/empty.keys" --screenshot "$dir/s.png" --dump "$dir/d.uc2" >/dev/null 2>&1
check $? 0 "empty script status"
check "$(od -An -tx1 "$dir/d.uc2" | tr -d ' \n')" "000d" "empty document dump"
check "$(head -c 24 "$dir/s.png" | od -An -tx1 -j16 | tr -d ' \n')" "00000280000001e0" "screenshot is 640x480"

"$rivo" --no-such-option >/dev/null 2>&1
check $? 2 "unknown option status"

"$rivo" --headless --keys "$dir/missing.keys" >"$dir/out" 2>&1
st=$?
[ $st -ne 0 ] || { echo "FAIL: missing key script exits 0"; fail=1; }
grep -q "missing.keys" "$dir/out" || { echo "FAIL: missing key script not named"; fail=1; }

# No display to open a window on: the kit's line on standard output, one
# line on stderr saying why and what to do, none of the libraries' noise.
# (The libraries SDL tries on a display that is not there keep memory the
# leak checker of the sanitizer build would report.)
for display in "" ":999"; do
  env -u WAYLAND_DISPLAY DISPLAY="$display" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$rivo" >"$dir/out" 2>"$dir/err"
  check $? 1 "no display '$display': status"
  check "$(cat "$dir/out")" "Error: incorrect video setting occured." "no display '$display': standard output"
  check "$(wc -l < "$dir/err")" 1 "no display '$display': one line on stderr ($(cat "$dir/err"))"
  grep -q "^rivo: .*window.*rivo --headless" "$dir/err" || { echo "FAIL: no display '$display': $(cat "$dir/err")"; fail=1; }
done

# A font file in the current directory that cannot be used stops the start
# with one line naming it; a FIFO must not hang the start.
font_case() {  # what, make-command, wanted text on stderr
  work=$(mktemp -d)
  (cd "$work" && eval "$2")
  (cd "$work" && timeout 10 "$rivo" --headless >"$dir/out" 2>"$dir/err")
  check $? 1 "$1: status"
  grep -q "^rivo: font file \./han24-2.fnt $3" "$dir/err" || { echo "FAIL: $1: stderr: $(cat "$dir/err")"; fail=1; }
  check "$(wc -l < "$dir/err")" 1 "$1: one line on stderr"
  rm -rf "$work"
}
font_case "a FIFO" "mkfifo han24-2.fnt" "cannot be used: not a regular file (a FIFO)"
font_case "a directory" "mkdir han24-2.fnt" "cannot be used: not a regular file (a directory)"
font_case "/dev/null" "ln -s /dev/null han24-2.fnt" "cannot be used: not a regular file (a device)"
font_case "a short copy" "printf abc > han24-2.fnt" "is too short: 3 of [0-9]* bytes$"

exit $fail
