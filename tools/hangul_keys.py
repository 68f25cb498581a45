#!/usr/bin/env python3
"""Spells modern Hangul text as the keys of the three-set old-Hangul layout,
for key scripts: `tools/hangul_keys.py 한글` prints `mfskgw`. ASCII passes
through unchanged except '<', which becomes <lt>; a line break becomes <Enter>."""
import sys

INITIAL = ['k', 'kk', 'h', 'u', 'uu', 'y', 'i', ';', ';;', 'n', 'nn', 'j', 'l', 'll', 'o', '0', "'", 'p', 'm']
VOWEL = ['f', 'r', '6', 'R', 't', 'c', 'e', '7', 'v', 'vf', 'vr', 'vd', '4', 'b', 'bt', 'bc', 'bd', '5', 'g', '8', 'd']
FINAL = ['', 'x', 'F', 'xq', 's', 's!', 'S', 'A', 'w', 'D', 'C', 'w3', 'wq', 'wW', 'wQ', 'V', 'z', '3', 'X',
         'q', '2', 'a', '!', 'Z', 'E', 'W', 'Q', '1']


def keys(text):
    out = []
    for ch in text:
        c = ord(ch)
        if 0xAC00 <= c <= 0xD7A3:
            s = c - 0xAC00
            out.append(INITIAL[s // 588] + VOWEL[s % 588 // 28] + FINAL[s % 28])
        elif ch == '<':
            out.append('<lt>')
        elif ch == '\n':
            out.append('<Enter>')
        elif ch == ' ':
            out.append(' ')
        elif c < 128:
            out.append(ch)
        else:
            raise SystemExit('no key for %r' % ch)
    return ''.join(out)


if __name__ == '__main__':
    print(keys(' '.join(sys.argv[1:]) if len(sys.argv) > 1 else sys.stdin.read()), end='')
