#!/bin/sh
# Measures how legible the 24-dot Hangul font is: types lines of ordinary
# modern prose into the editor (headless) and takes a screenshot. Row by row
# (the default) it crops each text row, reads it with tesseract and prints
# the share of characters read right (1 - edit distance / length, spaces left
# out). With -p it reads the whole text area at once, as a page is read:
# binarised (grey below 100 is ink), upscaled 3x, tesseract --psm 6, and
# prints the characters matched by a longest-matching-blocks alignment of
# the whole text over its length, spaces left out. Row by row hides a line
# whose finals the eye (or OCR) takes for the next line's; the page does not.
#
#   tools/ocr_check.sh [-e EDITOR] [-d FONT_DIR] [-p] [-k] [-f TEXT_FILE]
#     -e  the editor binary (default build/editor/rivo)
#     -d  the folder whose font files are tried (default fonts)
#     -f  the text to type, one line per row (at most 16 lines of 20-odd syllables;
#         modern syllables, ASCII and spaces)
#     -p  read the whole page instead of row by row
#     -k  keep the work folder (screenshot, rows, OCR text) and print its name
# Needs tesseract-ocr-kor, ImageMagick's convert and python3.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
editor=$here/build/editor/rivo
fonts=$here/fonts
text=
keep=0
page=0
while getopts e:d:f:kp opt; do
  case $opt in
    e) editor=$OPTARG ;;
    d) fonts=$OPTARG ;;
    f) text=$OPTARG ;;
    k) keep=1 ;;
    p) page=1 ;;
    *) echo "usage: $0 [-e EDITOR] [-d FONT_DIR] [-p] [-f TEXT_FILE] [-k]" >&2; exit 2 ;;
  esac
done
for tool in tesseract convert python3; do
  command -v $tool >/dev/null || { echo "ocr_check: $tool is not installed" >&2; exit 1; }
done
[ -z "$text" ] || [ -r "$text" ] || { echo "ocr_check: cannot read $text" >&2; exit 2; }
[ -x "$editor" ] || { echo "ocr_check: no editor at $editor (build the rivo target)" >&2; exit 1; }
case $editor in /*) ;; *) editor=$(pwd)/$editor ;; esac

work=$(mktemp -d /tmp/rivo-ocr-XXXXXX)
[ $keep = 1 ] || trap 'rm -rf "$work"' EXIT
for f in han24-2.fnt eng24.fnt han16.fnt eng16.fnt head.img; do
  cp "$fonts/$f" "$work/" || { echo "ocr_check: $fonts/$f is missing" >&2; exit 1; }
done

if [ -n "$text" ]; then
  cp "$text" "$work/text.txt"
else
  cat >"$work/text.txt" <<'EOF'
모든 국민은 법 앞에 평등하다.
오늘은 날씨가 맑고 바람이 시원하다.
우리는 작은 마을에서 함께 살았습니다.
아침마다 공원에서 책을 읽는 사람이 많다.
학교 앞 가게에서 빵과 우유를 샀다.
그는 친구에게 편지를 쓰고 집으로 돌아왔다.
봄이 오면 들판에 꽃이 피고 새가 운다.
시장에는 싱싱한 과일과 채소가 가득했다.
할머니께서 옛날 이야기를 들려주셨다.
어린이들이 놀이터에서 즐겁게 뛰어논다.
나는 매일 아침 일찍 일어나서 운동을 한다.
그 영화는 많은 사람들에게 감동을 주었다.
도서관에서 빌린 책을 내일까지 돌려주어야 한다.
우리 가족은 주말마다 산에 올라간다.
비가 그치자 하늘에 무지개가 떴다.
선생님은 학생들에게 숙제를 내 주셨다.
EOF
fi
lines=$(grep -c . "$work/text.txt")
# Each row is cropped to its text (a syllable is 24 pixels, anything else 12),
# leaving out the line-end mark that follows it.
python3 -c '
import sys
for l in open(sys.argv[1], encoding="utf-8").read().splitlines():
    if l.strip(): print(min(590, sum(24 if 0xAC00 <= ord(c) <= 0xD7A3 else 12 for c in l)))
' "$work/text.txt" >"$work/widths.txt"

[ "$lines" -le 16 ] || { echo "ocr_check: at most 16 lines fit on the screen" >&2; exit 2; }
# The lines typed with Enter between them (an Enter after the sixteenth
# would scroll the first away); the screenshot shows all of them.
PYTHONDONTWRITEBYTECODE=1 python3 - "$here/tools/hangul_keys.py" "$work/text.txt" "$work/script.keys" <<'EOF'
import os, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import hangul_keys as hk
with open(sys.argv[2], encoding="utf-8") as f, open(sys.argv[3], "w") as out:
    lines = [l for l in f.read().splitlines() if l.strip()]
    out.write("<Enter>\n".join(hk.keys(l) for l in lines))
    out.write("\n<screenshot screen.png>\n")
EOF
(cd "$work" && "$editor" --headless --keys script.keys >/dev/null)

if [ $page = 1 ]; then
  convert "$work/screen.png" -crop 590x385+25+80 +repage -colorspace Gray -threshold 39.2% -sample 300% \
    "$work/page.png"
  tesseract "$work/page.png" - -l kor --psm 6 2>/dev/null >"$work/ocr.txt"
  python3 - "$work/text.txt" "$work/ocr.txt" <<'EOF'
import difflib, sys
want = "".join(open(sys.argv[1], encoding="utf-8").read().split())
got = "".join(open(sys.argv[2], encoding="utf-8").read().split())
m = difflib.SequenceMatcher(None, want, got, autojunk=False)
matched = sum(b.size for b in m.get_matching_blocks())
print(open(sys.argv[2], encoding="utf-8").read().rstrip())
print(f"page: characters matched: {matched} of {len(want)} ({100.0 * matched / len(want):.1f}%)")
EOF
  [ $keep = 0 ] || echo "work folder: $work"
  exit 0
fi

bg=$(convert "$work/screen.png" -format "%[pixel:p{320,440}]" info:)
i=0
: >"$work/ocr.txt"
while [ $i -lt "$lines" ]; do
  y=$((80 + 24 * i))
  w=$(sed -n "$((i + 1))p" "$work/widths.txt")
  convert "$work/screen.png" -crop ${w}x24+25+$y +repage -bordercolor "$bg" -border 6 "$work/row$i.png"
  tesseract "$work/row$i.png" - -l kor --psm 7 2>/dev/null | head -n 1 >>"$work/ocr.txt"
  i=$((i + 1))
done

python3 - "$work/text.txt" "$work/ocr.txt" <<'EOF'
import sys
def dist(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i]
        for j, cb in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
        prev = cur
    return prev[-1]
want = [l for l in open(sys.argv[1], encoding="utf-8").read().splitlines() if l.strip()]
got = open(sys.argv[2], encoding="utf-8").read().splitlines()
got += [""] * (len(want) - len(got))
total = wrong = syllables = 0
for w, g in zip(want, got):
    a, b = w.replace(" ", ""), g.replace(" ", "")
    d = min(dist(a, b), len(a))
    total += len(a)
    wrong += d
    syllables += sum(0xAC00 <= ord(c) <= 0xD7A3 for c in a)
    print(f"{'ok ' if d == 0 else f'{d:2d} '} {w}\n    {g}")
print(f"characters right: {total - wrong} of {total} ({100.0 * (total - wrong) / total:.1f}%), {syllables} syllables")
EOF
[ $keep = 0 ] || echo "work folder: $work"
