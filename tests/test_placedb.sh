#!/usr/bin/env bash
# The delivered database goes into a program folder only when the folder has
# no database in any letter case; an existing one is never shadowed or replaced.
set -euo pipefail
placedb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'delivered' > "$work/delivered.mdb"
fail() { echo "FAIL: $*"; exit 1; }

# An empty folder gets the delivered file.
mkdir "$work/empty"
bash "$placedb" "$work/empty" "$work/delivered.mdb"
[ "$(cat "$work/empty/kabu.mdb")" = delivered ] || fail "empty folder got no database"

# A user's database in another letter case stays the only one.
for name in KABU.MDB Kabu.mdb kabu.MDB; do
  dir="$work/case-$name"
  mkdir "$dir"
  printf 'mine' > "$dir/$name"
  bash "$placedb" "$dir" "$work/delivered.mdb"
  [ "$(ls "$dir")" = "$name" ] || fail "$name: folder now holds $(ls "$dir" | tr '\n' ' ')"
  [ "$(cat "$dir/$name")" = mine ] || fail "$name was changed"
done

# An existing kabu.mdb is never overwritten.
mkdir "$work/kept"
printf 'mine' > "$work/kept/kabu.mdb"
bash "$placedb" "$work/kept" "$work/delivered.mdb"
[ "$(cat "$work/kept/kabu.mdb")" = mine ] || fail "existing kabu.mdb overwritten"
echo PASS
