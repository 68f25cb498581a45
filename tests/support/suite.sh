# The preamble of the editor's shell suites, sourced with the editor's path
# as $1: $rivo, a temporary $dir removed at exit, $fail for the exit status
# and `check GOT WANT WHAT`.
set -u
rivo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if [ "$1" != "$2" ]; then echo "FAIL: $3: got '$1', want '$2'"; fail=1; fi; }
