#!/usr/bin/env bash
# Installs what is missing, builds kivrel four ways and runs every test:
#   1. warnings as errors: all unit and end-to-end tests;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: the unit tests;
#   3. ThreadSanitizer: the network tests;
#   4. the fuzzers (clang, libFuzzer with AddressSanitizer + UndefinedBehaviorSanitizer),
#      60 seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVREL_WERROR=ON
cmake --build build/ci -j"$jobs"

cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DKIVREL_WERROR=ON -DKIVREL_SANITIZE=address \
  -DKIVREL_PROGRAMS=OFF -DKIVREL_BENCH=OFF
cmake --build build/asan -j"$jobs"

cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DKIVREL_WERROR=ON -DKIVREL_SANITIZE=thread \
  -DKIVREL_PROGRAMS=OFF -DKIVREL_BENCH=OFF
cmake --build build/tsan -j"$jobs" --target network_tests

status=0
echo "== unit and end-to-end tests =="
(cd build/ci && ctest --output-on-failure -j"$jobs") || status=1
echo "== unit tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
(cd build/asan && ctest --output-on-failure -j"$jobs" -LE e2e) || status=1
echo "== network tests under ThreadSanitizer =="
(cd build/tsan && ctest --output-on-failure -j"$jobs" -L network) || status=1
echo "== fuzzers =="
bash fuzz/run.sh 60 build/fuzz || status=1
exit $status
