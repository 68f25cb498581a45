#!/bin/sh
# The desktop entry, the document type, the icon and the manual pages, as
# the tools that read them see them.
set -u
src=$1 built=$2
shift 2
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$(desktop-file-validate "$src/rivo.desktop" 2>&1) || fail=1
[ -z "$out" ] || { echo "FAIL: desktop-file-validate: $out"; fail=1; }

mkdir -p "$tmp/mime/packages"
cp "$src/rivo-mime.xml" "$tmp/mime/packages/rivo.xml"
update-mime-database "$tmp/mime" 2>"$tmp/mime.err" || { cat "$tmp/mime.err"; fail=1; }
grep -q '^application/x-rivo-uc2:\*\.uc2$' "$tmp/mime/globs" || { echo "FAIL: *.uc2 is not a rivo document"; fail=1; }
grep -q 'MimeType=application/x-rivo-uc2;' "$src/rivo.desktop" || { echo "FAIL: the entry does not open rivo documents"; fail=1; }

# The PNG icon is 64 x 64 (bytes 16-23 of the file: width and height).
size=$(od -An -tx1 -j16 -N8 "$built/rivo.png" | tr -d ' \n')
[ "$size" = 0000004000000040 ] || { echo "FAIL: the icon is not 64x64: $size"; fail=1; }

for page in "$@"; do
  [ -s "$page" ] || { echo "FAIL: $page is missing"; fail=1; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: $page: $warnings"; fail=1; }
  name=$(basename "$page" .1)
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || { echo "FAIL: $page has no NAME"; fail=1; }
  sed 's/\\//g' "$page" | grep -q "^$name - " || { echo "FAIL: $page does not name $name"; fail=1; }
done
exit $fail
