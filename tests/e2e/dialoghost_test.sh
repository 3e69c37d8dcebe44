#!/usr/bin/env bash
# dialoghost under Xvfb: the dialog with its title, icon and two buttons; the engine's
# blue picture exactly in the framed area, redrawn by the timer after it was spoilt;
# "Отмена", "ОК", the Return key and SIGTERM end the program; the log of the start-up.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$WORK/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"

PROGRAM="$BUILD/dialoghost/dialoghost"
[ -x "$PROGRAM" ] || e2e_fail "dialoghost was not built (Qt 6 Widgets missing?)"

# Layout of the dialog template in dialog units.
DLG_W=267 DLG_H=195
FRAME_X=17 FRAME_Y=11 FRAME_W=233 FRAME_H=153
OK_X=73 CANCEL_X=131 BUTTON_Y=173 BUTTON_W=50 BUTTON_H=14

# start_dialog NAME: runs dialoghost in $WORK/NAME; sets PID and WID.
start_dialog() {
  mkdir -p "$WORK/$1"
  (cd "$WORK/$1" && exec "$PROGRAM" >stdout.txt 2>stderr.txt) &
  PID=$!
  E2E_PIDS="$E2E_PIDS $PID"
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^dialoghost$' 2>/dev/null | head -1)
  [ -n "$WID" ] || e2e_fail "$1: no visible window titled 'dialoghost'"
}

# expect_exit NAME: the program ends within 10 s with status 0.
expect_exit() {
  local i
  for i in $(seq 1 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$PID" 2>/dev/null && e2e_fail "$1: dialoghost is still running"
  local status=0
  wait "$PID" || status=$?
  [ "$status" -eq 0 ] || e2e_fail "$1: dialoghost exited with status $status"
}

# blue_box FILE: "X Y W H COUNT" of the pure blue pixels (bounding box, pixel count).
blue_box() {
  convert "$1" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' \
    -format '%@ %[fx:round(mean*w*h)]\n' info: | sed 's/[x+]/ /g' |
    awk '{print $3, $4, $1, $2, $5}'
}

# darkest FILE X Y W H: the lowest grey level (0..1) in the rectangle.
darkest() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:minima]' info:
}

# icon_values XPM: the image as 32-bit ARGB numbers, one per line (transparent = 0).
icon_values() {
  convert "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 == 0 ? 0 : $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
}

# ---- run 1: look, icon, refresh, clicks, log --------------------------------------
start_dialog run1
[ "$(xprop -id "$WID" -notype _NET_WM_NAME | cut -d'"' -f2)" = dialoghost ] ||
  e2e_fail "window title is not 'dialoghost'"

# The engine starts drawing with the first paint or timer tick.
shot="$WORK/shot1.png"
for i in $(seq 1 50); do
  import -window "$WID" "$shot"
  read -r BX BY BW BH BCOUNT < <(blue_box "$shot")
  [ "${BCOUNT:-0}" -gt 0 ] && break
  sleep 0.2
done
[ "${BCOUNT:-0}" -gt 0 ] || e2e_fail "no blue in the dialog"
read -r W H < <(identify -format '%w %h\n' "$shot")
echo "dialog ${W}x${H}, blue ${BW}x${BH}+${BX}+${BY} ($BCOUNT pixels)"

# Blue fills one rectangle and nothing else of the dialog is blue.
[ "$BCOUNT" -eq $((BW * BH)) ] || e2e_fail "blue is not one solid rectangle"
# That rectangle is the frame of the template, scaled like the whole dialog (2 px slack
# for rounding each corner to whole pixels).
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }
near $((BX * DLG_W)) $((W * FRAME_X)) $((2 * DLG_W)) || e2e_fail "frame left $BX of $W"
near $((BW * DLG_W)) $((W * FRAME_W)) $((2 * DLG_W)) || e2e_fail "frame width $BW of $W"
near $((BY * DLG_H)) $((H * FRAME_Y)) $((2 * DLG_H)) || e2e_fail "frame top $BY of $H"
near $((BH * DLG_H)) $((H * FRAME_H)) $((2 * DLG_H)) || e2e_fail "frame height $BH of $H"

# Pixels of a point given in dialog units, measured from the frame.
px() { echo $((BX + ($1 - FRAME_X) * BW / FRAME_W)); }
py() { echo $((BY + ($1 - FRAME_Y) * BH / FRAME_H)); }
label_w=$(($(px 40) - $(px 10))) label_h=$(($(py 11) - $(py 3)))
# Two buttons with dark label text; the same strip of plain dialog beside them has none.
for bx in $OK_X $CANCEL_X; do
  dark=$(darkest "$shot" "$(px $((bx + 10)))" "$(py $((BUTTON_Y + 3)))" "$label_w" "$label_h")
  awk -v d="$dark" 'BEGIN { exit !(d < 0.35) }' || e2e_fail "no button label at x=$bx du ($dark)"
done
plain=$(darkest "$shot" "$(px 20)" "$(py $((BUTTON_Y + 3)))" "$label_w" "$label_h")
awk -v d="$plain" 'BEGIN { exit !(d > 0.7) }' || e2e_fail "dialog beside the buttons is dark ($plain)"

# The program icon on the window is our artwork, in both sizes.
xprop -id "$WID" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | cut -d= -f2 |
  tr ',' '\n' | tr -d ' ' | grep -v '^$' >"$WORK/icon_property.txt"
