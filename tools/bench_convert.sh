#!/bin/sh
# Times the converters side by side with cp and glibc's iconv on the
# same large text (about 40 MB of Korean), in one run: every round runs each
# command once, in turn, and the table gives medians over the rounds.
#   tools/bench_convert.sh [build-dir [older-build-dir]]
# build-dir defaults to build-conv. With older-build-dir (a build of another
# commit) its converters run in the same rounds, for before and after.
# BENCH_MB sets the size (40), BENCH_RUNS the rounds (7).
set -e
cd "$(dirname "$0")/.."
build=${1:-build-conv}
older=${2:-}
mb=${BENCH_MB:-40}
runs=${BENCH_RUNS:-7}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target unijo jouni jojamo wanjo jowan uniutf utfuni >/dev/null
bin=$(cd "$build/convert" && pwd)
if [ -n "$older" ]; then old=$(cd "$older/convert" && pwd); fi
work=$(mktemp -d /tmp/rivo-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# One block: the 2350 KS C 5601 syllables, ASCII between them, CR LF line ends.
sed 's/\(.\{47\}\)/\1 ok 12\r\n/g; s/$/\r/' convert/ksc5601_syllables.txt | iconv -f UTF-8 -t EUC-KR >"$work/block.k01"
count=$((mb * 1048576 / $(wc -c <"$work/block.k01")))
i=0
while [ $i -lt "$count" ]; do
  cat "$work/block.k01"
  i=$((i + 1))
done >"$work/in.k01"
iconv -f EUC-KR -t JOHAB "$work/in.k01" >"$work/in.tbj"
iconv -f JOHAB -t UCS-2BE "$work/in.tbj" >"$work/pre.uc2"
"$bin/jojamo" "$work/in.tbj" "$work/in.uc2" >/dev/null
"$bin/uniutf" "$work/in.uc2" "$work/in.txt" >/dev/null

# Wall time of one command in seconds; its output goes to /dev/null.
seconds() {
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  t1=$(date +%s%N)
  echo "$t0 $t1" | awk '{printf "%.4f", ($2 - $1) / 1e9}'
}

size_mb() { wc -c <"$1" | awk '{printf "%.1f", $1 / 1048576}'; }

# name input output-ext iconv-from iconv-to iconv-input
row() {
  name=$1 input=$2 out=$work/out_$1.$3
  "$bin/$name" "$input" "$out" >/dev/null 2>&1 || true  # utfuni ends with 6: the text fills a document
  # cp moves the larger of the converter's input and output.
  copy=$input
  [ "$(wc -c <"$out")" -gt "$(wc -c <"$input")" ] && copy=$out
  : >"$work/times"
  r=0
  while [ $r -lt "$runs" ]; do
    # The converter and cp take turns at going first, so that neither
    # always meets the write-back of the round before.
    if [ $((r % 2)) -eq 0 ]; then
      tc=$(seconds "$bin/$name" "$input" "$out")
      tp=$(seconds cp "$copy" "$work/copy")
    else
      tp=$(seconds cp "$copy" "$work/copy")
      tc=$(seconds "$bin/$name" "$input" "$out")
    fi
    ti=$(seconds sh -c "iconv -f $4 -t $5 '$6' >'$work/out.iconv'")
    to=0
    if [ -n "$older" ] && [ -x "$old/$name" ]; then to=$(seconds "$old/$name" "$input" "$work/older_$name.$3"); fi
    echo "$tc $tp $ti $to" >>"$work/times"
    r=$((r + 1))
  done
  # Medians of each column and of the ratios taken round by round.
  stats=$(awk '{c[NR] = $1; p[NR] = $2; i[NR] = $3; o[NR] = $4
                rp[NR] = $1 / $2; ri[NR] = $3 / $1; ro[NR] = $4 / $1}
    function median(a, n,   j, k, t) {
      for (j = 2; j <= n; j++) { t = a[j]; for (k = j - 1; k > 0 && a[k] > t; k--) a[k + 1] = a[k]; a[k + 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END { printf "%.3f %.3f %.3f %.3f %.2f %.2f %.2f", median(c, NR), median(p, NR), median(i, NR),
          median(o, NR), median(rp, NR), median(ri, NR), median(ro, NR) }' "$work/times")
  set -- $name "$(size_mb "$input")" "$(size_mb "$out")" $stats "$4>$5"
  if [ -n "$older" ] && [ ! -x "$old/$name" ]; then
    printf '%-7s %6s %6s %7s %7s %7s %6sx %6sx %7s %7s  %s\n' "$1" "$2" "$3" "$4" "$5" "$6" "$8" "$9" - - "${11}"
  elif [ -n "$older" ]; then
    printf '%-7s %6s %6s %7s %7s %7s %6sx %6sx %7s %6sx  %s\n' "$1" "$2" "$3" "$4" "$5" "$6" "$8" "$9" "$7" "${10}" "${11}"
  else
    printf '%-7s %6s %6s %7s %7s %7s %6sx %6sx  %s\n' "$1" "$2" "$3" "$4" "$5" "$6" "$8" "$9" "${11}"
  fi
}

echo "medians of $runs rounds; seconds of wall time"
if [ -n "$older" ]; then
  printf '%-7s %6s %6s %7s %7s %7s %7s %7s %7s %7s  %s\n' program in-MB out-MB seconds cp-s iconv-s "vs cp" "iconv/" older-s "older/" "iconv on"
else
  printf '%-7s %6s %6s %7s %7s %7s %7s %7s  %s\n' program in-MB out-MB seconds cp-s iconv-s "vs cp" "iconv/" "iconv on"
fi
row wanjo "$work/in.k01" tbj EUC-KR JOHAB "$work/in.k01"
row jowan "$work/in.tbj" k01 JOHAB EUC-KR "$work/in.tbj"
row jouni "$work/in.tbj" uc2 JOHAB UCS-2BE "$work/in.tbj"
row jojamo "$work/in.tbj" uc2 JOHAB UCS-2BE "$work/in.tbj"
row unijo "$work/in.uc2" tbj UCS-2BE JOHAB "$work/pre.uc2"
row uniutf "$work/in.uc2" txt UTF-16BE UTF-8 "$work/in.uc2"
row utfuni "$work/in.txt" uc2 UTF-8 UTF-16BE "$work/in.txt"
echo "vs cp: converter time / cp's time for the larger of the converter's input and output;"
echo "iconv/: iconv's time / converter time (above 1: faster than iconv);"
[ -z "$older" ] || echo "older/: the older build's time / this build's time (above 1: this build is faster);"
echo "unijo reads jamo sequences, which iconv cannot: iconv converts the same text precomposed."
echo "uniutf composes the syllables, iconv writes the jamo as they are; utfuni writes the first"
echo "4194304 units (a full document) and only counts the line ends of the rest, iconv converts"
echo "it all; build/tests/convert/bench_utf8 times the loops on the same text in memory."
