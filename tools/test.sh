#!/usr/bin/env bash
# Builds everything (the programs, the tests and the benchmarks) and runs
# every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
bash tools/testdata.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)"