for size in 16 32; do
  icon_values "$SRC/dialoghost/icons/program_icon_$size.xpm" >"$WORK/icon_$size.txt"
  awk -v s="$size" '
    BEGIN { i = 1 }
    { v[NR] = $1 }
    END {
      while (i < NR) {
        w = v[i]; h = v[i + 1]
        if (w == s && h == s) { for (k = 0; k < w * h; k++) print v[i + 2 + k]; exit }
        i += 2 + w * h
      }
    }' "$WORK/icon_property.txt" >"$WORK/window_icon_$size.txt"
  [ -s "$WORK/window_icon_$size.txt" ] || e2e_fail "window icon has no ${size}x$size image"
  cmp -s "$WORK/icon_$size.txt" "$WORK/window_icon_$size.txt" ||
    e2e_fail "window icon ${size}x$size is not the program's artwork"
done

# After a second the frame is still blue.
sleep 1
import -window "$WID" "$shot"
read -r BX2 BY2 BW2 BH2 BCOUNT2 < <(blue_box "$shot")
[ "$BX2 $BY2 $BW2 $BH2 $BCOUNT2" = "$BX $BY $BW $BH $BCOUNT" ] ||
  e2e_fail "frame after 1 s: ${BW2}x${BH2}+${BX2}+${BY2} ($BCOUNT2 blue pixels)"

# Spoil the frame's pixels behind the program's back: with the program stopped, paint
# the frame window red without an expose event (ImageMagick sets it as the window's
# background). Only the timer can bring the picture back.
FRAME_WID=$(xwininfo -children -id "$WID" | awk -v g="${BW}x${BH}+${BX}+${BY} " 'index($0, g) {print $1; exit}')
[ -n "$FRAME_WID" ] || e2e_fail "the frame is not a native child window of the dialog"
convert -size 16x16 xc:'#FF0000' "$WORK/red.png"
kill -STOP "$PID"
timeout 10 display -window "$FRAME_WID" "$WORK/red.png" >/dev/null 2>&1 || true
import -window "$WID" "$shot"
[ "$(e2e_pixel "$shot" $((BX + BW / 2)) $((BY + BH / 2)) | tr a-f A-F)" = FF0000 ] ||
  { kill -CONT "$PID"; e2e_fail "could not paint over the frame"; }
kill -CONT "$PID"
sleep 1
import -window "$WID" "$shot"
read -r BX2 BY2 BW2 BH2 BCOUNT2 < <(blue_box "$shot")
[ "$BX2 $BY2 $BW2 $BH2 $BCOUNT2" = "$BX $BY $BW $BH $BCOUNT" ] ||
  e2e_fail "frame not redrawn by the timer: ${BW2}x${BH2}+${BX2}+${BY2} ($BCOUNT2 blue pixels)"

# A click into the frame is no button: the dialog stays.
read -r DX DY < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
xdotool mousemove $((DX + BX + BW / 2)) $((DY + BY + BH / 2)) click 1
sleep 0.5
kill -0 "$PID" 2>/dev/null || e2e_fail "a click into the frame ended the program"

# "Отмена" ends the program.
xdotool mousemove $((DX + $(px $((CANCEL_X + BUTTON_W / 2))))) \
  $((DY + $(py $((BUTTON_Y + BUTTON_H / 2))))) click 1
expect_exit "Отмена"

# The log: the device, the resources and the scene started; the engine made no window
# of its own and logged no end of one.
log="$WORK/run1/kivrel.log"
[ -f "$log" ] || e2e_fail "no kivrel.log in the working folder"
sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' -e 's/^[^\t]*\t//' "$log" >"$WORK/log1.txt"
cat >"$WORK/expected_log.txt" <<'EOF'
Инициализация графики...
Инициализация графики выполнена.
Инициализация менеджера ресурсов...
Инициализация менеджера ресурсов выполнена.
Инициализация менеджера сцены...
Инициализация менеджера сцены выполнена.
EOF
diff -u "$WORK/expected_log.txt" "$WORK/log1.txt" || e2e_fail "unexpected kivrel.log"
grep -q '^[0-9]\{1,2\}/[0-9]\{1,2\} [0-9]\{1,2\}:[0-9]\{1,2\}:[0-9]\{1,2\}	' "$log" ||
  e2e_fail "log lines carry no time stamp"

# ---- run 2: "ОК" ends the program ----------------------------------------------------
start_dialog run2
sleep 0.5
read -r DX DY < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
xdotool mousemove $((DX + $(px $((OK_X + BUTTON_W / 2))))) \
  $((DY + $(py $((BUTTON_Y + BUTTON_H / 2))))) click 1
expect_exit "ОК"

# ---- run 3: Return presses the default button ---------------------------------------
start_dialog run3
sleep 0.5
xdotool windowfocus --sync "$WID"
xdotool key Return
expect_exit "Return"

# ---- run 4: the host keeps its signals: SIGTERM ends it -----------------------------
start_dialog run4
kill -TERM "$PID"
for i in $(seq 1 100); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$PID" 2>/dev/null; then
  kill -KILL "$PID"  # the clean-up would wait for it forever
  e2e_fail "SIGTERM did not end dialoghost"
fi

echo "dialoghost: all checks passed"
