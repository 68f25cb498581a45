#!/usr/bin/env python3
"""Makes editor/layout2.inc, the two-set old-Hangul layout as the editor's
own tables, from the public layout description that Debian's libhangul-data
installs: the keys of hangul-keyboard-2y.xml and the jamo pairs of
hangul-combination-full.xml. Which final a consonant key types after a vowel
comes from the Unicode character names (CHOSEONG X and JONGSEONG X are the
same letter).

Only jamo the editor keeps as cluster parts are taken (initials U+1100 to
U+115E, vowels U+1161 to U+11A2, finals U+11A8 to U+11F9): pairs that make
or use a jamo of the later Hangul Jamo Extended blocks are left off.

  tools/mklayout2.py [--data DIR] [OUT]    (OUT '-' or none: standard output)
  tools/mklayout2.py --check FILE          exit 1 when FILE differs from the data
"""
import os
import sys
import unicodedata
import xml.etree.ElementTree as ET

DATA_DIRS = ['/usr/share/libhangul/keyboards', '/usr/local/share/libhangul/keyboards']
KEYBOARD, COMBINATION = 'hangul-keyboard-2y.xml', 'hangul-combination-full.xml'
FIRST_KEY, LAST_KEY = 33, 126


def kind(u):
    """0 initial, 1 vowel, 2 final, None for a unit no cluster of ours holds."""
    if 0x1100 <= u <= 0x115E:
        return 0
    if 0x1161 <= u <= 0x11A2:
        return 1
    if 0x11A8 <= u <= 0x11F9:
        return 2
    return None


def number(text):
    return int(text, 0)


def read_data(directory):
    keys = {}
    board = ET.parse(os.path.join(directory, KEYBOARD)).getroot()
    for item in board.find('map'):
        keys[number(item.get('key'))] = number(item.get('value'))
    pairs = []
    for item in ET.parse(os.path.join(directory, COMBINATION)).getroot():
        pairs.append((number(item.get('first')), number(item.get('second')), number(item.get('result'))))
    return keys, pairs


def finals_of_initials():
    """initial -> the final of the same letter, by the character names."""
    by_name = {}
    for u in range(0x11A8, 0x11FA):
        by_name[unicodedata.name(chr(u)).replace('JONGSEONG', 'CHOSEONG')] = u
    rows = []
    for u in range(0x1100, 0x115F):
        f = by_name.get(unicodedata.name(chr(u)))
        if f:
            rows.append((u, f))
    return rows


def name(u):
    return unicodedata.name(chr(u)).replace('HANGUL ', '').title()


def generate(directory):
    keys, pairs = read_data(directory)
    out = ['// The two-set old-Hangul layout. Made by tools/mklayout2.py from',
           '// libhangul-data\'s %s and %s; do not edit.' % (KEYBOARD, COMBINATION),
           '']
    out.append('// keys %d..%d: the jamo of each key, 0 for none' % (FIRST_KEY, LAST_KEY))
    out.append('const uint16_t layout2_keys[%d] = {' % (LAST_KEY - FIRST_KEY + 1))
    for k in range(FIRST_KEY, LAST_KEY + 1):
        u = keys.get(k, 0)
        if u and kind(u) is None:
            sys.stderr.write('mklayout2.py: key %c: U+%04X is left off\n' % (k, u))
            u = 0
        label = 'backslash' if chr(k) == '\\' else chr(k)
        out.append('    0x%04X,  // %s%s' % (u, label, ' ' + name(u) if u else '') if u else '    0,       // %s' % label)
    out.append('};')
    out.append('')
    kept = [p for p in pairs if kind(p[0]) is not None and kind(p[0]) == kind(p[1]) == kind(p[2])]
    out.append('// %d pairs: first, second, composite (%d of the data\'s %d)' % (len(kept), len(kept), len(pairs)))
    out.append('const uint16_t layout2_pairs[][3] = {')
    for a, b, c in kept:
        out.append('    {0x%04X, 0x%04X, 0x%04X},' % (a, b, c))
    out.append('};')
    out.append('')
    finals = finals_of_initials()
    out.append('// %d initials that have a final of the same letter: initial, final' % len(finals))
    out.append('const uint16_t layout2_finals[][2] = {')
    for a, b in finals:
        out.append('    {0x%04X, 0x%04X},  // %s' % (a, b, name(a).replace('Choseong ', '')))
    out.append('};')
    return '\n'.join(out) + '\n'


def main(args):
    directory = None
    if args[:1] == ['--data']:
        directory, args = args[1], args[2:]
    else:
        directory = next((d for d in DATA_DIRS if os.path.exists(os.path.join(d, KEYBOARD))), None)
        if directory is None:
            sys.stderr.write('mklayout2.py: %s not found (install libhangul-data)\n' % KEYBOARD)
            return 2
    check = args[:1] == ['--check']
    if check:
        args = args[1:]
    text = generate(directory)
    if check:
        with open(args[0], encoding='utf-8') as f:
            if f.read() != text:
                sys.stderr.write('mklayout2.py: %s differs from the data; run tools/mklayout2.py %s\n'
                                 % (args[0], args[0]))
                return 1
        return 0
    if not args or args[0] == '-':
        sys.stdout.write(text)
    else:
        with open(args[0], 'w', encoding='utf-8') as f:
            f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
