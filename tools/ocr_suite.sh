#!/bin/sh
# Reads many texts with tools/ocr_check.sh, several at a time, and prints per
# text rivo's and Noto's share of characters read right and their ratio,
# then rivo's mean over the texts, Noto's, the ratio of the two (the figure
# to steer by) and the lowest ratio of a text. With -c it also counts what
# rivo misread over all readings (text -> reading), beside Noto's count of
# the same misreading. With -p it reads whole pages instead, each text as it
# is and with its lines in reverse order (a page's reading depends on which
# lines stand together).
#
#   tools/ocr_suite.sh [-d FONT_DIR] [-e EDITOR] [-p] [-c] [-J JOBS] TEXT_FILE...
#   tools/ocr_suite.sh tools/ocr/tune*.txt      # the texts the fonts were tuned on
set -eu
here=$(cd "$(dirname "$0")" && pwd)
opts=
census=0
page=0
jobs=6
while getopts d:e:J:pc opt; do
  case $opt in
    d | e) opts="$opts -$opt $OPTARG" ;;
    p) opts="$opts -p" page=1 ;;
    c) census=1 ;;
    J) jobs=$OPTARG ;;
    *) echo "usage: $0 [-d FONT_DIR] [-e EDITOR] [-p] [-c] [-J JOBS] TEXT_FILE..." >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-d FONT_DIR] [-e EDITOR] [-p] [-c] [-J JOBS] TEXT_FILE..." >&2; exit 2; }
py=python3
$py -c 'import PIL' 2>/dev/null || py=/usr/bin/python3
PYTHONDONTWRITEBYTECODE=1 $py "$here/ocr_read.py" --check "$@"  # all fit, before any is read
work=$(mktemp -d /tmp/rivo-ocr-suite-XXXXXX)
trap 'rm -rf "$work"' EXIT
n=0
for text in "$@"; do
  [ -r "$text" ] || { echo "ocr_suite: cannot read $text" >&2; exit 2; }
  n=$((n + 1))
  cp "$text" "$work/$n.txt"
  echo "$n" >>"$work/list"
  [ $page = 0 ] || { tac "$text" >"$work/$n-r.txt" && echo "$n-r" >>"$work/list"; }
done
# One tesseract at a time per text (ocr_read.py sets OMP_THREAD_LIMIT=1).
# shellcheck disable=SC2016
xargs -P "$jobs" -I @ sh -c 'sh "$1/ocr_check.sh" $2 -j "$3/$4.json" -f "$3/$4.txt" >"$3/$4.out" 2>&1 ||
  { cat "$3/$4.out" >&2; exit 255; }' sh "$here" "$opts" "$work" @ <"$work/list"
PYTHONDONTWRITEBYTECODE=1 $py - "$work" "$census" "$@" <<'EOF'
import collections, json, os, sys
work, census, names = sys.argv[1], sys.argv[2] == "1", sys.argv[3:]
runs = [l.strip() for l in open(os.path.join(work, "list"))]
got = {r: json.load(open(os.path.join(work, r + ".json"), encoding="utf-8")) for r in runs}
pages = []
for n, name in enumerate(names, 1):
    rs = [got[r] for r in runs if r.split("-")[0] == str(n)]
    rivo = sum(r["rivo"] for r in rs) / len(rs)
    noto = sum(r["noto"] for r in rs) / len(rs)
    pages.append((rivo, noto))
    extra = "  (" + " ".join(f"{100 * r['rivo']:.1f}" for r in rs) + ")" if len(rs) > 1 else ""
    print(f"{os.path.basename(name):28s} rivo {100 * rivo:5.1f}  Noto {100 * noto:5.1f}  ratio {rivo / noto:.3f}{extra}")
rivo = sum(p[0] for p in pages) / len(pages)
noto = sum(p[1] for p in pages) / len(pages)
low = min(p[0] / p[1] for p in pages)
print(f"mean rivo {100 * rivo:.1f} %, Noto {100 * noto:.1f} %, ratio {rivo / noto:.3f}, lowest {low:.3f} "
      f"({len(pages)} texts)")
if census:
    count = {k: collections.Counter() for k in ("rivo", "noto")}
    for r in got.values():
        for k in count:
            count[k].update(f"{a or '-'} -> {b or '-'}" for a, b in r["misread"][k])
    print("misread by rivo (times, Noto's times):")
    for m, c in count["rivo"].most_common(60):
        print(f"  {c:4d} {count['noto'][m]:4d}  {m}")
EOF
