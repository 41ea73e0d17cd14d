#!/usr/bin/env python3
# Prints kKanaPairs of platform/filetext.cpp: how readily one half-width
# katakana follows another in the readings of mecab-ipadic and naist-jdic
# (the one tools/testdata.sh unpacks), the edge of a run (a reading alone,
# a blank or ASCII beside it) counted as a kana of its own: for each kana
# (or the edge) a line, for each kana after it (or the edge) a step: 0 when
# at least 1 in 200 of what follows that kana is that one, 1 when at least
# 1 in 2,000, 3 more seldom or never. Each reading counts once, in the
# half-width forms the files write (ガ as ｶﾞ, ヶ as ｹ).
import collections
import glob
import os
import re
import unicodedata

cache = os.environ.get("KABRELO_CACHE") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kabrelo")

half = {}
for c in range(0xFF65, 0xFF9E):
    half[unicodedata.normalize("NFKC", chr(c))] = chr(c)
for c in range(0x30A1, 0x30FB):
    parts = unicodedata.normalize("NFD", chr(c))
    if len(parts) == 2 and parts[0] in half:
        half[chr(c)] = half[parts[0]] + ("\uFF9E" if parts[1] == "\u3099" else "\uFF9F")
for full, h in [("ヶ", "ｹ"), ("ヵ", "ｶ"), ("ヰ", "ｲ"), ("ヱ", "ｴ"), ("ヮ", "ﾜ")]:
    half[full] = h

readings = set()
for name in glob.glob("/usr/share/mecab/dic/ipadic/*.csv"):
    with open(name, encoding="euc_jp", errors="replace") as f:
        for line in f:
            items = line.split(",")
            if len(items) > 11:
                readings.add(items[11])
with open(os.path.join(cache, "naist-jdic/usr/share/chasen/dic/naist-jdic/naist-jdic.dic"),
          encoding="euc_jp", errors="replace") as f:
    readings.update(re.findall(r"\(読み ([^)]*)\)", f.read()))

edge = 0
follows = collections.Counter()
before = collections.Counter()
for reading in readings:
    run = "".join(half.get(c, c) for c in reading)
    if not run or not all(0xFF61 <= ord(c) <= 0xFF9F for c in run):
        continue
    codes = [edge] + [ord(c) - 0xFF60 for c in run] + [edge]
    for a, b in zip(codes, codes[1:]):
        follows[(a, b)] += 1
        before[a] += 1


def step(a, b):
    n = follows[(a, b)]
    share = n / before[a] if before[a] else 0
    return "0" if share >= 1 / 200 else "1" if share >= 1 / 2000 else "3"


for a in range(64):
    row = "".join(step(a, b) for b in range(64))
    print('    "%s", // %s' % (row, "edge" if a == edge else chr(0xFF60 + a)))
