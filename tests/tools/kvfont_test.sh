#!/usr/bin/env bash
# kvfont: an output name ending in .tga or .dat names the pair; a family that is not
# installed is named with the face used in its place; a missing --file is named.
set -u
kvfont="$(cd "$1" && pwd)/tools/kvfont/kvfont"
work=$(mktemp -d /tmp/kvfont-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

for name in sheet sheet.tga sheet.dat; do
  rm -f sheet*
  "$kvfont" --family "DejaVu Sans" --size 8 "$name" 2>err.txt || fail "'$name': $(cat err.txt)"
  [ "$(ls sheet*)" = "$(printf 'sheet.dat\nsheet.tga')" ] || fail "'$name' writes $(ls sheet*)"
  [ -s err.txt ] && fail "'$name': $(cat err.txt)"
done

# Installed, in any case and spacing fontconfig accepts: no word about it.
"$kvfont" --family "dejavusans" --size 8 found 2>err.txt || fail "dejavusans: $(cat err.txt)"
[ -s err.txt ] && fail "dejavusans: $(cat err.txt)"
"$kvfont" --family "Kivrel No Such Family" --bold --size 8 other 2>err.txt ||
  fail "a missing family: $(cat err.txt)"
grep -q '^kvfont: family "Kivrel No Such Family" is not installed; using "[^"]\+"$' err.txt ||
  fail "a missing family: $(cat err.txt)"
[ -s other.tga ] && [ -s other.dat ] || fail "a missing family writes no font"

"$kvfont" --file missing.ttf --size 8 none 2>err.txt
status=$?
[ "$status" = 1 ] || fail "a missing --file exits with $status"
[ "$(cat err.txt)" = "kvfont: no such file: missing.ttf" ] || fail "a missing --file: $(cat err.txt)"
compgen -G 'none*' >/dev/null && fail "a missing --file writes $(ls none*)"
echo "kvfont: ok"
