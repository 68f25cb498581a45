#!/usr/bin/env python3
"""Spells Hangul text as the keys of the editor's old-Hangul layouts, for key
scripts: `tools/hangul_keys.py 한글` prints `mfskgw` (the three-set layout),
`tools/hangul_keys.py --layout 2 한글` prints `gksrmf` (the two-set layout;
play it with `rivo --layout 2`). Modern syllables and conjoining jamo
(U+1100-U+11FF, archaic ones too) become their keys, composites included;
the tone marks U+302E and U+302F become U and Y. ASCII is typed as it is
(switching to English input for the characters whose keys type jamo), '<'
as <lt>; a line break becomes <Enter>. `-` reads the text from standard
input.

The layouts and their composites are read from the editor's own tables
(editor/hanlib.cpp, editor/layout2.inc), so the keys are the ones the editor
understands. `--freeze FILE` writes a copy of this program with the tables
in it, which needs no source tree (installed as rivo-keys)."""
import os
import re
import sys
import unicodedata

EDITOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'editor')
TABLES = os.path.join(EDITOR, 'hanlib.cpp')
TABLES2 = os.path.join(EDITOR, 'layout2.inc')
FROZEN = None  # the tables, in a copy made by --freeze
VERSION = None  # the suite's version, in a copy made by --freeze
INITIAL_FILLER, VOWEL_FILLER = 0x115F, 0x1160
TONE_KEYS = {0x302E: 'U', 0x302F: 'Y'}
# Moving right stores the syllable being composed, so the next jamo starts a
# new one instead of joining it.
NEXT_SYLLABLE = '<Right>'
TOGGLE = '<LShift+Space>'  # between old-Hangul and English input


def other_keys(ch, codes, input_mode, out):
    """The keys of a character that is no jamo, for a layout whose printable
    keys type `codes`: a tone mark, a line break, ASCII. A key that types a
    jamo, or a tone mark, in old-Hangul input types the character in English
    input."""
    c = ord(ch)
    if c in TONE_KEYS:
        input_mode(False)
        out.append(TONE_KEYS[c])
    elif ch == '\n':
        out.append('<Enter>')
    elif 32 <= c < 127:
        if c > 32 and (codes[c - 33] or ch in TONE_KEYS.values()):
            input_mode(True)
        out.append('<lt>' if ch == '<' else ch)
    else:
        raise SystemExit('hangul_keys.py: no key for %r (U+%04X)' % (ch, c))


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
    if FROZEN and path == TABLES:
        return FROZEN[0]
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
            other_keys(ch, codes, input_mode, out)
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



def read_tables2(path=TABLES2):
    """The two-set layout: the jamo of each key (a consonant as its
    initial), the pairs (first, second) -> composite, initial -> final."""
    if FROZEN and path == TABLES2:
        return FROZEN[1]
    with open(path, encoding='utf-8') as f:
        source = re.sub(r'//[^\n]*', '', f.read())

    def body(name):
        return re.search(name + r'\[[0-9]*\](\[[0-9]\])?\s*=\s*\{(.*?)\};', source, re.S).group(2)
    codes = [int(v, 16) for v in re.findall(r'\b(0x[0-9A-Fa-f]+|0)\b', body('layout2_keys'))]
    if len(codes) != 94:
        raise SystemExit('hangul_keys.py: cannot read the layout in %s' % path)
    pairs = {(int(a, 16), int(b, 16)): int(c, 16) for a, b, c in
             re.findall(r'\{(0x[0-9A-F]+), (0x[0-9A-F]+), (0x[0-9A-F]+)\}', body('layout2_pairs'))}
    finals = {int(a, 16): int(b, 16) for a, b in re.findall(r'\{(0x[0-9A-F]+), (0x[0-9A-F]+)\}', body('layout2_finals'))}
    return codes, pairs, finals


def spell2(tables):
    """The keys of every initial, vowel and final the two-set layout can type.
    A composite grows one key at a time: its first part, then one key."""
    codes, pairs, finals = tables
    key_jamo = {}
    for i, unit in enumerate(codes):
        ch = chr(33 + i)
        if unit and ch not in TONE_KEYS.values() and (unit not in key_jamo or ch.islower()):
            key_jamo[unit] = ch
    spell = {}
    for unit, ch in key_jamo.items():
        spell[(kind(unit), unit)] = ch
        if unit in finals:
            spell.setdefault((2, finals[unit]), ch)
    grown = True
    while grown:
        grown = False
        for (a, b), c in sorted(pairs.items()):
            k = kind(a)
            second = [u for u in key_jamo if (finals.get(u) if k == 2 else u) == b]
            if (k, a) in spell and second:
                keys = spell[(k, a)] + key_jamo[second[0]]
                if (k, c) not in spell or len(keys) < len(spell[(k, c)]):
                    spell[(k, c)] = keys
                    grown = True
    return key_jamo, spell


