#!/usr/bin/env bash
# Puts the delivered database into a program folder that has none:
#   tools/placedb.sh <program folder> <delivered kabu.mdb>
# The program finds kabu.mdb in any letter case, so a "KABU.MDB" or
# "Kabu.mdb" already there is the user's database and is left alone.
set -euo pipefail
folder=$1
delivered=$2
if [ -n "$(find "$folder" -maxdepth 1 -iname kabu.mdb -print -quit 2>/dev/null)" ]; then
  exit 0
fi
mkdir -p "$folder"
# A write-ahead log left by a database that is gone would be replayed into
# the fresh copy and spoil it.
rm -f "$folder/kabu.mdb-wal" "$folder/kabu.mdb-shm"
cp "$delivered" "$folder/kabu.mdb"
