#!/usr/bin/env bash
# Measures how often a file without a mark is read in the wrong form over
# every word list and hunspell dictionary Debian has, besides mecab-ipadic
# and naist-jdic (and, held apart, unidic's and SKK's readings), and prints
# the figures per list and form (bench/measure_filetext). Fetches the lists first (tools/testdata.sh
# --all); takes minutes, so it is no part of ctest. Arguments are passed
# on (--most N: at most N words of each list, evenly picked).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/testdata.sh --all
cache="${KABRELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kabrelo}"
[ -x build/bench/measure_filetext ] || bash tools/build.sh measure_filetext
exec build/bench/measure_filetext --ipadic /usr/share/mecab/dic/ipadic \
  --naist-jdic "$cache/naist-jdic/usr/share/chasen/dic/naist-jdic/naist-jdic.dic" \
  --unidic "$cache/unidic/usr/share/mecab/dic/unidic/lex_3_1.csv" --skkdic "$cache/skkdic/usr/share/skk/SKK-JISYO.L" \
  "$@" "$cache/wordlists/usr/share/dict" "$cache/checklists/words" "$cache/heldout/words"
