#!/usr/bin/env bash
# inputdemo under a real X server, driven by real X input: holding D moves the star
# right at about 150 pixels per second, W with D moves it up and right alike, a press
# or a quick click of the left button puts it at the mouse.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb

title="Клава и Мышъ (Управление WASD + левая кнопка мыши)"

# Takes a screenshot and sets SX, SY to the top-left corner of what differs from the
# blue background.
shot() {
  sleep 0.3  # a few frames to draw the latest position
  import -window "$id" "$1" || e2e_fail "no screenshot $1"
  local corner
  corner=$(convert "$1" -bordercolor '#0000FF' -border 1 -fuzz 20% -trim -format '%X %Y' info:)
  corner=${corner//+/}
  SX=${corner%% *}
  SY=${corner##* }
  [[ "$SX" =~ ^[0-9]+$ && "$SY" =~ ^[0-9]+$ ]] || e2e_fail "no star in $1 (left the window?)"
  SX=$((SX - 1)) SY=$((SY - 1))
}

within() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }

[ -f "$SRC/samples/data/star.png" ] || e2e_fail "samples/data/star.png is missing"
cp "$SRC/samples/data/star.png" "$WORK/"
cd "$WORK"
"$BUILD/samples/inputdemo/inputdemo" 2>/dev/null &
pid=$!
E2E_PIDS="$E2E_PIDS $pid"

# xdotool's name search does not match Cyrillic here: find the window by the ASCII
# part of its title, then compare the whole title.
id=$(e2e_window '[^ ]+ [^ ]+ [^ ]+ \(.+ WASD \+ .+\)')
name=$(xprop -id "$id" _NET_WM_NAME)
[ "$name" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ] || e2e_fail "wrong title: $name"
# The window is found by its title before it is shown; keys need it shown and focused.
for i in $(seq 1 100); do
  xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && break
  sleep 0.1
done
xwininfo -id "$id" | grep -q IsViewable || e2e_fail "the window is never shown"
xdotool windowfocus --sync "$id" || e2e_fail "cannot focus the window"
sleep 0.5

# The star starts at (0, 0); its picture's own margin is what the first shot shows.
shot start.png
mx=$SX my=$SY
within "$mx" 0 40 && within "$my" 0 40 || e2e_fail "star not at the top-left: $mx $my"

xdotool keydown d
sleep 1
xdotool keyup d
shot right.png
x=$SX y=$SY
[ "$y" = "$my" ] || e2e_fail "holding D moved the star vertically: $my -> $y"
# 150 pixels; a frame delayed by a busy machine adds its whole delay to the step.
within "$((x - mx))" 110 330 || e2e_fail "holding D for 1 s moved the star $((x - mx)) pixels"

xdotool mousemove --window "$id" 300 250
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
shot pressed.png
x=$SX y=$SY
[ "$((x - mx)) $((y - my))" = "300 250" ] ||
  e2e_fail "a press at (300, 250) put the star at ($((x - mx)), $((y - my)))"

xdotool mousemove --window "$id" 120 400 click 1
shot clicked.png
x0=$SX y0=$SY
[ "$((x0 - mx)) $((y0 - my))" = "120 400" ] ||
  e2e_fail "a click at (120, 400) put the star at ($((x0 - mx)), $((y0 - my)))"

xdotool mousemove --window "$id" 5 495  # out of the star's way; no click
xdotool keydown w d
sleep 0.6
xdotool keyup w d
shot diagonal.png
x=$SX y=$SY
dx=$((x - x0)) up=$((y0 - y))
within "$dx" 50 280 && within "$up" 50 280 || e2e_fail "W+D moved the star by ($dx, -$up)"
within "$((dx - up))" -12 12 || e2e_fail "W+D moved unevenly: ($dx, -$up)"

e2e_close "$id"
e2e_wait_exit "$pid" 5 "inputdemo after its window was closed"

messages=$(e2e_log_messages kivrel.log)
input_lines=$(printf '%s\n' "$messages" | grep 'системы ввода')
[ "$input_lines" = "Инициализация системы ввода.
Инициализация системы ввода выполнена." ] || e2e_fail "input start-up lines: $input_lines"
echo "inputdemo: ok"
