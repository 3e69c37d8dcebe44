#!/usr/bin/env bash
# The cursor and the keys as the engine sees them under a real X server, with real X
# input: over the engine's own window the cursor follows the pointer with no button
# pressed; in a host's window, whose events the engine never takes (kv_test_host runs
# its own loop and calls Work), keys, the cursor and a resize of the frame are seen.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$WORK"  # made private by mktemp, as Qt wants it
TOOLS="$BUILD/tests/e2e/tools"
[ -x "$TOOLS/kv_test_host" ] || e2e_fail "kv_test_host was not built (Qt 6 Widgets missing?)"

# expect_last FILE TEXT WHAT: waits up to 5 s for TEXT as the last line of FILE.
expect_last() {
  local i
  for i in $(seq 1 50); do
    [ "$(tail -n 1 "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  e2e_fail "$3: expected '$2', the last line is '$(tail -n 1 "$1")'"
}

# origin ID: the window's top-left corner on the screen, "X Y".
origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# ---- the engine's own window: the pointer moved, never clicked -----------------------
mkdir "$WORK/probe"
(cd "$WORK/probe" && exec "$TOOLS/kv_pointer_probe" >out.txt 2>err.txt) &
E2E_PIDS="$E2E_PIDS $!"
probe=$(e2e_window 'kv pointer probe')
read -r PX PY < <(origin "$probe")
# client point, then what the probe prints (its viewport is at 1000, 2000)
while read -r x y; do
  xdotool mousemove $((PX + x)) $((PY + y))
  expect_last "$WORK/probe/out.txt" "cursor $x $y world $((1000 + x)) $((2000 + y))" \
    "pointer at ($x, $y) of the engine's window"
done <<'EOF_POINTS'
50 60
120 30
299 199
-10 -20
320 210
7 8
EOF_POINTS

# ---- a host's window: keys, cursor, resize --------------------------------------------
mkdir "$WORK/host"
(cd "$WORK/host" && exec "$TOOLS/kv_test_host" >out.txt 2>err.txt) &
E2E_PIDS="$E2E_PIDS $!"
host=$(e2e_window kvhost)
frame=$(xwininfo -children -id "$host" | awk '/^ +0x[0-9a-f]+ / {print $1; exit}')
[ -n "$frame" ] || e2e_fail "the host has no native frame window"
out="$WORK/host/out.txt"
# Away from the screen's corner, so a frame position taken relative to its parent shows.
xdotool windowmove --sync "$host" 100 50 || e2e_fail "cannot move the host"
xdotool windowfocus --sync "$host" || e2e_fail "cannot focus the host"

read -r FX FY < <(origin "$frame")
xdotool mousemove $((FX + 37)) $((FY + 23))
expect_last "$out" "keys A=0 LEFT=0 mouse 37 23" "pointer over the host's frame"
xdotool mousemove $((FX - 10)) $((FY - 5))
expect_last "$out" "keys A=0 LEFT=0 mouse -10 -5" "pointer in the host's margin"

xdotool keydown a
expect_last "$out" "keys A=1 LEFT=0 mouse -10 -5" "A held in the host"
xdotool keydown Left
expect_last "$out" "keys A=1 LEFT=1 mouse -10 -5" "A and Left held in the host"
xdotool keyup a Left
expect_last "$out" "keys A=0 LEFT=0 mouse -10 -5" "keys released in the host"

# Keys typed into another program's window are not the host's.
xdotool windowfocus --sync "$probe" || e2e_fail "cannot focus the engine's window"
lines=$(grep -c '' "$out")
xdotool keydown a
sleep 0.5
xdotool keyup a
! tail -n +"$((lines + 1))" "$out" | grep 'A=1' ||
  e2e_fail "A held in another window read as held in the host"

# The host grows its window; its frame grows by as much and the engine draws all of it:
# blue, with the host's white block in the new bottom-right corner.
xdotool windowsize --sync "$host" 500 400 || e2e_fail "cannot resize the host"
read -r FW FH < <(xwininfo -id "$frame" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
[ "$FW $FH" = "460 360" ] || e2e_fail "the host's frame is ${FW}x$FH after the resize"
read -r FX FY < <(origin "$frame")
read -r HX HY < <(origin "$host")
ox=$((FX - HX)) oy=$((FY - HY))
shot="$WORK/resized.png"
for i in $(seq 1 30); do
  import -window "$host" "$shot" || e2e_fail "no screenshot of the host"
  [ "$(e2e_pixel "$shot" $((ox + FW - 12)) $((oy + FH - 10)))" = ffffff ] && break
  sleep 0.2
done
while read -r x y colour; do
  got=$(e2e_pixel "$shot" $((ox + x)) $((oy + y)))
  [ "$got" = "$colour" ] || e2e_fail "resized frame at ($x, $y): $got, expected $colour"
done <<EOF_PIXELS
$((FW - 12)) $((FH - 10)) ffffff
$((FW - 1)) $((FH - 1)) 0000ff
$((FW - 1)) 0 0000ff
0 $((FH - 1)) 0000ff
$((FW / 2)) $((FH / 2)) 0000ff
EOF_PIXELS

# Under X11 everything could be asked of the window system: no problem was logged.
for log in "$WORK/probe/kivrel.log" "$WORK/host/kivrel.log"; do
  [ -f "$log" ] || e2e_fail "no $log"
  ! e2e_log_messages "$log" | grep 'Window system' || e2e_fail "window-system problems logged"
done
echo "input_host: ok"
