#!/usr/bin/env bash
# Runs the cross-built Windows tests of BUILD under Wine:
#   scripts/wine_tests.sh BUILD [ctest arguments...]
# Wine's prefix lives in BUILD/wine and is made on the first run. Wine's own services
# are started, and stopped at the end, outside ctest, so that no test's output pipe is
# held open by them.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
export WINEPREFIX=$build/wine WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true  # 2: one runs already
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1  # makes the prefix the first time
(cd "$build" && ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@")
