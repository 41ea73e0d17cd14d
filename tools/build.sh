#!/usr/bin/env bash
# Configures build/ and builds into it: everything (both programs, the
# delivered database, the tests and the benchmarks), or only the targets
# given, e.g. `tools/build.sh Kabrelo Vesslor delivered_db`.
# KABRELO_JOBS sets how many compile jobs run at once (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
launcher=()
# Several checkouts on one machine share their compiled objects when ccache is there.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j "${KABRELO_JOBS:-$(nproc)}" "${targets[@]}"
