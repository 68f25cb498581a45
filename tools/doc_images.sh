#!/bin/sh
# Takes the pictures in docs/ again with the editor and fonts as they are
# now: the demo's document (screenshot.png), the file menu over it
# (menu.png), the top of its print preview (print-preview.png) and the
# two-set layout's screen over a line typed on it (layout-two-set.png). Run it
# after changing the fonts or the screen. Cropping needs ImageMagick
# (`sh tools/deps.sh ocr` installs it).
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
rivo=$root/${1:-build/editor/rivo}
command -v convert >/dev/null || { echo "doc_images.sh needs ImageMagick's convert" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
mkdir demo-out
# Drive C: is the scratch directory, so the status line reads C:\NONAME.UC2
# wherever the pictures are taken.
export RIVO_DRIVE_C="$tmp"
"$rivo" --headless --keys "$root/tools/demo.keys"
cp demo-out/typed.png "$root/docs/screenshot.png"
{ cat "$root/tools/demo.keys"; echo '<F10><Right><Enter><Down*2><screenshot menu.png>'; } >menu.keys
"$rivo" --headless --keys menu.keys
cp menu.png "$root/docs/menu.png"
{ cat "$root/tools/demo.keys"; echo '<Alt+P>'; } >print.keys
RIVO_PRN_PREVIEW=page.png "$rivo" --headless --keys print.keys
convert page.png -crop 600x150+0+0 +repage -strip -define png:exclude-chunk=date,time "$root/docs/print-preview.png"
printf 'dkssudgktpdy 2026sus 12dnjf 25dlf<Alt+F1><screenshot layout2.png><Esc>' >layout2.keys
XDG_CONFIG_HOME="$tmp/config" "$rivo" --headless --layout 2 --keys layout2.keys
cp layout2.png "$root/docs/layout-two-set.png"
echo "Written: docs/screenshot.png docs/menu.png docs/print-preview.png docs/layout-two-set.png"
