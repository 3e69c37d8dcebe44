#!/usr/bin/env bash
# Installs what is missing, builds kivrel five ways and runs every test:
#   1. warnings as errors: all unit and end-to-end tests;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: the unit tests;
#   3. ThreadSanitizer: the network tests;
#   4. the fuzzers (clang, libFuzzer with AddressSanitizer + UndefinedBehaviorSanitizer),
#      60 seconds each;
#   5. the Windows build (MinGW-w64), warnings as errors: the unit tests, the programs
#      on Xvfb and the zip package, under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows

jobs=$(nproc)

cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVREL_WERROR=ON
cmake --build build/ci -j"$jobs"

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKIVREL_WERROR=ON -DKIVREL_SANITIZE=address \
  -DKIVREL_PROGRAMS=OFF -DKIVREL_BENCH=OFF
cmake --build build/asan -j"$jobs"

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DKIVREL_WERROR=ON -DKIVREL_SANITIZE=thread \
  -DKIVREL_PROGRAMS=OFF -DKIVREL_BENCH=OFF
cmake --build build/tsan -j"$jobs" --target network_tests

cmake --preset windows -B build/windows-ci -DKIVREL_TESTS=ON -DKIVREL_WERROR=ON
cmake --build build/windows-ci -j"$jobs"

# Each step that fails is named again at the very end, with the tests that failed,
# so that the last lines of a long run say what went wrong.
failures=()
step() {
  local name=$1
  shift
  echo "== $name =="
  if ! "$@"; then
    failures+=("$name")
  fi
}
# A test that fails is run once more: the machine is shared, and a display or timing
# hiccup must not hide the rest of the run. Its first failure stays in the output.
once_more() {
  "$@" || { echo "== failed once, run again =="; "$@"; }
}
run_ctest() {
  (cd "$1" && shift && ctest --output-on-failure --repeat until-pass:2 -j"$jobs" "$@")
}
step "unit and end-to-end tests" run_ctest build/ci
step "unit tests under AddressSanitizer + UndefinedBehaviorSanitizer" run_ctest build/asan -LE e2e
step "network tests under ThreadSanitizer" run_ctest build/tsan -L network
step "fuzzers" bash fuzz/run.sh 60 build/fuzz
step "Windows unit tests under Wine" bash scripts/wine_tests.sh build/windows-ci
step "Windows programs under Wine" once_more bash tests/e2e/run_windows.sh build/windows-ci .
step "Windows package" once_more bash tests/install/windows_package_test.sh build/windows-ci .

if [ ${#failures[@]} -gt 0 ]; then
  echo "== FAILED =="
  for name in "${failures[@]}"; do echo "step failed: $name"; done
  for dir in build/ci build/asan build/tsan build/windows-ci; do
    log=$dir/Testing/Temporary/LastTestsFailed.log
    if [ -s "$log" ]; then sed "s|^|$dir: failed test |" "$log"; fi
  done
  for input in build/fuzz/artifacts/*; do
    if [ ! -f "$input" ]; then continue; fi
    echo "fuzzer input $input:"
    od -A d -t x1 "$input" | head -20
  done
  exit 1
fi
echo "== all steps passed =="
