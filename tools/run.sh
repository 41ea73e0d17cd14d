#!/usr/bin/env bash
# Builds Kabrelo and starts it from its program folder, build/bin/. The
# delivered database is put there only when the folder has none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
bash tools/placedb.sh build/bin build/delivered/kabu.mdb
exec build/bin/Kabrelo "$@"
