#!/bin/sh
# Builds the converters (release, no tests) and times them on prose-shaped
# Korean text against the dd floor, with cp and iconv beside them; see
# tools/bench_convert.py for the method and its options.
#   tools/bench_convert.sh [build-dir [older-build-dir]] [-- bench_convert.py options]
set -e
cd "$(dirname "$0")/.."
build=${1:-build-conv}
[ $# -gt 0 ] && shift
older=""
if [ $# -gt 0 ] && [ "$1" != "--" ]; then older=$1; shift; fi
[ "${1:-}" = "--" ] && shift
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRIVO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target unijo jouni jojamo wanjo jowan uniutf utfuni bench_loops >/dev/null
exec python3 tools/bench_convert.py "$build" $older "$@"
