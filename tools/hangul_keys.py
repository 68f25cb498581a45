#!/usr/bin/env python3
"""Spells Hangul text as the keys of the three-set old-Hangul layout, for key
scripts: `tools/hangul_keys.py 한글` prints `mfskgw`. Modern syllables and
conjoining jamo (U+1100-U+11FF, archaic ones too) become their keys, two-key
composites included; the tone marks U+302E and U+302F become U and Y. ASCII
is typed as it is (switching to English input for the characters whose keys
type jamo), '<' as <lt>; a line break becomes <Enter>. `-` reads the text
from standard input.

The layout and its composites are read from the editor's own tables
(editor/hanlib.cpp), so the keys are the ones the editor understands."""
import os
import re
import sys
import unicodedata

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'editor', 'hanlib.cpp')
INITIAL_FILLER, VOWEL_FILLER = 0x115F, 0x1160
TONE_KEYS = {0x302E: 'U', 0x302F: 'Y'}
# Moving right stores the syllable being composed, so the next jamo starts a
# new one instead of joining it.
NEXT_SYLLABLE = '<Right>'
TOGGLE = '<LShift+Space>'  # between old-Hangul and English input


def kind(unit):
    """0 initial, 1 vowel, 2 final, as the editor tells them apart."""
    if 0x1100 <= unit <= 0x115F:
        return 0
    if 0x1160 <= unit <= 0x11A2:
        return 1
    if 0x11A8 <= unit <= 0x11FA:
        return 2
    return None


def read_tables(path=TABLES):
    """The jamo typed by each key, and the composites: (first, second) -> composite."""
    with open(path, encoding='utf-8') as f:
        source = f.read()
    body = re.search(r'keyarray\[94\]\s*=\s*\{(.*?)\};', source, re.S).group(1)
    codes = [int(v, 16) for v in re.findall(r'\b(0x[0-9A-Fa-f]+|0)\b\s*,', re.sub(r'//[^\n]*', '', body))]
    if len(codes) != 94:
        raise SystemExit('hangul_keys.py: cannot read the layout in %s' % path)
    composites = {}
    for name in ('cho_table', 'cho_extra', 'jung_table', 'jong_table'):
        table = re.search(name + r'\[\]\[3\]\s*=\s*\{(.*?)\};', source, re.S).group(1)
        for a, b, c in re.findall(r'\{(0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+),\s*(0x[0-9A-Fa-f]+)\}', table):
            composites[(int(a, 16), int(b, 16))] = int(c, 16)
    return codes, composites


def jamo_keys(codes, composites):
    """The shortest keys for every jamo the layout can type: its own key (a
    lower-case letter where two keys type it), or the keys of the two jamo it
    is composed of."""
    keys = {}
    for i, unit in enumerate(codes):
        ch = chr(33 + i)
        if unit and (unit not in keys or ch.islower()):
            keys[unit] = ch
    grown = True
    while grown:
        grown = False
        for (a, b), c in sorted(composites.items()):
            if a in keys and b in keys and (c not in keys or len(keys[a] + keys[b]) < len(keys[c])):
                keys[c] = keys[a] + keys[b]
                grown = True
    return keys


def keys(text, tables=None):
    codes, composites = tables or read_tables()
    spell = jamo_keys(codes, composites)
    out = []
    english = False  # the editor starts in old-Hangul input
    pending = None  # (kind, jamo) last typed into the syllable being composed
    new_cluster = True  # the text starts a cluster here: an initial or its filler came

    def input_mode(want_english):
        nonlocal english, pending
        if english != want_english:
            out.append(TOGGLE)
            english, pending = want_english, None

    for ch in unicodedata.normalize('NFD', text):  # modern syllables as their jamo
        c = ord(ch)
        k = kind(c)
        if k is None:
            pending, new_cluster = None, True  # any other key stores the syllable
            if c in TONE_KEYS:
                input_mode(False)
                out.append(TONE_KEYS[c])
            elif ch == '\n':
                out.append('<Enter>')
            elif 32 <= c < 127:
                # A key that types a jamo, or a tone mark, in old-Hangul input
                # types the character in English input.
                if c > 32 and (codes[c - 33] or chr(c) in TONE_KEYS.values()):
                    input_mode(True)
                out.append('<lt>' if ch == '<' else ch)
            else:
                raise SystemExit('hangul_keys.py: no key for %r (U+%04X)' % (ch, c))
            continue
        input_mode(False)
        if k == 0:
            new_cluster = True
        if c in (INITIAL_FILLER, VOWEL_FILLER):
            continue  # typed by typing nothing
        if c not in spell:
            raise SystemExit('hangul_keys.py: no key for %r (U+%04X)' % (ch, c))
        # The editor starts a new syllable for a jamo of an earlier kind than
        # the last one, or of the same kind that does not combine with it;
        # otherwise the jamo joins the syllable, and a new cluster of the
        # text must be started by hand.
        if new_cluster and pending and (k > pending[0] or (k == pending[0] and (pending[1], c) in composites)):
            out.append(NEXT_SYLLABLE)
        out.append(spell[c])
        pending, new_cluster = (k, c), False
    return ''.join(out)


if __name__ == '__main__':
    args = sys.argv[1:]
    if not args:
        sys.stderr.write('usage: hangul_keys.py TEXT... | -\n'
                         '  prints the keys that type TEXT (from standard input with -)\n')
        sys.exit(2)
    print(keys(sys.stdin.read() if args == ['-'] else ' '.join(args)))
