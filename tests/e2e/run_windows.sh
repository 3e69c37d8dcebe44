#!/usr/bin/env bash
# Runs end-to-end tests against a Windows build's programs under Wine, one after the
# other, and prints a summary; the exit status is non-zero when any failed.
#   run_windows.sh BUILD_WIN_DIR SOURCE_DIR [TEST...]
# TEST names a tests/e2e/TEST_test.sh (all that run under Wine when none is given).
# One Wine prefix, made here, serves every test: a new prefix takes about 20 s.
set -u
[ $# -ge 2 ] || { echo "usage: run_windows.sh BUILD_WIN_DIR SOURCE_DIR [TEST...]" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
src=$(cd "$2" && pwd) || exit 2
shift 2
tests=("$@")
# linesdemo is left out: under Wine its window does not become the whole screen
# when it asks for full screen (the mode switch itself is granted).
[ ${#tests[@]} -gt 0 ] ||
  tests=(spritedemo inputdemo textdemo guidemo icondemo netserver)

work=$(mktemp -d /tmp/kivrel-e2e-wine.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() {
  timeout 20 wineserver -k 2>/dev/null
  timeout 20 wineserver -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

started=$(date +%s)
if ! DISPLAY="" timeout 120 wineboot --init >"$work/wineboot.txt" 2>&1 ||
  ! timeout 60 wineserver -w; then
  echo "FAIL: cannot make a Wine prefix:" >&2
  cat "$work/wineboot.txt" >&2
  exit 1
fi

failed=()
for name in "${tests[@]}"; do
  script="$src/tests/e2e/${name}_test.sh"
  if [ ! -f "$script" ]; then
    echo "== $name: no such test"
    failed+=("$name")
    continue
  fi
  echo "== $name"
  t0=$(date +%s)
  # Each test bounds its own waits; this bounds a test that hangs regardless.
  KIVREL_E2E_WINE=1 KIVREL_E2E_WINEPREFIX="$WINEPREFIX" \
    timeout -k 10 180 bash "$script" "$build" "$src"
  status=$?
  if [ "$status" = 0 ]; then
    echo "== $name: passed ($(($(date +%s) - t0)) s)"
  else
    [ "$status" = 124 ] && echo "FAIL: $name did not finish within 180 s" >&2
    echo "== $name: FAILED ($(($(date +%s) - t0)) s)"
    failed+=("$name")
  fi
  # A test that was cut short leaves Wine's processes of the shared prefix behind.
  timeout 20 wineserver -k 2>/dev/null
  timeout 20 wineserver -w 2>/dev/null
done

echo "== Windows programs under Wine: $((${#tests[@]} - ${#failed[@]})) of ${#tests[@]} passed in $(($(date +%s) - started)) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
