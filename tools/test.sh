#!/bin/sh
# Builds and runs every test twice: a plain build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; builds once more with
# Ninja; then a short fuzzing run. Ends on one line, "N passed, N failed",
# summing the tests of both builds and the fuzz runs; a format check or build
# that fails counts as one failed. The status is 0 only when nothing failed.
set -u
cd "$(dirname "$0")/.."
sh tools/deps.sh test || exit 1
jobs=${JOBS:-$(nproc)}  # JOBS to share the machine
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

step() {  # step WHAT COMMAND...
  what=$1
  shift
  if "$@"; then return 0; fi
  echo "FAILED: $what" >&2
  failed=$((failed + 1))
  return 1
}

tests() {  # tests BUILD-DIR: runs ctest there and adds its figures
  # A test that fails is run once more: the window tests type into a real X
  # server with a window manager and can miss a beat on a loaded machine; a
  # fault they look for (a hang in one close of twenty) fails both runs.
  ctest --test-dir "$1" -j "$jobs" --output-on-failure --repeat until-pass:2 | tee "$log"
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    echo "FAILED: no test results in $1" >&2
    failed=$((failed + 1))
    return
  fi
  f=$(echo "$line" | sed -E 's/.*, ([0-9]+) tests? failed.*/\1/')
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  passed=$((passed + total - f))
  failed=$((failed + f))
}

build() {  # build DIR CMAKE-ARGS...: configure and build
  dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null && cmake --build "$dir" -j "$jobs"
}

step "format check" sh tools/check-format.sh
step "plain build" build build -DCMAKE_BUILD_TYPE=RelWithDebInfo && tests build
step "sanitizer build" build build-asan -DCMAKE_BUILD_TYPE=Debug -DRIVO_SANITIZE=ON && tests build-asan
step "Ninja build" build build-ninja -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

sh tools/fuzz-smoke.sh >"$log"
fuzz_status=$?
cat "$log"
fuzz_failed=$(grep -c '^fuzz_[a-z]*: FAILED' "$log")
[ "$fuzz_status" -ne 0 ] && [ "$fuzz_failed" -eq 0 ] && fuzz_failed=1  # it failed before any run
passed=$((passed + $(grep -c '^fuzz_[a-z]*: done' "$log")))
failed=$((failed + fuzz_failed))

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
