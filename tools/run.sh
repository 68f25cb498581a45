#!/bin/sh
# Builds the editor and starts it in a window; with no display, runs the
# scripted demo headless instead.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target rivo
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the demo headless."
  exec sh tools/demo.sh build/editor/rivo
fi
exec build/editor/rivo "$@"