class TwoSet:
    """The editor's two-set assembly, enough to tell what a key does: the
    clusters stored so far, and the pending one with the record after each key."""

    def __init__(self, tables):
        self.codes, self.pairs, self.finals = tables
        self.stored = []
        self.steps = []  # (record, jamo) per key of the pending syllable

    def copy(self):
        t = TwoSet((self.codes, self.pairs, self.finals))
        t.stored, t.steps = list(self.stored), list(self.steps)
        return t

    def commit(self):
        if self.steps:
            self.stored.append(self.steps[-1][0])
        self.steps = []

    def key(self, unit):
        i, v, f = self.steps[-1][0] if self.steps else (INITIAL_FILLER, VOWEL_FILLER, None)
        pending = bool(self.steps)
        if kind(unit) == 0:
            fin = self.finals.get(unit)
            if pending and f is not None and fin and (f, fin) in self.pairs:
                record = (i, v, self.pairs[(f, fin)])
            elif pending and f is None and v != VOWEL_FILLER and i != INITIAL_FILLER and fin:
                record = (i, v, fin)
            elif pending and v == VOWEL_FILLER and (i, unit) in self.pairs:
                record = (self.pairs[(i, unit)], v, f)
            else:
                self.commit()
                record = (unit, VOWEL_FILLER, None)
        elif pending and f is not None and len(self.steps) >= 2:
            moved = self.steps.pop()[1]
            self.commit()
            self.steps.append(((moved, VOWEL_FILLER, None), moved))
            record = (moved, unit, None)
        elif pending and v != VOWEL_FILLER and f is None and (v, unit) in self.pairs:
            record = (i, self.pairs[(v, unit)], None)
        elif pending and v == VOWEL_FILLER:
            record = (i, unit, None)
        else:
            self.commit()
            record = (INITIAL_FILLER, unit, None)
        self.steps.append((record, unit))


def clusters(text):
    """The text as items: (initial, vowel, final or None) for a cluster, a
    character for anything else."""
    items = []
    units = list(unicodedata.normalize('NFD', text))
    i = 0
    while i < len(units):
        c = ord(units[i])
        k = kind(c)
        if k is None:
            items.append(units[i])
            i += 1
            continue
        cluster = [INITIAL_FILLER, VOWEL_FILLER, None]
        for slot in (0, 1, 2):
            if i < len(units) and kind(ord(units[i])) == slot:
                cluster[slot] = ord(units[i])
                i += 1
        items.append(tuple(cluster))
    return items


def keys2(text, tables=None):
    """The keys that type `text` on the two-set layout."""
    tables = tables or read_tables2()
    key_jamo, spell = spell2(tables)
    state = TwoSet(tables)
    out = []
    english = False

    def input_mode(want_english):
        nonlocal english
        if english != want_english:
            out.append(TOGGLE)
            english = want_english
            state.commit()

    def jamo_keys(cluster):
        """The keys of a cluster, each with the jamo it types."""
        typed = []
        for slot, unit in enumerate(cluster):
            if unit in (None, INITIAL_FILLER, VOWEL_FILLER):
                continue
            if (slot, unit) not in spell:
                raise SystemExit('hangul_keys.py: no key for %r (U+%04X)' % (chr(unit), unit))
            typed += [(ch, tables[0][ord(ch) - 33]) for ch in spell[(slot, unit)]]
        return typed

    for item in clusters(text):
        if isinstance(item, str):
            state.commit()
            other_keys(item, tables[0], input_mode, out)
            continue
        input_mode(False)
        typed = jamo_keys(item)
        if not typed:
            continue  # fillers alone are typed by typing nothing
        want = state.stored + [step[0] for step in state.steps[-1:]] + [item]
        trial = state.copy()
        for _, unit in typed:
            trial.key(unit)
        if trial.stored + [trial.steps[-1][0]] != want:
            out.append(NEXT_SYLLABLE)
            state.commit()
            want = state.stored + [item]
            trial = state.copy()
            for _, unit in typed:
                trial.key(unit)
            if trial.stored + [trial.steps[-1][0]] != want:
                shown = ''.join(chr(u) for u in item if u is not None)
                raise SystemExit('hangul_keys.py: the two-set layout cannot type %r' % shown)
        out += [ch for ch, _ in typed]
        state = trial
    return ''.join(out)


def version():
    """The suite's version: frozen in, else project() of the source tree."""
    if VERSION:
        return VERSION
    with open(os.path.join(EDITOR, '..', 'CMakeLists.txt'), encoding='utf-8') as f:
        return re.search(r'project\(rivo VERSION ([0-9.]+)', f.read()).group(1)


def freeze(path):
    """Writes this program with the tables and the version in it."""
    with open(os.path.abspath(__file__), encoding='utf-8') as f:
        source = f.read()
    tables = (read_tables(), read_tables2())
    source = source.replace('FROZEN = None  #', 'FROZEN = %r  #' % (tables,), 1)
    source = source.replace('VERSION = None  #', 'VERSION = %r  #' % version(), 1)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(source)
    os.chmod(path, 0o755)


USAGE = ('usage: %s [--layout 2|3] [--] TEXT... | -\n'
         '  prints the keys that type TEXT (from standard input with -) on the\n'
         '  three-set old-Hangul layout, or the two-set one with --layout 2;\n'
         '  --help, --version; more in rivo-keys(1)\n')


if __name__ == '__main__':
    args = sys.argv[1:]
    program = os.path.basename(sys.argv[0])
    if args[:1] == ['--freeze'] and len(args) == 2:
        freeze(args[1])
        sys.exit(0)
    if args in (['--help'], ['-h']):
        sys.stdout.write(USAGE % program)
        sys.exit(0)
    if args == ['--version']:
        print('%s (rivo) %s' % (program, version()))
        sys.exit(0)
    layout = '3'
    if args[:1] == ['--layout'] and len(args) >= 2:
        layout, args = args[1], args[2:]
    elif args[:1] and args[0].startswith('--layout='):
        layout, args = args[0][len('--layout='):], args[1:]
    if args[:1] == ['--']:
        args = args[1:]
    elif args[:1] and args[0].startswith('--'):  # an option it does not know, not text
        sys.stderr.write('%s: unknown option %s\n' % (program, args[0]))
        args = []
    if not args or layout not in ('2', '3'):
        sys.stderr.write(USAGE % program)
        sys.exit(2)
    text = sys.stdin.read() if args == ['-'] else ' '.join(args)
    print(keys2(text) if layout == '2' else keys(text))
