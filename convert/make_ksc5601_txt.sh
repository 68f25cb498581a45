#!/bin/sh
# Writes the 2350 Hangul syllables of KS C 5601 (rows 0xB0-0xC8, columns
# 0xA1-0xFE) as UTF-8, one row a line, as glibc's iconv decodes them.
# The output, ksc5601_syllables.txt, is kept in the repository.
set -e
row=176
while [ $row -le 200 ]; do
  col=161
  while [ $col -le 254 ]; do
    printf "\\$(printf %o $row)\\$(printf %o $col)"
    col=$((col + 1))
  done
  printf '\n'
  row=$((row + 1))
done | iconv -f EUC-KR -t UTF-8
