#!/usr/bin/env bash
# Configures and builds both programs, the delivered database and the tests into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
launcher=()
# Several checkouts on one machine share their compiled objects when ccache is there.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j "${KABRELO_JOBS:-$(nproc)}"
