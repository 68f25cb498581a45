#!/bin/sh
# Builds the programs alone (no tests) and installs them stripped, with their
# data files, manual pages and desktop entry, under PREFIX (/usr/local unless
# set), then tells the desktop about the .UC2 document type. Run it as root,
# or as a user: sudo is used for the install step when the prefix is not
# writable (PREFIX=$HOME/.local needs none).
set -e
cd "$(dirname "$0")/.."
prefix=${PREFIX:-/usr/local}
sh tools/deps.sh run
cmake -S . -B build-install -DCMAKE_BUILD_TYPE=Release -DRIVO_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build build-install -j "$(nproc)"
as_root=""
if [ "$(id -u)" -ne 0 ]; then
  probe=$prefix
  while [ ! -d "$probe" ]; do probe=$(dirname "$probe"); done
  [ -w "$probe" ] || as_root=sudo
fi
$as_root cmake --install build-install --strip
# The document type and the desktop entry, so .UC2 files open with rivo at once.
if command -v update-mime-database >/dev/null 2>&1; then
  $as_root update-mime-database "$prefix/share/mime"
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  $as_root update-desktop-database "$prefix/share/applications"
fi
echo "Installed under $prefix: run rivo (rivo --version: $("$prefix/bin/rivo" --version))"
