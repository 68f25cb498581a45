#!/bin/sh
# Installs the Debian packages that building (`run`), testing (`test`) or the
# legibility check (`ocr`) needs and are missing. As root it runs apt-get;
# otherwise it prints the one line to run.
set -e
build="cmake g++ make pkg-config python3 libsdl2-dev libx11-dev libpng-dev libgtest-dev libbenchmark-dev libfreetype-dev libharfbuzz-dev"
build="$build libhangul-data"  # the hanja table is made from its hanja.txt
test="$build fonts-noto-cjk unifont xfonts-terminus clang libclang-rt-dev libhangul-data libhangul-dev clang-format git desktop-file-utils shared-mime-info man-db groff-base python3 xvfb xdotool"
test="$test openbox"  # the window suites run under a window manager too
test="$test strace"   # a save's system calls, seen and cut short
test="$test ninja-build"  # the test command builds once with Ninja
ocr="tesseract-ocr tesseract-ocr-kor fonts-noto-cjk python3 python3-pil imagemagick"  # tools/ocr_check.sh, doc_images.sh; by hand only
case "$1" in
  run) want=$build ;;
  test) want=$test ;;
  ocr) want=$ocr ;;
  *) echo "usage: tools/deps.sh run|test|ocr" >&2; exit 2 ;;
esac
missing=""
for p in $want; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "rivo needs these Debian packages; run as root:"
  echo "  apt-get update && apt-get install -y$missing"
  exit 1
fi
echo "Installing:$missing"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq$missing >/dev/null
