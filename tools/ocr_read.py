#!/usr/bin/env python3
"""Reads a screenful of text typed into rivo with tesseract, beside the same
text set in Noto Sans CJK KR at rivo's cell positions, and prints how much
of it each reads right. tools/ocr_check.sh types the text and calls this.

  ocr_read.py [--page] [--keep DIR] [--json FILE] TEXT_FILE SCREEN_PNG
  ocr_read.py --check TEXT_FILE...    (only checks that the texts fit)

Rows (the default): row r of the text area is cut to the width of its text
(24 pixels a syllable, 12 any other character, spaces too, so the line-end
mark is left out), binarised (grey below 100 is ink), given a white border
of 6, 8, 10 and 12 pixels and read with `-l kor --psm 7`: four readings of
the page, each scored as the longest common subsequence of reading and
text (both NFKC, curly quotes and dashes made ASCII, white space removed)
over the text's length. A page's figure is the mean of its four readings;
the figure to steer by is rivo's over Noto's. Noto's readings do not depend
on rivo's fonts and are kept in a cache ($XDG_CACHE_HOME/rivo/ocr-noto).

--page reads the whole text area at once instead: binarised, upscaled 3x,
`--psm 6`, scored the same way. It is the second view: a page's figure moves
with which lines stand together, so it is for looking, not for steering.

The text area's place and the cell sizes come from editor/rivo.h.
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

from PIL import Image, ImageDraw, ImageFont, ImageOps

HERE = os.path.dirname(os.path.abspath(__file__))
BORDERS = (6, 8, 10, 12)
INK_BELOW = 100  # grey level: darker is ink
NOTO_BASELINE = 21  # Noto's baseline row in a cell, as rivo's glyphs stand
PAGE_SCALE = 3
SYLLABLE_W, NARROW_W = 24, 12
NOTO = ("Noto Sans CJK KR", "Noto Sans Mono CJK KR")  # for syllables, for narrow cells
METHOD = "rows-1"  # changes to the reading method void the cached Noto readings


def layout():
    """The text area from editor/rivo.h: left, top, width, row height, rows."""
    source = open(os.path.join(HERE, "..", "editor", "rivo.h"), encoding="utf-8").read()
    names = dict(re.findall(r"\b(TEXT_\w+|ROW_HEIGHT)\s*=\s*([^,\n]+),", source))
    value = {}
    for name in ("TEXT_LEFT", "TEXT_RIGHT", "TEXT_TOP", "ROW_HEIGHT", "TEXT_ROWS"):
        value[name] = int(names[name])
    return value["TEXT_LEFT"], value["TEXT_TOP"], value["TEXT_RIGHT"] - value["TEXT_LEFT"], value["ROW_HEIGHT"], \
        value["TEXT_ROWS"]


def is_syllable(ch):
    return 0xAC00 <= ord(ch) <= 0xD7A3


def cell_width(ch):
    return SYLLABLE_W if is_syllable(ch) else NARROW_W


def read_text(path):
    """The non-blank lines, checked to be what the method reads."""
    left, top, width, row_h, rows = layout()
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8").read().splitlines() if l.strip()]
    if not lines:
        raise SystemExit(f"ocr_read: {path} has no text")
    if len(lines) > rows - 1:  # the key script ends with Enter: the cursor takes a row
        raise SystemExit(f"ocr_read: {path}: at most {rows - 1} lines fit on the screen")
    for n, l in enumerate(lines, 1):
        bad = [c for c in l if not (is_syllable(c) or 32 <= ord(c) < 127)]
        if bad:
            raise SystemExit(f"ocr_read: {path}:{n}: only modern syllables and ASCII are read ({bad[0]!r})")
        if sum(map(cell_width, l)) > width:
            raise SystemExit(f"ocr_read: {path}:{n}: the line is wider than the text area (it would wrap)")
    return lines


QUOTES = str.maketrans({c: '"' for c in "\u201c\u201d\u201e\u201f\u2033\u00ab\u00bb"} |
                       {c: "'" for c in "\u2018\u2019\u201a\u201b\u2032"} |
                       {c: "-" for c in "\u2010\u2011\u2012\u2013\u2014\u2015\u2212\ufe63\uff0d"})


def normal(s):
    return "".join(unicodedata.normalize("NFKC", s).translate(QUOTES).split())


def lcs_pairs(a, b):
    """The matched index pairs of a longest common subsequence of a and b."""
    n, m = len(a), len(b)
    t = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n - 1, -1, -1):
        ti, tn = t[i], t[i + 1]
        ai = a[i]
        for j in range(m - 1, -1, -1):
            ti[j] = tn[j + 1] + 1 if ai == b[j] else max(tn[j], ti[j + 1])
    pairs, i, j = [], 0, 0
    while i < n and j < m:
        if a[i] == b[j]:
            pairs.append((i, j))
            i, j = i + 1, j + 1
        elif t[i + 1][j] >= t[i][j + 1]:
            i += 1
        else:
            j += 1
    return pairs


def misreadings(want, got):
    """What was read in place of each unmatched stretch of the text:
    (wanted, read) pairs, either side possibly empty."""
    out = []
    pi = pj = 0
    for i, j in lcs_pairs(want, got) + [(len(want), len(got))]:
        if i > pi or j > pj:
            out.append((want[pi:i], got[pj:j]))
        pi, pj = i + 1, j + 1
    return out


def score(text, reading):
    want, got = normal(text), normal(reading)
    return len(lcs_pairs(want, got)) / len(want), misreadings(want, got)


def binarised(img):
    return img.convert("L").point(lambda v: 0 if v < INK_BELOW else 255)


def font_file(family):
    """The file and face index of that family's Regular face; fontconfig
    answers with some other font when it is not installed."""
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{index}\n%{family}", family + ":style=Regular"],
                         capture_output=True, text=True, check=True).stdout.split("\n")
    if family not in out[2].split(","):
        raise SystemExit(f"ocr_read: {family} is not installed (fonts-noto-cjk)")
    return out[0], int(out[1] or 0)


def noto_page(lines, size):
    """The text in Noto Sans CJK KR, each character centred in rivo's cell,
    black on white."""
    left, top, _, row_h, _ = layout()
    wide, narrow = (ImageFont.truetype(path, row_h, index=index) for path, index in map(font_file, NOTO))
    page = Image.new("L", size, 255)
    draw = ImageDraw.Draw(page)
    for r, line in enumerate(lines):
        x = left
        for ch in line:
            font, w = (wide, SYLLABLE_W) if is_syllable(ch) else (narrow, NARROW_W)
            if ch != " ":
                draw.text((x + (w - font.getlength(ch)) / 2, top + row_h * r + NOTO_BASELINE), ch, font=font, fill=0,
                          anchor="ls")
            x += w
    return page


def row_images(page, lines):
    left, top, _, row_h, _ = layout()
    page = binarised(page)
    for r, line in enumerate(lines):
        w = sum(map(cell_width, line))
        yield page.crop((left, top + row_h * r, left + w, top + row_h * (r + 1)))


def tesseract(images, psm, work):
    """tesseract's reading of each image, in one run."""
    names = []
    for n, img in enumerate(images):
        names.append(os.path.join(work, f"img{n}.png"))
        img.save(names[-1])
    with open(os.path.join(work, "list.txt"), "w") as f:
        f.write("\n".join(names) + "\n")
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    out = subprocess.run(["tesseract", os.path.join(work, "list.txt"), "-", "-l", "kor", "--psm", str(psm)],
                         capture_output=True, text=True, env=env).stdout.split("\f")
    if len(out) < len(names):  # not one page per image: read them one by one
        out = [subprocess.run(["tesseract", n, "-", "-l", "kor", "--psm", str(psm)], capture_output=True, text=True,
                              env=env).stdout for n in names]
    return [o.strip() for o in out[:len(names)]]


