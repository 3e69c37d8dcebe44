#!/usr/bin/env bash
# linesdemo on a virtual display whose one mode is 800 × 600: it takes the whole
# screen without the warning box, shows the dragon whole at (310, 20) and as a fragment
# over (110, 100), with fans of lines behind whose colours keep changing, and Escape
# ends it cleanly.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb

for file in drag.png Arial32.tga Arial32.dat; do
  [ -f "$SRC/samples/data/$file" ] || e2e_fail "samples/data/$file is missing"
done
mkdir -p "$WORK/run/pictures"
cp "$SRC/samples/data/drag.png" "$SRC/samples/data/Arial32.tga" "$WORK/run/pictures/"
cp "$SRC/samples/data/Arial32.dat" "$WORK/run/"
cd "$WORK/run" || e2e_fail "no folder $WORK/run"
"$BUILD/samples/linesdemo/linesdemo" 2>stderr.txt &
e2e_started_window linesdemo
title=$(e2e_window_title "$id")
[ "$title" = "Новые возможности: Line, FullScreen, SpriteFragment" ] ||
  e2e_fail "the window is titled '$title'"
geometry=$(xdotool getwindowgeometry "$id" | awk '/Position/ {print $2} /Geometry/ {print $2}' | tr '\n' ' ')
[ "$geometry" = "0,0 800x600 " ] || e2e_fail "the window is at and of '$geometry', not the whole screen"
xdotool windowfocus --sync "$id" || e2e_fail "cannot focus the window"

shot() { timeout 10 import -window "$id" "$WORK/$1" 2>/dev/null || e2e_fail "no screenshot"; }
# The screen's pixel at (X + DX, Y + DY) against drag.png's at (X, Y), for a few points
# of the sun, a wing, the belly, the fire, the cloud, the hills, the head and the tail.
points=("30 26" "80 40" "95 96" "172 46" "150 108" "20 135" "147 45" "60 120")
matches() {
  local n=0 x y xy
  for xy in "${points[@]}"; do
    read -r x y <<<"$xy"
    [ "$(e2e_pixel "$WORK/$SHOT" $((x + DX)) $((y + DY)))" = \
      "$(e2e_pixel "$WORK/run/pictures/drag.png" "$x" "$y")" ] && n=$((n + 1))
  done
  echo "$n"
}

sleep 1
shot a.png
sleep 0.5
shot b.png
colours=$(convert "$WORK/a.png" -format %k info:)
[ "$colours" -gt 100 ] || e2e_fail "the screen is all but blank: $colours colours"
changed=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)
[ "${changed%% *}" -gt 1000 ] 2>/dev/null || e2e_fail "half a second changed $changed pixels"
# Every spoke of the big fan runs through its centre, which no picture covers.
[ "$(e2e_pixel "$WORK/a.png" 400 300)" != 000000 ] || e2e_fail "no fan at the centre"

# The whole picture sits in front of the fans; its pixels are the file's.
SHOT=a.png DX=310 DY=20
[ "$(matches)" = 8 ] || e2e_fail "the dragon at (310, 20) differs from drag.png"
# The growing fragment shows the picture's own pixels where it covers them, so over a
# few shots some of them appear at (110, 100).
seen=0
for i in $(seq 1 12); do
  shot "f$i.png"
  SHOT=f$i.png DX=110 DY=100
  seen=$((seen + $(matches)))
  sleep 0.15
done
[ "$seen" -gt 0 ] || e2e_fail "no fragment of drag.png at (110, 100) in 12 shots"

# Escape ends it. Held for a while: a press and release pumped before the next frame
# are never seen.
escape() {
  xdotool windowfocus --sync "$id" || e2e_fail "cannot focus the window"
  xdotool keydown Escape
  sleep 0.5
  xdotool keyup Escape
  e2e_wait_exit "$pid" 10 "linesdemo after Escape $1"
}
escape ""

messages=$(e2e_log_messages kivrel.log)
[ "$(printf '%s\n' "$messages" | tail -1)" = "Работа приложения успешно завершена." ] ||
  e2e_fail "Escape did not end the program through its window: $messages"
if printf '%s\n' "$messages" | grep -E "не удал|Ошибка|не найден|Неподдерживаемое"; then
  e2e_fail "kivrel.log reports a failure: $messages"
fi

# Without drag.png the library's stand-in, smaller than the fragments cut from it,
# serves a whole explosion, and the registry names the missing file.
mkdir -p "$WORK/bare/fonts"
cp "$SRC/samples/data/Arial32.tga" "$WORK/bare/fonts/"
cp "$SRC/samples/data/Arial32.dat" "$WORK/bare/"
cd "$WORK/bare" || e2e_fail "no folder $WORK/bare"
"$BUILD/samples/linesdemo/linesdemo" 2>stderr.txt &
e2e_started_window "linesdemo without drag.png"
sleep 3
kill -0 "$pid" 2>/dev/null || e2e_fail "linesdemo without drag.png ended by itself"
escape "without drag.png"
e2e_log_messages kivrel.log | grep -qx "Файл не найден: drag.png" ||
  e2e_fail "the missing drag.png is not in the log: $(e2e_log_messages kivrel.log)"
echo "linesdemo: full screen, fans, whole and fragment pictures, Escape ends it, no drag.png survived"
