#!/bin/sh
# Measures how legible the 24-dot Hangul font is: types up to fifteen lines
# of ordinary modern prose into the editor (headless, with the font files of
# a folder you name), takes a screenshot and reads it with tesseract beside
# the same text set in Noto Sans CJK KR at the same cell positions
# (tools/ocr_read.py says how). Row by row (the default) each text row is
# cut to its text and read alone with four borders; it prints rivo's and
# Noto's share of characters read right and their ratio, the figure to
# steer by. With -p it reads the whole text area at once, as a page
# (binarised, upscaled 3x, --psm 6): a second view, whose figure moves with
# which lines stand together.
#
#   tools/ocr_check.sh [-e EDITOR] [-d FONT_DIR] [-p] [-k] [-j FILE] [-f TEXT_FILE]
#     -e  the editor binary (default build/editor/rivo)
#     -d  the folder whose font files are tried (default fonts)
#     -f  the text to type, one line per row (at most 15 lines that fit the
#         text area; modern syllables, ASCII and spaces)
#     -p  read the whole page instead of row by row
#     -k  keep the work folder (screenshot, Noto's page) and print its name
#     -j  also write the figures and the misreadings to FILE (JSON)
# Needs tesseract-ocr-kor, fonts-noto-cjk and python3 with PIL (python3-pil).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
editor=$here/build/editor/rivo
fonts=$here/fonts
text=
keep=0
read_opts=
while getopts e:d:f:j:kp opt; do
  case $opt in
    e) editor=$OPTARG ;;
    d) fonts=$OPTARG ;;
    f) text=$OPTARG ;;
    j) read_opts="$read_opts --json $OPTARG" ;;
    k) keep=1 ;;
    p) read_opts="$read_opts --page" ;;
    *) echo "usage: $0 [-e EDITOR] [-d FONT_DIR] [-p] [-k] [-j FILE] [-f TEXT_FILE]" >&2; exit 2 ;;
  esac
done
# Debian's PIL is for Debian's python3, which another python3 on the PATH may hide.
py=python3
$py -c 'import PIL' 2>/dev/null || py=/usr/bin/python3
$py -c 'import PIL' 2>/dev/null || { echo "ocr_check: python3 with PIL is not installed (python3-pil)" >&2; exit 1; }
for tool in tesseract fc-match; do
  command -v $tool >/dev/null || { echo "ocr_check: $tool is not installed" >&2; exit 1; }
done
[ -z "$text" ] || [ -r "$text" ] || { echo "ocr_check: cannot read $text" >&2; exit 2; }
# A text that does not fit is refused before anything is typed.
[ -z "$text" ] || PYTHONDONTWRITEBYTECODE=1 $py "$here/tools/ocr_read.py" --check "$text"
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
EOF
fi

# The whole text is spelled in one call, so that the input mode carries over
# from line to line (a line that ends in English input leaves the editor in
# it); it ends with Enter, which puts the cursor on an empty row.
PYTHONDONTWRITEBYTECODE=1 $py - "$here/tools/hangul_keys.py" "$work/text.txt" "$work/script.keys" <<'EOF'
import os, sys
sys.path.insert(0, os.path.dirname(sys.argv[1]))
import hangul_keys as hk
with open(sys.argv[2], encoding="utf-8") as f, open(sys.argv[3], "w") as out:
    lines = [l for l in f.read().splitlines() if l.strip()]
    out.write(hk.keys("\n".join(lines) + "\n").replace("<Enter>", "<Enter>\n"))
    out.write("<screenshot screen.png>\n")
EOF
(cd "$work" && "$editor" --headless --keys script.keys >/dev/null)

# shellcheck disable=SC2086
PYTHONDONTWRITEBYTECODE=1 $py "$here/tools/ocr_read.py" $read_opts $([ $keep = 0 ] || echo "--keep $work") \
  "$work/text.txt" "$work/screen.png"
[ $keep = 0 ] || echo "work folder: $work"
