#!/usr/bin/env bash
# Builds Kabrelo and starts it from its program folder, build/bin/. The
# delivered database is put there only when the folder has none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
if [ ! -e build/bin/kabu.mdb ]; then
  # A write-ahead log left by a database that is gone would be replayed into
  # the fresh copy and spoil it.
  rm -f build/bin/kabu.mdb-wal build/bin/kabu.mdb-shm
  cp build/delivered/kabu.mdb build/bin/kabu.mdb
fi
exec build/bin/Kabrelo "$@"
