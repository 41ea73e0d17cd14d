#!/usr/bin/env bash
# Builds everything in Debug with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test there, headless. Any report from our own
# code fails its test. The browser engine deletes one of a page's objects
# through a base of another size, so the sized delete check is off for the
# tests registered with BROWSER_PAGE (ctest label browser-page, tests/*.cmake)
# and on for every other test; leaks that outside libraries keep until the end
# are listed in lsan-outside.supp.
# KABRELO_JOBS sets the parallel jobs; other arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/testdata.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
jobs="${KABRELO_JOBS:-$(nproc)}"
cmake --build build-asan -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-outside.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The engine says so when it starts: the mark of a test that made a browser page.
export QT_LOGGING_RULES="qt.webenginecontext.info=true"
checks="detect_leaks=1"
cd build-asan
logs="$PWD/Testing/sanitize"
rm -rf "$logs"
mkdir -p "$logs"
status=0

# run GROUP ASAN_OPTIONS CTEST-SELECTION...: one group of tests, each test's
# whole output kept in $logs/GROUP.xml.
run() {
  local group=$1 options=$2
  shift 2
  ASAN_OPTIONS="$options" ctest --output-on-failure -j "$jobs" --no-tests=ignore \
    --test-output-size-passed 100000000 --test-output-size-failed 100000000 \
    --output-junit "$logs/$group.xml" "$@" || status=1
}

# The tests of a group's log whose output holds the pattern, one name a line.
tests_showing() {
  [ -f "$2" ] || return 0
  awk -v pattern="$1" '
    /<testcase / { if (match($0, /name="[^"]*"/)) name = substr($0, RSTART + 6, RLENGTH - 7) }
    $0 ~ pattern { print name }' "$2" | sort -u
}

# The tests of a group's log that passed, one name a line.
tests_passed() {
  [ -f "$1" ] || return 0
  grep -o '<testcase name="[^"]*"[^>]*status="run"' "$1" | sed 's/^<testcase name="//; s/".*//' | sort -u
}

# In a started program, D-Bus keeps blocks that a library unloaded before the
# leak check allocated, so no suppression can name them: the tests that start
# the built Kabrelo (label starts-program) run with every check but the leak
# check. The groups are chosen by label alone, so that a -R or -E given to
# the script picks within each.
run plain "$checks" -LE '^(browser-page|starts-program)$' "$@"
# The locale check that the Japanese runs require runs with the plain group
# (it has no label), not again with each of the others.
run plain-started "$checks:detect_leaks=0" -L '^starts-program$' -LE '^browser-page$' -FS japanese "$@"
run page "$checks:new_delete_type_mismatch=0" -L '^browser-page$' -LE '^starts-program$' -FS japanese "$@"
run page-started "$checks:new_delete_type_mismatch=0:detect_leaks=0" -L '^browser-page$' -L '^starts-program$' -FS japanese "$@"

# The labels are checked against what the tests did, so that neither can drift
# from the other unseen: a test without the label that stopped at the engine's
# sized delete must get it, and a test with it that passed without starting
# the engine must lose it, so that the check covers it again.
for group in plain plain-started; do
  comm -12 <(tests_showing 'qt\.webenginecontext' "$logs/$group.xml") \
           <(tests_showing 'new-delete-type-mismatch' "$logs/$group.xml") |
    while read -r name; do
      echo "sanitize.sh: $name makes a browser page: register it with BROWSER_PAGE in tests/*.cmake" >&2
    done
done
for group in page page-started; do
  stale=$(comm -23 <(tests_passed "$logs/$group.xml") <(tests_showing 'qt\.webenginecontext' "$logs/$group.xml"))
  for name in $stale; do
    echo "sanitize.sh: $name makes no browser page: drop its BROWSER_PAGE in tests/*.cmake" >&2
    status=1
  done
done
exit $status
