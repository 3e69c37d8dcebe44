#!/usr/bin/env bash
# The engine follows a host's window as the host moves and resizes it, and leaves the
# window where the host put it: no jump back to where it was when the engine took it,
# no raise above other windows, no size limits for the window manager; the frame is
# drawn over the new size.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb
TOOLS="$BUILD/tests/e2e/tools"
e2e_round_trip_host

# The host opened its window at (100, 50), 320x240; no window manager runs. The
# window changes only once the engine has it: after the host's first frame.
for i in $(seq 1 50); do
  [ -s "$WORK/host/out.txt" ] && break
  sleep 0.1
done
[ -s "$WORK/host/out.txt" ] || e2e_fail "the host never finished a frame"
# Another program's window, opened later, lies above the host's top-left corner.
mkdir "$WORK/probe"
(cd "$WORK/probe" && exec "$TOOLS/kv_pointer_probe" >out.txt 2>err.txt) &
E2E_PIDS="$E2E_PIDS $!"
probe=$(e2e_window 'kv pointer probe')
xdotool windowmove --sync "$probe" 0 0 || e2e_fail "cannot move the other window"
# stacking: the two windows as the root's children list them, in its order.
stacking() {
  xwininfo -root -children | awk -v a="$(printf '0x%x' "$host")" -v b="$(printf '0x%x' "$probe")" \
    '$1 == a {print "host"} $1 == b {print "probe"}' | tr '\n' ' '
}
stacking_before=$(stacking)
hints_before=$(xprop -id "$host" WM_NORMAL_HINTS)
xdotool windowmove --sync "$host" 200 150 || e2e_fail "cannot move the host"
xdotool windowsize --sync "$host" 400 300 || e2e_fail "cannot resize the host"

# The host calls Resizing and Work: the engine's blue fills the window (white where
# nothing is drawn), with the host's white block in the new bottom-right corner.
shot="$WORK/host.png"
for i in $(seq 1 50); do
  import -window "$host" "$shot" || e2e_fail "no screenshot of the host"
  [ "$(e2e_pixel "$shot" 399 299)$(e2e_pixel "$shot" 388 290)" = 0000ffffffff ] && break
  sleep 0.1
done
while read -r x y colour; do
  got=$(e2e_pixel "$shot" "$x" "$y")
  [ "$got" = "$colour" ] || e2e_fail "resized frame at ($x, $y): $got, expected $colour"
done <<'EOF_PIXELS'
388 290 ffffff
399 299 0000ff
399 0 0000ff
0 299 0000ff
200 150 0000ff
EOF_PIXELS
# Frames after the resize leave the window as the host has it.
sleep 0.3
geometry=$(xwininfo -id "$host" |
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
       /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
[ "$geometry" = "200 150 400 300" ] || e2e_fail "the host's window is at x y w h = $geometry"
[ "$(stacking)" = "$stacking_before" ] ||
  e2e_fail "the host's window moved in the stacking order: $stacking_before-> $(stacking)"
hints_after=$(xprop -id "$host" WM_NORMAL_HINTS)
[ "$hints_after" = "$hints_before" ] || e2e_fail "the host's size hints changed:
before: $hints_before
after: $hints_after"
! grep -q 'Window system' "$WORK/host/kivrel.log" || e2e_fail "window-system problems logged"
echo "host_window_kept: ok"
