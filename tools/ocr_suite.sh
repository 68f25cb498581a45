#!/bin/sh
# Reads several texts as whole pages (tools/ocr_check.sh -p), each as it is
# and with its lines in reverse order (a page's reading depends on which
# lines stand together), all at once, and prints the share of characters
# read right per text and over all. With -r it reads row by row instead.
#
#   tools/ocr_suite.sh [-d FONT_DIR] [-e EDITOR] [-r] TEXT_FILE...
#   tools/ocr_suite.sh tools/ocr/tune*.txt      # the texts the fonts were tuned on
set -eu
here=$(cd "$(dirname "$0")" && pwd)
opts=
mode=-p
while getopts d:e:r opt; do
  case $opt in
    d | e) opts="$opts -$opt $OPTARG" ;;
    r) mode= ;;
    *) echo "usage: $0 [-d FONT_DIR] [-e EDITOR] [-r] TEXT_FILE..." >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-d FONT_DIR] [-e EDITOR] [-r] TEXT_FILE..." >&2; exit 2; }
work=$(mktemp -d /tmp/rivo-ocr-suite-XXXXXX)
trap 'rm -rf "$work"' EXIT
export OMP_THREAD_LIMIT=1  # one thread per reading: they run side by side
n=0
for text in "$@"; do
  [ -r "$text" ] || { echo "ocr_suite: cannot read $text" >&2; exit 2; }
  n=$((n + 1))
  cp "$text" "$work/$n-0.txt"
  tac "$text" >"$work/$n-1.txt"
  for order in 0 1; do
    # shellcheck disable=SC2086
    (sh "$here/ocr_check.sh" $opts $mode -f "$work/$n-$order.txt" | tail -n 1 |
      sed 's/.*(\([0-9.]*\)%).*/\1/' >"$work/$n-$order.score") &
  done
done
wait
n=0
for text in "$@"; do
  n=$((n + 1))
  printf '%-32s %s %s\n' "$(basename "$text")" "$(cat "$work/$n-0.score")" "$(cat "$work/$n-1.score")"
done
cat "$work"/*.score | awk '{ s += $1; if (NR == 1 || $1 < m) m = $1 } END { printf "mean %.1f %%, lowest %.1f %% (%d readings)\n", s / NR, m, NR }'
