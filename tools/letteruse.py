#!/usr/bin/env python3
# Prints kLetterUse of platform/filetext.cpp: how often each letter beyond
# ASCII stands first, inside and last in the words of the word lists that
# tools/testdata.sh unpacks (words of three letters or more, small and
# capital letters as one; for each place the most of any list), as a step:
# 0 at least once in 100,000 words, 1 at least once in 10,000,000, 2 more
# seldom, 3 never there.
import collections
import os

cache = os.environ.get("KABRELO_CACHE") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kabrelo")
lists = os.path.join(cache, "wordlists/usr/share/dict")
rate = collections.defaultdict(lambda: [0.0, 0.0, 0.0])
for name in ["french", "ngerman", "spanish", "polish", "bulgarian"]:
    with open(os.path.join(lists, name), encoding="utf-8") as f:
        words = [w.strip() for w in f if len(w.strip()) >= 3]
    seen = collections.Counter()
    for w in words:
        for i, c in enumerate(w):
            if ord(c) >= 0x80 and c.isalpha():
                seen[(c.lower(), 0 if i == 0 else 2 if i == len(w) - 1 else 1)] += 1
    for (c, place), n in seen.items():
        rate[c][place] = max(rate[c][place], n / len(words))


def step(r):
    return 0 if r >= 1e-5 else 1 if r >= 1e-7 else 2 if r > 0 else 3


for c in sorted(rate):
    first, inside, last = (step(r) for r in rate[c])
    print("    {0x%04X, %d, %d, %d}, // %s" % (ord(c), first, inside, last, c))
