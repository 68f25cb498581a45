#!/bin/sh
# Builds the editor and starts it in a window, in the directory run.sh was
# started from (where its documents are saved); with no display, runs the
# scripted demo headless instead.
set -e
start=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
sh tools/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target rivo
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the demo headless."
  exec sh tools/demo.sh build/editor/rivo
fi
cd "$start"
exec "$root/build/editor/rivo" "$@"
