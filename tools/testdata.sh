#!/usr/bin/env bash
# Fetches what the tests read besides the packages tools/deps.sh installs.
# The measure of which form a file without a mark is read in runs over a
# second dictionary, naist-jdic, besides mecab-ipadic, and over the word
# lists of French, German, Spanish, Polish and Bulgarian: their packages are
# only unpacked into a cache folder, never installed (installed, naist-jdic
# would become mecab's dictionary). tests/quotes.cmake finds them in the same
# folder. Building and running the programs need none of it.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
cache="${KABRELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kabrelo}"
# As root, apt fetches as root: its own user may not reach a home folder.
as=()
[ "$(id -u)" -eq 0 ] && as=(-o APT::Sandbox::User=root)

# Unpacks the packages into $cache/$1 unless the file $2 there is already
# there and not empty. A download or unpack that fails leaves no half-made
# folder behind.
unpack() {
  local into="$cache/$1" probe="$2"
  shift 2
  [ -s "$into/$probe" ] && return 0
  echo "Unpacking $* into $into"
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/$(basename "$into").XXXXXX")
  trap 'rm -rf "$work"' EXIT
  if ! (cd "$work" && apt-get download -qq "${as[@]}" "$@"); then
    $sudo apt-get update -qq
    (cd "$work" && apt-get download -qq "${as[@]}" "$@")
  fi
  for deb in "$work"/*.deb; do
    dpkg-deb -x "$deb" "$work/tree"
  done
  rm -rf "$into"
  mv "$work/tree" "$into"
  rm -rf "$work"
  trap - EXIT
}

unpack naist-jdic usr/share/chasen/dic/naist-jdic/naist-jdic.dic naist-jdic
unpack wordlists usr/share/dict/bulgarian wfrench wngerman wspanish wpolish wbulgarian
