#!/bin/sh
# Times each converter against the matching glibc iconv conversion and a
# plain copy, on the same large file (about 40 MB of Korean text).
#   tools/bench_convert.sh [build-dir]   (default build-conv)
set -e
cd "$(dirname "$0")/.."
build=${1:-build-conv}
mb=${BENCH_MB:-40}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target unijo jouni jojamo wanjo jowan >/dev/null
bin=$build/convert
work=$(mktemp -d /tmp/rivo-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# One block: the 2350 KS C 5601 syllables, ASCII between them, CR LF line ends.
sed 's/\(.\{47\}\)/\1 ok 12\r\n/g; s/$/\r/' convert/ksc5601_syllables.txt | iconv -f UTF-8 -t EUC-KR > "$work/block.k01"
block=$(wc -c < "$work/block.k01")
: > "$work/in.k01"
count=$((mb * 1048576 / block))
i=0
while [ $i -lt "$count" ]; do cat "$work/block.k01"; i=$((i + 1)); done > "$work/in.k01"
iconv -f EUC-KR -t JOHAB "$work/in.k01" > "$work/in.tbj"
iconv -f JOHAB -t UCS-2BE "$work/in.tbj" > "$work/pre.uc2"
"$bin/jojamo" "$work/in.tbj" "$work/in.uc2" >/dev/null

now() { date +%s.%N; }
# best of three runs, in seconds
best() {
  b=""
  for n in 1 2 3; do
    t0=$(now); "$@" >/dev/null 2>&1; t1=$(now)
    b=$(echo "$t0 $t1 $b" | awk '{d = $2 - $1; if ($3 == "" || d < $3) print d; else print $3}')
  done
  echo "$b"
}
copy_time() { best cp "$1" "$work/copy"; }

printf '%-7s %-24s %9s %9s %9s %9s %9s\n' program input MB seconds iconv-s vs-iconv vs-copy
row() {
  name=$1 input=$2 iconv_from=$3 iconv_to=$4 iconv_input=$5
  size=$(wc -c < "$input")
  t=$(best "$bin/$name" "$input" "$work/out.$name")
  ti=$(best sh -c "iconv -f $iconv_from -t $iconv_to '$iconv_input' > '$work/out.iconv'")
  tc=$(copy_time "$input")
  echo "$name $(basename "$input") $size $t $ti $tc" |
    awk '{printf "%-7s %-24s %9.1f %9.3f %9.3f %8.2fx %8.2fx\n", $1, $2 " (" "iconv " ")", $3 / 1048576, $4, $5, $5 / $4, $4 / $6}' |
    sed "s/(iconv )/($iconv_from>$iconv_to)/"
}
row wanjo "$work/in.k01" EUC-KR JOHAB "$work/in.k01"
row jowan "$work/in.tbj" JOHAB EUC-KR "$work/in.tbj"
row jouni "$work/in.tbj" JOHAB UCS-2BE "$work/in.tbj"
row jojamo "$work/in.tbj" JOHAB UCS-2BE "$work/in.tbj"
row unijo "$work/in.uc2" UCS-2BE JOHAB "$work/pre.uc2"
echo "vs-iconv: iconv time / converter time (above 1 is faster than iconv);"
echo "vs-copy: converter time / time of cp on the same input."