def read_rows(page, lines, work):
    """The rows as read with each border: one list of row readings per border."""
    rows = list(row_images(page, lines))
    images = [ImageOps.expand(img, border=b, fill=255) for b in BORDERS for img in rows]
    got = tesseract(images, 7, work)
    return [got[k * len(rows):(k + 1) * len(rows)] for k in range(len(BORDERS))]


def read_page(page, lines, work):
    left, top, width, row_h, rows = layout()
    area = binarised(page.crop((left, top, left + width, top + row_h * rows)))
    area = area.resize((area.width * PAGE_SCALE, area.height * PAGE_SCALE), Image.NEAREST)
    return tesseract([area], 6, work)[0]


def noto_cache_key(lines, mode):
    h = hashlib.sha256()
    version = subprocess.run(["tesseract", "--version"], capture_output=True, text=True).stdout.split("\n")[0]
    fonts = [f"{path}:{index}:{os.path.getmtime(path)}" for path, index in map(font_file, NOTO)]
    for part in [METHOD, mode, version] + fonts:
        h.update(part.encode() + b"\0")
    h.update("\n".join(lines).encode())
    return h.hexdigest()


def noto_reading(lines, size, mode, work, keep):
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "rivo", "ocr-noto")
    path = os.path.join(cache, noto_cache_key(lines, mode) + ".json")
    page = noto_page(lines, size)
    if keep:
        page.save(os.path.join(keep, "noto.png"))
    try:
        return json.load(open(path, encoding="utf-8"))
    except (OSError, ValueError):
        pass
    got = read_rows(page, lines, work) if mode == "rows" else read_page(page, lines, work)
    try:
        os.makedirs(cache, exist_ok=True)
        with tempfile.NamedTemporaryFile("w", dir=cache, delete=False, encoding="utf-8") as f:
            json.dump(got, f, ensure_ascii=False)
        os.replace(f.name, path)
    except OSError:
        pass  # no cache: read again next time
    return got


