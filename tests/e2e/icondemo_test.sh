#!/usr/bin/env bash
# icondemo on a virtual display: the window titled "ICO" carries the program's embedded
# icon, pixel for pixel, and closing it ends the program cleanly.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb

icon="$SRC/samples/icondemo/icondemo.ico"
[ -f "$icon" ] || e2e_fail "samples/icondemo/icondemo.ico is missing"
cd "$WORK" || e2e_fail "no folder $WORK"
"$BUILD/samples/icondemo/icondemo" &
pid=$!
E2E_PIDS="$E2E_PIDS $pid"
id=$(e2e_window ICO)

# _NET_WM_ICON as numbers: width, height, then one ARGB value per pixel, row by row.
read -r -a values < <(xprop -id "$id" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON |
  sed -n 's/^_NET_WM_ICON *//p' | tr -d ',')
[ "${values[0]:-} ${values[1]:-}" = "32 32" ] ||
  e2e_fail "the window has no 32 × 32 icon: ${values[*]:0:2}"
# The same pixels read from the .ico, as ARGB: a transparent corner, the translucent
# rim, the blue badge at the top and bottom, and the white letter.
for xy in "0 0" "2 4" "1 8" "20 4" "16 30" "11 16" "20 10"; do
  read -r x y <<<"$xy"
  want=$(convert "$icon" -crop "1x1+$x+$y" -format \
    "%[fx:int(255*a+0.5)] %[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]" info:)
  value=${values[$((2 + y * 32 + x))]}
  got="$((value >> 24 & 255)) $((value >> 16 & 255)) $((value >> 8 & 255)) $((value & 255))"
  # A transparent pixel's colour is nobody's business.
  if [ "${want%% *}" = 0 ]; then [ "${got%% *}" = 0 ] || e2e_fail "icon pixel ($xy) is $got, not transparent"
  else [ "$got" = "$want" ] || e2e_fail "icon pixel ($xy) is $got, the file has $want"; fi
done

e2e_close "$id"
e2e_wait_exit "$pid" 10 "icondemo after its window was closed"
echo "icondemo: the window carries the embedded icon"
