#!/usr/bin/env bash
# guidemo on a virtual display, driven by real X pointer events: the first panel shows
# with its two buttons; the pointer alone (no click) over the start button shows its
# hover picture; a click on it swaps in the second panel with its text and back
# button, a click on that swaps back, and a click on the exit button ends the program.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb

# The pictures' colours (artgen) and points of the screen laid out by sampleGUI.txt.
normal=B4C8DC hover=FFDC50 panel1=2E7D4F panel2=6A3D9A
panel_free="250 470"    # free area of either panel
button1="485 250"       # corner of Button1, clear of its caption
button1_at="400 230"
button2="485 370"       # Button2 on the first panel; free area of the second
button2_at="400 370"
button3="485 440"       # Button3 on the second panel
button3_at="400 420"
text1_box="225 135 350 190"  # Text1's caption box, white text on the panel

mkdir -p "$WORK/run/pictures"
for file in sampleGUI.gui btn.png btn_hover.png btn_press.png panel1.png panel2.png; do
  [ -f "$SRC/samples/data/$file" ] || e2e_fail "samples/data/$file is missing"
done
cp "$SRC/samples/data/sampleGUI.gui" "$WORK/run/"
cp "$SRC"/samples/data/{btn,btn_hover,btn_press,panel1,panel2}.png "$WORK/run/pictures/"
cd "$WORK/run" || e2e_fail "no folder $WORK/run"
"$BUILD/samples/guidemo/guidemo" &
# Found by process: the Cyrillic title is only in _NET_WM_NAME.
e2e_started_window guidemo
title=$(e2e_window_title "$id")
[ "$title" = "Демонстрация ГУИ" ] || e2e_fail "the window is titled '$title'"

pixel() { local p; p=$(e2e_pixel "$WORK/shot.png" "$1" "$2"); echo "${p^^}"; }

# expect WHAT "X Y COLOUR"...: waits until every point shows its colour.
expect() {
  local what=$1 check wrong="" x y colour
  shift
  local checks=("$@")
  for _ in $(seq 1 50); do
    timeout 10 import -window "$id" "$WORK/shot.png" 2>/dev/null
    wrong=""
    for check in "${checks[@]}"; do
      read -r x y colour <<<"$check"
      [ "$(pixel "$x" "$y")" = "$colour" ] || wrong="$wrong ($x, $y) is $(pixel "$x" "$y") not $colour;"
    done
    [ -z "$wrong" ] && return 0
    sleep 0.1
  done
  e2e_fail "$what:$wrong"
}

# pointer X Y: moves the pointer over the window, no button.
pointer() { xdotool mousemove --window "$id" "$1" "$2" || e2e_fail "cannot move the pointer"; }

pointer 50 50
expect "the first screen" "$panel_free $panel1" "$button1 $normal" "$button2 $normal"

# shellcheck disable=SC2086
pointer $button1_at
expect "the pointer over Button1" "$button1 $hover" "$button2 $normal" "$panel_free $panel1"

xdotool click 1
expect "after a click on Button1" "$panel_free $panel2" "$button2 $panel2" "$button3 $normal"
# Text1's caption: white letters on the second panel (waited for like the pixels above,
# since a screenshot may be taken between two frames of a busy machine).
read -r x y w h <<<"$text1_box"
for _ in $(seq 1 50); do
  white=$(convert "$WORK/shot.png" -crop "${w}x${h}+$x+$y" +repage -fuzz 10% -fill black \
    +opaque white -fill white -opaque white -format '%[fx:round(mean*w*h)]' info:)
  [ "$white" -ge 200 ] && break
  sleep 0.1
  timeout 10 import -window "$id" "$WORK/shot.png" 2>/dev/null
done
[ "$white" -ge 200 ] || e2e_fail "Text1's caption shows only $white white pixels"

# shellcheck disable=SC2086
pointer $button3_at
expect "the pointer over Button3" "$button3 $hover"
xdotool click 1
expect "after a click on Button3" "$panel_free $panel1" "$button1 $normal" "$button2 $normal"

# shellcheck disable=SC2086
pointer $button2_at
expect "the pointer over Button2" "$button2 $hover"
xdotool click 1
e2e_wait_exit "$pid" 10 "guidemo after a click on Button2"

messages=$(e2e_log_messages kivrel.log)
# The exit button posts the quit message: the window is not destroyed, so the log ends
# without the line a closed window writes.
line="Генерация шрифтов и инициализация подсистемы выполнена."
printf '%s\n' "$messages" | grep -qxF "$line" || e2e_fail "no '$line' in the log:
$messages"
if printf '%s\n' "$messages" | grep -qE 'Ошибка|Файл не найден|не удал'; then
  e2e_fail "errors in the log:
$messages"
fi
echo "guidemo: hover picture, panels swapped and back, exit button ends the program"
