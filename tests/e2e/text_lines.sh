# shellcheck shell=bash
# Shared by textdemo_test.sh and fontgendemo_test.sh (sourced after lib.sh and
# e2e_init): both programs print the same ten lines on blue; only the font differs.
#   text_demo_check PROGRAM TITLE FONT_LOG_LINE   runs PROGRAM in the current folder

# text_box_count SHOT X Y W H RRGGBB: prints "strong foreign" for that box. Every
# pixel should be the blue background blended with the line's colour; "strong" counts
# those at least 80 % of the way to the colour, "foreign" those off that blend.
text_box_count() {
  local c=$6
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk -v dr=$((16#${c:0:2})) -v dg=$((16#${c:2:2})) -v db=$((16#${c:4:2} - 255)) '
    BEGIN { dd = dr * dr + dg * dg + db * db; tol = 16; strong = 0; foreign = 0 }
    {
      pr = $1; pg = $2; pb = $3 - 255
      t = dd ? (pr * dr + pg * dg + pb * db) / dd : 0
      if (t < 0) t = 0
      if (t > 1) t = 1
      er = pr - t * dr; eg = pg - t * dg; eb = pb - t * db
      if (er * er + eg * eg + eb * eb > tol * tol) foreign++
      else if (dd && t >= 0.8) strong++
    }
    END { printf "%d %d\n", strong, foreign }'
}

text_demo_check() {
  local program=$1 title=$2 font_line=$3
  local pid id
  "$BUILD/samples/$program/$program" &
  # Found by process: the Cyrillic title is only in _NET_WM_NAME.
  e2e_started_window "$program"
  local shown
  shown=$(e2e_window_title "$id")
  [ "$shown" = "$title" ] || e2e_fail "the window is titled '$shown'"

  # Boxes of the ten lines (x, y, width, height: the cell height times the scale, the
  # width what the shortest font needs) and their colours. The blue line is invisible
  # on the blue background: its box may hold nothing but background.
  local lines=(
    "10 50 780 32 FFFFFF"
    "10 100 700 96 FFFFFF"
    "10 200 100 16 FFFFFF"
    "10 250 280 32 FF0000"
    "10 300 280 32 0000FF"
    "10 350 280 32 00FF00"
    "10 400 280 32 FF00FF"
    "10 450 280 32 00FFFF"
    "10 500 280 32 0064FF"
    "10 550 280 32 FFFF00"
  )
  local shot="$WORK/shot.png" line strong foreign ok=0 report
  for _ in $(seq 1 30); do
    timeout 10 import -window "$id" "$shot" 2>/dev/null
    ok=1
    report=""
    for line in "${lines[@]}"; do
      # shellcheck disable=SC2086
      read -r strong foreign <<<"$(text_box_count "$shot" $line)"
      local need=150
      [ "${line##* }" = 0000FF ] && need=0
      if [ "$strong" -lt "$need" ] || [ "$foreign" -gt 0 ]; then
        ok=0
        report="$report
  box $line: $strong pixels in the colour (need $need), $foreign in other colours"
      fi
    done
    [ "$ok" = 1 ] && break
    sleep 0.2
  done
  [ "$ok" = 1 ] || e2e_fail "$program's text is not where it belongs:$report"
  # Right of the coloured lines and in the gaps between the lines: background only.
  local empty=("400 240 390 360" "10 84 780 14" "10 220 780 28")
  local y
  for y in 282 332 382 432 482 532; do empty+=("10 $y 390 18"); done
  for line in "${empty[@]}"; do
    line="$line 0000FF"
    # shellcheck disable=SC2086
    read -r strong foreign <<<"$(text_box_count "$shot" $line)"
    [ "$foreign" = 0 ] || e2e_fail "$program draws $foreign pixels in the empty box $line"
  done

  e2e_close "$id"
  e2e_wait_exit "$pid" 10 "$program after its window was closed"
  local messages
  messages=$(e2e_log_messages kivrel.log)
  printf '%s\n' "$messages" | grep -qxF "$font_line" ||
    e2e_fail "no '$font_line' in the log:
$messages"
  printf '%s\n' "$messages" | grep -qxF "Работа приложения успешно завершена." ||
    e2e_fail "$program did not log a clean end:
$messages"
}