def main():
    args = sys.argv[1:]
    mode = "rows"
    keep = json_out = None
    while args and args[0].startswith("--"):
        opt = args.pop(0)
        if opt == "--check":
            for path in args:
                read_text(path)
            return
        if opt == "--page":
            mode = "page"
        elif opt == "--keep" and args:
            keep = args.pop(0)
        elif opt == "--json" and args:
            json_out = args.pop(0)
        else:
            args = []
    if len(args) != 2:
        raise SystemExit(__doc__.split("\n\n")[1])
    lines = read_text(args[0])
    screen = Image.open(args[1])
    text = "\n".join(lines)
    with tempfile.TemporaryDirectory() as work:
        if mode == "rows":
            rivo = read_rows(screen, lines, work)
            noto = noto_reading(lines, screen.size, mode, work, keep)
            scores = {name: [score(text, "\n".join(reading)) for reading in got] for name, got in
                      (("rivo", rivo), ("noto", noto))}
            for r, line in enumerate(lines):
                if normal(rivo[0][r]) != normal(line):
                    print(f"   {line}\n   {rivo[0][r]}")
        else:
            rivo = [read_page(screen, lines, work)]
            noto = [noto_reading(lines, screen.size, mode, work, keep)]
            scores = {name: [score(text, got[0])] for name, got in (("rivo", rivo), ("noto", noto))}
            print(rivo[0])
    figure = {name: sum(s for s, _ in v) / len(v) for name, v in scores.items()}
    ratio = figure["rivo"] / figure["noto"] if figure["noto"] else 0.0
    each = " ".join(f"{100 * s:.1f}" for s, _ in scores["rivo"])
    print(f"{mode}: rivo {100 * figure['rivo']:.1f} % ({each}), Noto {100 * figure['noto']:.1f} %, "
          f"ratio {ratio:.3f}")
    if json_out:
        with open(json_out, "w", encoding="utf-8") as f:
            json.dump({"rivo": figure["rivo"], "noto": figure["noto"], "ratio": ratio,
                       "misread": {name: [m for _, ms in v for m in ms] for name, v in scores.items()},
                       "readings": {"rivo": rivo, "noto": noto}}, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
