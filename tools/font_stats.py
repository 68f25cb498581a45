#!/usr/bin/env python3
"""Figures on rivo's font files, to compare two versions of a design.

  tools/font_stats.py [FONT_DIR] [--unifont unifont.hex]

24-dot: the ink rows of each class of jamo (initials, vertical and
horizontal vowels, finals), and how the glyphs of a cluster meet: pairs of
initial and vowel, and of vowel and final, whose ink overlaps (a shared
pixel) or touches (a pixel next to the other's, left, right, above or below).
Then how far apart the composed 24-dot syllables stand (pixels in which two
differ): identical pairs among all 11,172, pairs 4 or fewer and 8 or fewer
pixels apart among the 2,350 common ones (KS X 1001), the median distance
to a syllable's nearest neighbour there, and the median distance between
common syllables that differ only in one of a few look-alike pairs of
jamo; beside Noto Sans CJK KR's syllables at 24 px, binarised as
tools/ocr_read.py sets them, when python3 has PIL.
16-dot: per modern syllable, the pixels in which the composed johab pieces
differ from GNU Unifont's own drawing; counts over the 2,350 common
syllables (KS X 1001) and all 11,172.
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
args = [a for a in sys.argv[1:]]
unifont = "/usr/share/unifont/unifont.hex"
if "--unifont" in args:
    i = args.index("--unifont")
    unifont = args[i + 1]
    del args[i:i + 2]
fonts = args[0] if args else os.path.join(here, "..", "fonts")

han24 = open(os.path.join(fonts, "han24-2.fnt"), "rb").read()


def glyph(cp):
    off = 72 * (cp - 0x1100) if cp < 0x1160 else 6912 + 72 * (cp - 0x1160) if cp < 0x11A8 else 12096 + 72 * (cp - 0x11A8)
    return [han24[off + 3 * r] << 16 | han24[off + 3 * r + 1] << 8 | han24[off + 3 * r + 2] for r in range(24)]


def rows(g):
    r = [y for y in range(24) if g[y]]
    return (r[0], r[-1]) if r else None


def grown(g):
    out = []
    for y in range(24):
        v = 0
        for k in (y - 1, y, y + 1):
            if 0 <= k < 24:
                v |= g[k] | ((g[k] << 1 | g[k] >> 1) if k == y else 0)
        out.append(v & 0xFFFFFF)
    return out


def meet(a, b):
    """2 overlap, 1 touch (4-neighbours), 0 apart."""
    if any(x & y for x, y in zip(a, b)):
        return 2
    ga = grown(a)
    return 1 if any(x & y for x, y in zip(ga, b)) else 0


initials = [cp for cp in range(0x1100, 0x115F)]
vowels = [cp for cp in range(0x1161, 0x11A3)]
finals = [cp for cp in range(0x11A8, 0x11FA)]
G = {cp: glyph(cp) for cp in initials + vowels + finals}
horizontal = {0x1169, 0x116D, 0x116E, 0x1172, 0x1173, 0x1182, 0x1183, 0x1187, 0x1193, 0x1195, 0x1196, 0x11A0}  # no stem at the right


def span(cps):
    rs = [rows(G[c]) for c in cps if rows(G[c])]
    tops = sorted(r[0] for r in rs)
    bottoms = sorted(r[1] for r in rs)
    return f"top {tops[0]}..{tops[-1]} (median {tops[len(tops) // 2]}), bottom {bottoms[0]}..{bottoms[-1]} (median {bottoms[len(bottoms) // 2]})"


modern_i = range(0x1100, 0x1113)
modern_v = range(0x1161, 0x1176)
modern_f = range(0x11A8, 0x11C3)
print("24-dot ink rows")
print("  initials, modern:  ", span(modern_i))
print("  initials, all:     ", span(initials))
print("  vowels ㅏ-type:     ", span([v for v in modern_v if v not in horizontal]))
print("  vowels ㅗ-type:     ", span([v for v in modern_v if v in horizontal]))
print("  vowels, all:       ", span(vowels))
print("  finals, modern:    ", span(modern_f))
print("  finals, all:       ", span(finals))


def pairs(xs, ys):
    o = t = 0
    for x in xs:
        for y in ys:
            m = meet(G[x], G[y])
            o += m == 2
            t += m == 1
    return o, t


for name, xs, ys in (("initial x vowel", initials, vowels), ("vowel x final", vowels, finals),
                     ("initial x final", initials, finals)):
    o, t = pairs(xs, ys)
    mo, mt = pairs([x for x in xs if x in modern_i or x in modern_v], [y for y in ys if y in modern_v or y in modern_f])
    print(f"  {name}: {o} overlap, {t} touch (modern only: {mo} overlap, {mt} touch)")

# ---- 24-dot syllables apart
common = []
for line in open(os.path.join(here, "..", "convert", "ksc5601_syllables.txt"), encoding="utf-8"):
    common += [ord(ch) for ch in line if 0xAC00 <= ord(ch) <= 0xD7A3]
common = sorted(set(common))


def bits(rows_):
    v = 0
    for r in rows_:
        v = v << 24 | r
    return v


def rivo_syllable(cp):
    s = cp - 0xAC00
    g = [a | b for a, b in zip(G[0x1100 + s // 588], G[0x1161 + s % 588 // 28])]
    if s % 28:
        g = [a | b for a, b in zip(g, G[0x11A7 + s % 28])]
    return bits(g)


def noto_syllables():
    try:
        sys.path.insert(0, here)
        import ocr_read
    except ImportError:
        return None
    left, top, _, row_h, _ = ocr_read.layout()
    per = 24
    lines = ["".join(chr(c) for c in common[k:k + per]) for k in range(0, len(common), per)]
    page = ocr_read.binarised(ocr_read.noto_page(lines, (640, top + row_h * len(lines))))
    px = page.load()
    out = {}
    for n, cp in enumerate(common):
        x0, y0 = left + 24 * (n % per), top + row_h * (n // per)
        out[cp] = bits([sum(1 << (23 - x) for x in range(24) if px[x0 + x, y0 + y] == 0) for y in range(24)])
    return out


CONTRASTS = (("vowel", "ㅗ", "ㅡ"), ("vowel", "ㅏ", "ㅣ"), ("vowel", "ㅓ", "ㅣ"), ("vowel", "ㅐ", "ㅔ"),
             ("vowel", "ㅛ", "ㅗ"), ("vowel", "ㅜ", "ㅗ"), ("vowel", "ㅚ", "ㅢ"), ("final", "ㄻ", "ㄼ"),
             ("final", "ㄹ", "ㅌ"), ("final", "ㅁ", "ㅂ"), ("final", "ㅊ", "ㅈ"), ("initial", "ㄲ", "ㅍ"))
COMPAT_VOWELS = "ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ"
COMPAT_FINALS = "ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ"
COMPAT_INITIALS = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"


def contrast(syl, kind, a, b):
    """Median distance between common syllables that differ only in a for b."""
    cs = set(common)
    d = []
    for cp in common:
        s = cp - 0xAC00
        i, v, f = s // 588, s % 588 // 28, s % 28
        if kind == "vowel" and COMPAT_VOWELS[v] == a:
            other = 0xAC00 + i * 588 + COMPAT_VOWELS.index(b) * 28 + f
        elif kind == "final" and f and COMPAT_FINALS[f - 1] == a:
            other = 0xAC00 + i * 588 + v * 28 + COMPAT_FINALS.index(b) + 1
        elif kind == "initial" and COMPAT_INITIALS[i] == a:
            other = 0xAC00 + COMPAT_INITIALS.index(b) * 588 + v * 28 + f
        else:
            continue
        if other in cs:
            d.append((syl[cp] ^ syl[other]).bit_count())
    return sorted(d)[len(d) // 2] if d else None


def apart(name, syl):
    near, within4, within8 = [], 0, 0
    for n, a in enumerate(common):
        best = 576
        for b in common:
            if a != b:
                d = (syl[a] ^ syl[b]).bit_count()
                best = min(best, d)
                if b > a:
                    within4 += d <= 4
                    within8 += d <= 8
        near.append(best)
    near.sort()
    print(f"  {name}: common pairs <= 4 px {within4}, <= 8 px {within8}, median nearest {near[len(near) // 2]} px")
    print("    look-alikes (median px):", ", ".join(f"{a}/{b} {contrast(syl, k, a, b)}" for k, a, b in CONTRASTS))


print("24-dot syllables apart")
every = [rivo_syllable(cp) for cp in range(0xAC00, 0xD7A4)]
print(f"  rivo: identical pairs among all 11,172: {len(every) - len(set(every))}")
rivo_common = {cp: every[cp - 0xAC00] for cp in common}
apart("rivo", rivo_common)
noto = noto_syllables()
if noto:
    apart("Noto", noto)
else:
    print("  Noto: left out (python3 has no PIL: python3-pil)")

# ---- 16-dot
han16 = open(os.path.join(fonts, "han16.fnt"), "rb").read()
PIECE = [
    [0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19] + [0] * 11,
    [0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11, 0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0],
    [0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0],
]
FINAL_SET = [0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1]
INIT_PLAIN = [0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0]
INIT_FINAL = [5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5]
VF = [3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29]


def piece(off):
    return [han16[off + 2 * r] << 8 | han16[off + 2 * r + 1] for r in range(16)]


def compose(s):
    i, v, f = s // 588, s % 588 // 28, s % 28
    c, w = PIECE[0][i + 2], PIECE[1][VF[v]]
    t = PIECE[2][f + 1 if f <= 16 else f + 2] if f else 0
    fs = FINAL_SET[w]
    vs = (0 if c in (1, 16) else 1) + (2 if t else 0)
    is_ = INIT_FINAL[w] if t else INIT_PLAIN[w]
    img = [0] * 16
    for off in [640 * is_ + 32 * c, 5120 + 704 * vs + 32 * w] + ([7936 + 896 * fs + 32 * t] if t else []):
        img = [a | b for a, b in zip(img, piece(off))]
    return img


uni = {}
if os.path.exists(unifont):
    for line in open(unifont):
        cp, _, hexs = line.strip().partition(":")
        cp = int(cp, 16)
        if 0xAC00 <= cp <= 0xD7A3 and len(hexs) == 64:
            uni[cp] = [int(hexs[4 * r:4 * r + 4], 16) for r in range(16)]
if uni:
    common = set()
    for line in open(os.path.join(here, "..", "convert", "ksc5601_syllables.txt"), encoding="utf-8"):
        common.update(ord(ch) for ch in line if 0xAC00 <= ord(ch) <= 0xD7A3)
    diff = {cp: sum(bin(a ^ b).count("1") for a, b in zip(compose(cp - 0xAC00), uni[cp])) for cp in uni}
    for name, cps in (("common", sorted(common)), ("all", sorted(diff))):
        d = [diff[c] for c in cps]
        print(f"16-dot, {name} {len(cps)}: exact {sum(x == 0 for x in d)}, >=10 px {sum(x >= 10 for x in d)}, "
              f">=20 px {sum(x >= 20 for x in d)}, pixels differing {sum(d)}, worst {max(d)}")
    worst = sorted(common, key=lambda c: -diff[c])[:30]
    print("  worst common:", " ".join(f"{chr(c)}{diff[c]}" for c in worst))
