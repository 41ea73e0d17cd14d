#!/usr/bin/env bash
# Builds everything in Debug with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test there, headless. Any report from our own
# code fails its test. The browser engine deletes some of its own objects by a
# base type of another size, so that one check stays off; leaks that outside
# libraries keep until the end are listed in lsan-outside.supp.
# KABRELO_JOBS sets the parallel jobs; other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j "${KABRELO_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="new_delete_type_mismatch=0:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-outside.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
status=0
started='^(test_programstart|test_framewm)$'
ctest --output-on-failure -j "${KABRELO_JOBS:-$(nproc)}" -E "$started" "$@" || status=1
# In a started program, D-Bus keeps blocks that a library unloaded before the
# leak check allocated, so no suppression can name them: the tests that start
# the built Kabrelo run with every check but the leak check.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -R "$started" "$@" || status=1
exit $status
