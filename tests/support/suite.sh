# The preamble of the editor's shell suites, sourced with the editor's path
# as $1: $rivo (made absolute), a temporary $dir removed at exit, $fail for
# the exit status, `check GOT WANT WHAT`, and the key-script players below.
set -u
rivo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if [ "$1" != "$2" ]; then echo "FAIL: $3: got '$1', want '$2'"; fail=1; fi; }

# What every script goes through first: E= stands for the toggle chord.
expand='s/E=/<LShift+Space>/g'

run() {  # run NAME SCRIPT: played headless into $dir/NAME.png and NAME.uc2
  printf '%s' "$2" | sed "$expand" > "$dir/$1.keys"
  "$rivo" --headless --keys "$dir/$1.keys" --screenshot "$dir/$1.png" --dump "$dir/$1.uc2" >/dev/null 2>&1
  st=$?
  [ $st -eq 0 ] || { echo "FAIL: $1: exit status $st"; fail=1; }
}
units() { od -An -tx1 -v "$dir/$1.uc2" | tr -d ' \n'; }

same() {  # same NAME SCRIPT-A SCRIPT-B: the same screen and document
  run "$1_a" "$2"
  run "$1_b" "$3"
  cmp -s "$dir/$1_a.png" "$dir/$1_b.png" || { echo "FAIL: $1: the screens differ"; fail=1; }
  [ "$(units "$1_a")" = "$(units "$1_b")" ] || { echo "FAIL: $1: the documents differ"; fail=1; }
}
