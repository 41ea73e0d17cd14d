#!/usr/bin/env bash
# Builds the two programs and the delivered database (not the tests and
# benchmarks, which tools/test.sh builds) and starts Kabrelo from its program
# folder, build/bin/. The delivered database is put there only when the
# folder has none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh Kabrelo Vesslor delivered_db
bash tools/placedb.sh build/bin build/delivered/kabu.mdb
exec build/bin/Kabrelo "$@"
