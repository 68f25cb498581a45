#!/bin/sh
# The scripted demo: types a few lines headless and writes screenshots into
# demo-out/ (the key script names them).
set -e
cd "$(dirname "$0")/.."
rivo=${1:-build/editor/rivo}
mkdir -p demo-out
"$rivo" --headless --keys tools/demo.keys --screenshot demo-out/end.png --dump demo-out/demo.uc2
echo "Demo screenshots written to $(pwd)/demo-out/: $(cd demo-out && ls *.png | tr '\n' ' ')"
