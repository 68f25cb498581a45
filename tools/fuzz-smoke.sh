#!/bin/sh
# Builds the converters', the document loader's and the opener's libFuzzer targets with
# clang into build-fuzz and runs each briefly, one line for each: "fuzz_NAME: done N runs" or
# "fuzz_NAME: FAILED". FUZZ_SECONDS sets how long each runs (default 6).
set -e
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-6}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz-smoke: clang++ not found (tools/deps.sh installs clang); skipped" >&2
  exit 0
fi
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVO_FUZZ=ON -DRIVO_TESTS=OFF >/dev/null
programs="unijo jouni jojamo wanjo jowan uniutf utfuni"
targets=""
for p in $programs load open; do targets="$targets fuzz_$p"; done
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target $targets >/dev/null
status=0
for p in $programs load open; do
  corpus=build-fuzz/corpus/$p
  mkdir -p "$corpus"
  log=build-fuzz/fuzz_$p.log
  target=build-fuzz/convert/fuzz/fuzz_$p max_len=4096
  # The loader's inputs reach past the buffer's first block.
  [ "$p" = load ] && target=build-fuzz/editor/fuzz/fuzz_load max_len=40000
  [ "$p" = open ] && target=build-fuzz/editor/fuzz/fuzz_open max_len=4096
  if $target -max_total_time="$seconds" -max_len=$max_len "$corpus" >"$log" 2>&1; then
    echo "fuzz_$p: done $(grep -o 'Done [0-9]* runs' "$log" | tail -1 | grep -o '[0-9]* runs')"
  else
    tail -40 "$log" >&2
    echo "fuzz_$p: FAILED"
    status=1
  fi
done
exit $status
