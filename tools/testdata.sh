#!/usr/bin/env bash
# Fetches what the tests read besides the packages tools/deps.sh installs.
# The measure of which form a file without a mark is read in runs over a
# second dictionary, naist-jdic, besides mecab-ipadic: its package is only
# unpacked into a cache folder, never installed (installed, it would become
# mecab's dictionary). tests/quotes.cmake finds it in the same folder.
# Building and running the programs need none of it.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
cache="${KABRELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kabrelo}"
naist="$cache/naist-jdic"
if [ ! -s "$naist/usr/share/chasen/dic/naist-jdic/naist-jdic.dic" ]; then
  echo "Unpacking naist-jdic into $naist"
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/naist-jdic.XXXXXX")
  # A download or unpack that fails leaves no half-made folder behind.
  trap 'rm -rf "$work"' EXIT
  # As root, apt fetches as root: its own user may not reach a home folder.
  as=()
  [ "$(id -u)" -eq 0 ] && as=(-o APT::Sandbox::User=root)
  if ! (cd "$work" && apt-get download -qq "${as[@]}" naist-jdic); then
    $sudo apt-get update -qq
    (cd "$work" && apt-get download -qq "${as[@]}" naist-jdic)
  fi
  dpkg-deb -x "$work"/naist-jdic_*.deb "$work/tree"
  rm -rf "$naist"
  mv "$work/tree" "$naist"
fi
