#!/usr/bin/env bash
# Fetches what the tests read besides the packages tools/deps.sh installs.
# The measure of which form a file without a mark is read in runs over a
# second dictionary, naist-jdic, besides mecab-ipadic, and over word lists
# and hunspell dictionaries of languages the reader was not weighed on
# (Italian, Czech, Turkish, Vietnamese, Hebrew, Hindi, Thai, Korean), as
# plain lists in checklists/words: their packages are only unpacked into a
# cache folder, never installed (installed, naist-jdic would become mecab's
# dictionary). tests/quotes.cmake finds them in the same folder. With
# --all, every word list and hunspell dictionary Debian has goes there too,
# for bench/measure_filetext (tools/measurefiletext.sh), with the readings
# of unidic and SKK's dictionary; the test needs only the few. Building and running the programs need none of it.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
cache="${KABRELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kabrelo}"
# As root, apt fetches as root: its own user may not reach a home folder.
as=()
[ "$(id -u)" -eq 0 ] && as=(-o APT::Sandbox::User=root)

# Downloads the packages into a new work folder under $cache, named in
# $work; a download that fails leaves no half-made folder behind.
download() {
  local into="$1"
  shift
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/$(basename "$into").XXXXXX")
  trap 'rm -rf "$work"' EXIT
  if ! (cd "$work" && apt-get download -qq "${as[@]}" "$@"); then
    $sudo apt-get update -qq
    (cd "$work" && apt-get download -qq "${as[@]}" "$@")
  fi
}

# Puts the work folder's tree in place as $1 and drops the rest of it.
settle() {
  rm -rf "$1"
  mkdir -p "$(dirname "$1")"
  mv "$work/tree" "$1"
  rm -rf "$work"
  trap - EXIT
}

# Unpacks the packages into $cache/$1 unless the file $2 there is already
# there and not empty. A download or unpack that fails leaves no half-made
# folder behind.
unpack() {
  local into="$cache/$1" probe="$2"
  shift 2
  [ -s "$into/$probe" ] && return 0
  echo "Unpacking $* into $into"
  download "$into" "$@"
  for deb in "$work"/*.deb; do
    dpkg-deb -x "$deb" "$work/tree"
  done
  settle "$into"
}

unpack naist-jdic usr/share/chasen/dic/naist-jdic/naist-jdic.dic naist-jdic

# Only the file $3 of the package $2 into $cache/$1, where the package
# unpacked whole would be far larger than what is read (unidic's compiled
# dictionary is 5 GB; its readings are one CSV file).
unpackFile() {
  local into="$cache/$1" pkg="$2" path="$3"
  [ -s "$into/$path" ] && return 0
  echo "Unpacking $path of $pkg into $into"
  download "$into" "$pkg"
  mkdir -p "$work/tree"
  dpkg-deb --fsys-tarfile "$work"/*.deb | tar -x -C "$work/tree" "./$path"
  settle "$into"
}
# The word lists of hunspell dictionaries as plain lists, one word a line in
# UTF-8, into $cache/$1/words: each .dic's stems (the word before "/"), read
# in the encoding its .aff names on its SET line (Latin-1 where it names
# none); word lists of /usr/share/dict as they are.
lists() {
  local into="$cache/$1"
  shift
  local pkg
  for pkg in "$@"; do
    [ -d "$into/$pkg" ] || unpack "$(basename "$into")/$pkg" . "$pkg"
  done
  mkdir -p "$into/words"
  for pkg in "$@"; do
    local tree="$into/$pkg" f base set
    while IFS= read -r f; do
      base="${f%.dic}"
      out="$into/words/$pkg-$(basename "$base")"
      [ -s "$out" ] && continue
      set=$(sed -n 's/^SET[[:space:]]\+\([^[:space:]]*\).*/\1/p' "$base.aff" 2>/dev/null | head -1 | tr -d '\r' || true)
      # Some dictionaries are UTF-8 whatever their SET line says.
      iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1 && set=UTF-8
      if tail -n +2 "$f" | LC_ALL=C sed 's/[/\t].*//; s/ .*//' | iconv -c -f "${set:-ISO8859-1}" -t UTF-8 >"$out.tmp"; then
        mv "$out.tmp" "$out"
      else
        rm -f "$out.tmp"
      fi
    done < <(find "$tree" -name '*.dic' -type f ! -name 'hyph_*')
    while IFS= read -r f; do
      out="$into/words/$pkg-$(basename "$f")"
      [ -s "$out" ] || cp "$f" "$out"
    done < <(find "$tree/usr/share/dict" -type f ! -name 'README*' ! -name '*.gz' 2>/dev/null)
  done
}

unpack wordlists usr/share/dict/bulgarian wfrench wngerman wspanish wpolish wbulgarian
lists checklists witalian hunspell-cs hunspell-tr hunspell-vi hunspell-he hunspell-hi hunspell-th hunspell-ko
if [ "${1:-}" = "--all" ]; then
  lists checklists wbrazilian wcatalan wdanish wdutch wesperanto wfaroese wgaelic wirish wmanx wnorwegian \
    wportuguese wswedish wukrainian wgalician-minimos wogerman wswiss wamerican \
    hunspell-af hunspell-an hunspell-ar hunspell-be hunspell-bg hunspell-bn hunspell-br hunspell-bs hunspell-ca \
    hunspell-da hunspell-de-de hunspell-el hunspell-es hunspell-eu hunspell-fr-classical hunspell-gd hunspell-gl \
    hunspell-gu hunspell-hr hunspell-hu hunspell-id hunspell-is hunspell-it hunspell-kk hunspell-kmr hunspell-lo \
    hunspell-lt hunspell-lv hunspell-ml hunspell-mn hunspell-ne hunspell-nl hunspell-no hunspell-oc hunspell-pl \
    hunspell-pt-br hunspell-pt-pt hunspell-ro hunspell-ru hunspell-si hunspell-sk hunspell-sl hunspell-sr \
    hunspell-sv hunspell-sw hunspell-te hunspell-uk hunspell-uz \
    myspell-eo myspell-et myspell-fa myspell-fo myspell-ga myspell-gv myspell-hy myspell-sq myspell-tl
  # The readings of two more Japanese dictionaries, held apart like the
  # lists below: unidic's (its CSV only) and SKK's.
  unpackFile unidic unidic-mecab usr/share/mecab/dic/unidic/lex_3_1.csv
  unpackFile skkdic skkdic usr/share/skk/SKK-JISYO.L
  # Held apart: no weight or rule of the reader was set while looking at
  # these (Guarani, Dzongkha, Tibetan, and other spellings of languages
  # above).
  lists heldout hunspell-gug hunspell-dz hunspell-bo hunspell-de-at hunspell-de-ch hunspell-en-gb \
    hunspell-fr-revised myspell-fr-gut myspell-de-de-1901 hunspell-de-med wgerman-medical myspell-hu myspell-sk \
    myspell-he myspell-nb myspell-da
fi
