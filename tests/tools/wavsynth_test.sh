#!/usr/bin/env bash
# wavsynth: each argument it cannot use is refused with the reason and exit status 2,
# nothing written; good tones give a WAV file of the asked rate and length.
set -u
wavsynth="$(cd "$1" && pwd)/tools/wavsynth/wavsynth"
work=$(mktemp -d /tmp/wavsynth-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

# arguments after the output name|what the message says
refused=(
  '5:100|frequency must be a number of hertz from 20 to 20000'
  '20001:100|frequency must be a number of hertz from 20 to 20000'
  'nan:100|frequency must be a number of hertz'
  ':100|frequency must be a number of hertz'
  '440:0|duration must be a whole number of milliseconds from 1 to 60000'
  '440:60001|duration must be a whole number of milliseconds from 1 to 60000'
  '440:1.5|duration must be a whole number'
  'rest:-3|duration must be a whole number'
  '440|"440" is not a tone'
  'beep|"beep" is not a tone'
  '--rate 7999 440:10|rate must be a whole number of hertz from 8000 to 192000, not "7999"'
  '--rate 192001 440:10|from 8000 to 192000, not "192001"'
  '--rate fast 440:10|not "fast"'
  '440:10 --rate|--rate needs a value'
  '--rate 8000 4000:10|a tone of 4000 Hz needs a rate above 8000'
  '12000:10|a tone of 12000 Hz needs a rate above 24000 (the rate is 22050)'
  '440:40000 rest:20001|the sound would last 60001 ms; at most 60000'
  '--kuk 440:10|--kuk takes no tones'
  '--loud 440:10|unknown option --loud'
)
for case in "${refused[@]}"; do
  args=${case%%|*} reason=${case#*|}
  # shellcheck disable=SC2086
  "$wavsynth" out.wav $args 2>err.txt
  status=$?
  [ "$status" = 2 ] || fail "'$args' exits with $status"
  grep -qF -- "$reason" err.txt || fail "'$args': $(cat err.txt)"
  grep -q '^usage: wavsynth' err.txt || fail "'$args' shows no usage line"
  [ -e out.wav ] && fail "'$args' writes out.wav"
done

# 16-bit mono at the asked rate, as long as the tones together.
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
"$wavsynth" ok.wav --rate 8000 440:250 rest:50 3999:100 || fail "good tones exit with $?"
[ "$(head -c 4 ok.wav)" = RIFF ] || fail "ok.wav is no RIFF file"
[ "$(u32 ok.wav 24)" = 8000 ] || fail "rate $(u32 ok.wav 24)"
[ "$(u32 ok.wav 40)" = $(((2000 + 400 + 800) * 2)) ] || fail "data size $(u32 ok.wav 40)"
[ "$(stat -c %s ok.wav)" = $((44 + 6400)) ] || fail "file size $(stat -c %s ok.wav)"

mkdir folder
"$wavsynth" folder 440:10 2>err.txt && fail "writes over a folder"
grep -q 'cannot write folder' err.txt || fail "folder: $(cat err.txt)"
echo "wavsynth: ok"
