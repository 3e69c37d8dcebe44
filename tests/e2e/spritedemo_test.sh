#!/usr/bin/env bash
# spritedemo on a virtual display: the star shows at (190, 170) on blue, kivrel.log
# holds the start-up lines in order, and closing the window ends the program cleanly.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb

# The registry finds the picture anywhere below the working folder.
mkdir -p "$WORK/run/pictures"
cp "$SRC/samples/data/star.png" "$WORK/run/pictures/"
cd "$WORK/run"
"$BUILD/samples/spritedemo/spritedemo" &
# Found by process: a Cyrillic title cannot be matched by name.
e2e_started_window spritedemo
title=$(e2e_window_title "$id")
[ "$title" = "Спрайт" ] || e2e_fail "the window is titled '$title'"

pixel() { local p; p=$(e2e_pixel "$WORK/shot.png" "$1" "$2"); echo "${p^^}"; }

# The star is 64 × 64 with its gold centre at (32, 34) and transparent corners.
shown=0
for _ in $(seq 1 50); do
  timeout 10 import -window "$id" "$WORK/shot.png" 2>/dev/null
  if [ "$(pixel 222 204)" = "FFD700" ]; then shown=1; break; fi
  sleep 0.1
done
[ "$shown" = 1 ] || e2e_fail "no star at (190, 170): centre pixel is $(pixel 222 204)"
for xy in "10 10" "489 489" "191 171" "252 171" "189 200" "254 200" "222 168" "222 235"; do
  # shellcheck disable=SC2086
  [ "$(pixel $xy)" = "0000FF" ] || e2e_fail "pixel ($xy) is $(pixel $xy), not the blue background"
done
[ "$(pixel 222 186)" = "FFD700" ] || e2e_fail "upper point of the star missing: $(pixel 222 186)"

e2e_close "$id"
e2e_wait_exit "$pid" 10 "spritedemo after its window was closed"

# Messages without their time stamps (and without the byte-order mark).
messages=$(e2e_log_messages kivrel.log)
expected=(
  "Инициализация окна приложения"
  "Инициализация окна приложения выполнена"
  "Инициализация графики..."
  "Инициализация графики выполнена."
  "Инициализация менеджера ресурсов..."
  "Инициализация менеджера ресурсов выполнена."
  "Инициализация менеджера сцены..."
  "Инициализация менеджера сцены выполнена."
  "Инициализация системы ввода."
  "Инициализация системы ввода выполнена."
  "Работа приложения успешно завершена."
)
# Each expected line must appear after the one before it (other lines may come between).
missing=$(printf '%s\n' "$messages" | awk -v want="$(printf '%s\n' "${expected[@]}")" '
  BEGIN { n = split(want, lines, "\n"); i = 1 }
  i <= n && $0 == lines[i] { i++ }
  END { if (i <= n) print lines[i] }')
[ -z "$missing" ] || e2e_fail "log line missing or out of order: '$missing'
log:
$messages"
if printf '%s\n' "$messages" | grep -q "Файл не найден"; then
  e2e_fail "star.png was not found: $messages"
fi
echo "spritedemo: star shown, log in order"
