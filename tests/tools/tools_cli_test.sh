#!/usr/bin/env bash
# Every tool: --help prints the usage line and its limits and succeeds; a call it
# cannot carry out prints the usage line and a reason on standard error, fails, and
# writes nothing.
set -u
tools="$(cd "$1" && pwd)/tools"
work=$(mktemp -d /tmp/tools-cli-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in kvfont kvgui wavsynth artgen; do
  "$tools/$tool/$tool" --help >help.txt 2>err.txt || fail "$tool --help exits with $?"
  grep -q "^usage: $tool" help.txt || fail "$tool --help shows no usage line"
  [ "$(wc -l <help.txt)" -gt 5 ] || fail "$tool --help says no more than the usage"
  [ -s err.txt ] && fail "$tool --help writes to standard error: $(cat err.txt)"
done

# tool|arguments, each a call the tool must refuse without writing out.*
bad=(
  'kvfont|'
  'kvfont|--family Sans --size 8'
  'kvfont|--family Sans --size 99 out'
  'wavsynth|'
  'wavsynth|out.wav'
  'wavsynth|out.wav 440'
  'wavsynth|out.wav --rate 100 440:10'
  'wavsynth|--rate 8000 440:10'
  'wavsynth|out.wav --loud 440:10'
  'kvgui|'
  'kvgui|pack --loose a.txt out.gui'
  'artgen|'
  'artgen|moon out.png'
  'artgen|star'
  'artgen|star out.png extra'
)
for case in "${bad[@]}"; do
  tool=${case%%|*} args=${case#*|}
  # shellcheck disable=SC2086
  "$tools/$tool/$tool" $args >/dev/null 2>err.txt && fail "'$tool $args' succeeds"
  grep -q "^usage: $tool" err.txt || fail "'$tool $args' shows no usage line: $(cat err.txt)"
  grep -q "^$tool: ." err.txt || fail "'$tool $args' gives no reason: $(cat err.txt)"
  compgen -G 'out*' >/dev/null && fail "'$tool $args' writes $(ls out*)"
done
echo "tools cli: ok"
