#!/usr/bin/env bash
# sounddemo under a real X server with SDL's "disk" audio output: kuk.wav is the
# sound wavsynth makes, the call comes out of the mixer, closing the window ends the
# program at once, and without kuk.wav the program logs the missing file and still
# ends by itself after 45 seconds.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb

demo="$BUILD/samples/sounddemo/sounddemo"

# The committed sound is exactly what the tool makes.
"$BUILD/tools/wavsynth/wavsynth" "$WORK/kuk-made.wav" --kuk || e2e_fail "wavsynth failed"
cmp -s "$WORK/kuk-made.wav" "$SRC/samples/data/kuk.wav" ||
  e2e_fail "samples/data/kuk.wav is not what 'wavsynth OUT --kuk' writes"

# xdotool does not match Cyrillic titles reliably: find the window by its class and
# read the title from _NET_WM_NAME.
demo_window() {
  local id title
  id=$(timeout 20 xdotool search --sync --classname sounddemo 2>/dev/null | head -1)
  [ -n "$id" ] || e2e_fail "no sounddemo window"
  title=$(xprop -id "$id" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
  [ "$title" = "Звук" ] || e2e_fail "window title is '$title'"
  echo "$id"
}
# Largest absolute sample of a raw 32-bit float file.
peak() { od -A n -t f4 -v "$1" | tr -s ' ' '\n' | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { printf "%.3f", m + 0 }'; }

# 1. With the sound somewhere below the current folder.
mkdir -p "$WORK/with/data/sounds"
cp "$SRC/samples/data/kuk.wav" "$WORK/with/data/sounds/"
cd "$WORK/with"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/with.raw" "$demo" &
pid=$!
E2E_PIDS="$E2E_PIDS $pid"
id=$(demo_window) || exit 1
sleep 2  # the call lasts under a second
e2e_close "$id"
e2e_wait_exit "$pid" 5 "sounddemo after its window was closed"
messages=$(e2e_log_messages kivrel.log)
printf '%s\n' "$messages" | grep -qx "Инициализация звукового движка выполнена." ||
  e2e_fail "the sound engine did not start: $messages"
printf '%s\n' "$messages" | grep -q "Файл не найден" && e2e_fail "kuk.wav not found: $messages"
[ "$(printf '%s\n' "$messages" | tail -1)" = "Работа приложения успешно завершена." ] ||
  e2e_fail "last line is not the farewell: $messages"
level=$(peak "$WORK/with.raw")
awk -v p="$level" 'BEGIN { exit !(p > 0.4 && p <= 1.0) }' ||
  e2e_fail "the call did not come out of the mixer (peak $level)"

# 2. Without it: the missing file is logged, nothing plays, and the program ends by
# itself 45 seconds after its first frame.
mkdir -p "$WORK/without"
cd "$WORK/without"
start=$(date +%s)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/without.raw" "$demo" &
pid=$!
E2E_PIDS="$E2E_PIDS $pid"
demo_window >/dev/null || exit 1
e2e_wait_exit "$pid" 60 "sounddemo (ending by itself)"
elapsed=$(( $(date +%s) - start ))
[ "$elapsed" -ge 44 ] || e2e_fail "sounddemo ended after $elapsed s, not 45"
messages=$(e2e_log_messages kivrel.log)
printf '%s\n' "$messages" | grep -qx "Файл не найден: kuk.wav" ||
  e2e_fail "the missing sound was not logged: $messages"
[ "$(peak "$WORK/without.raw")" = "0.000" ] || e2e_fail "something played without kuk.wav"
echo "sounddemo: ok"
