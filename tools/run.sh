#!/usr/bin/env bash
# Builds Kabrelo and starts it from its program folder, build/bin/. The
# delivered database is put there only when the folder has none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
if [ ! -e build/bin/kabu.mdb ]; then
  cp build/delivered/kabu.mdb build/bin/kabu.mdb
fi
exec build/bin/Kabrelo "$@"
