#!/usr/bin/env bash
# A host's frame that reads the keys and the cursor three times over asks the X server
# each question (key map, focus, cursor, window size) at most once, and still sees a
# key and the pointer change, also while it stops calling Work; a pointer moved
# between two frames is seen by the second.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb
e2e_round_trip_host
out="$WORK/host/out.txt"

# expect_last TEXT WHAT: waits up to 5 s for a last line ending in TEXT.
expect_last() {
  local i
  for i in $(seq 1 50); do
    case "$(tail -n 1 "$out")" in *"$1") return 0 ;; esac
    sleep 0.1
  done
  e2e_fail "$2: expected a line ending in '$1', the last line is '$(tail -n 1 "$out")'"
}

# The host's window is at (100, 50) and stays there: no window manager runs.
xdotool windowfocus --sync "$host" || e2e_fail "cannot focus the host"
xdotool mousemove 130 70
expect_last "A=0 mouse 30 20" "pointer over the host"
xdotool keydown a
expect_last "A=1 mouse 30 20" "A held"
xdotool mousemove 90 45 keyup a
expect_last "A=0 mouse -10 -5" "A released, pointer left of the host"
xdotool windowsize --sync "$host" 400 300 || e2e_fail "cannot resize the host"
touch "$WORK/host/no-work"
sleep 0.3
xdotool keydown a mousemove 140 80
expect_last "A=1 mouse 40 30" "A held while the host calls no Work"
xdotool keyup a
expect_last "A=0 mouse 40 30" "A released while the host calls no Work"
# The host moves the pointer before each frame: every frame sees where it is now.
rm "$WORK/host/no-work"
touch "$WORK/host/warp"
expect_last "A=0 mouse 59 11" "the pointer moved by the host"
! grep '^stale' "$out" || e2e_fail "a frame saw the pointer where the frame before it had"

# No frame asked a question twice; the frames with the host's window in front asked
# the key map, the focus and the cursor, and the resize asked the size.
bad=$(awk '$1 == "keymap" && ($2 > 1 || $4 > 1 || $6 > 1 || $8 > 1)' "$out")
[ -z "$bad" ] || e2e_fail "a frame asked the X server the same question twice:
$bad"
grep -q '^keymap 1 focus 1 pointer 1 ' "$out" || e2e_fail "no frame read the keys and the cursor"
grep -q ' size 1 ' "$out" || e2e_fail "the resize was never asked of the X server"
! grep -q 'Window system' "$WORK/host/kivrel.log" || e2e_fail "window-system problems logged"
echo "host_round_trips: ok"
