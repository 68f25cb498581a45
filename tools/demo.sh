#!/bin/sh
# The scripted demo: types a few lines headless and writes screenshots.
set -e
rivo=${1:-build/editor/rivo}
out=${DEMO_DIR:-demo-out}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
"$rivo" --headless --keys "$here/demo.keys" --screenshot "$out/end.png" --dump "$out/demo.uc2"
echo "Demo screenshots written to $out/ ($(ls "$out" | grep -c png) files)."
