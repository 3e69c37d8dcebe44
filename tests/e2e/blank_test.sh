#!/usr/bin/env bash
# The smallest program under a real X server: its window appears with its title and
# the clear colour, closing it ends the process, and the log tells the story in order.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_xvfb

cd "$WORK"
"$BUILD/samples/blank/blank" &
pid=$!
E2E_PIDS="$E2E_PIDS $pid"

id=$(e2e_window kivrel)
sleep 1
import -window "$id" shot.png || e2e_fail "no screenshot"
[ "$(e2e_pixel shot.png 400 300)" = "0000ff" ] || e2e_fail "window is not blue: $(e2e_pixel shot.png 400 300)"
geometry=$(xdotool getwindowgeometry "$id" | grep Geometry | awk '{print $2}')
[ "$geometry" = "800x600" ] || e2e_fail "window is $geometry, not 800x600"

e2e_close "$id"
e2e_wait_exit "$pid" 5 "blank after its window was closed"

messages=$(e2e_log_messages kivrel.log)
expected="Инициализация окна приложения
Инициализация окна приложения выполнена
Инициализация графики...
Инициализация графики выполнена."
case "$messages" in
  "$expected"*) ;;
  *) e2e_fail "start-up lines out of order: $messages" ;;
esac
[ "$(printf '%s\n' "$messages" | tail -1)" = "Работа приложения успешно завершена." ] ||
  e2e_fail "last line is not the farewell: $messages"
[ "$(printf '%s\n' "$messages" | grep -c 'Работа приложения успешно завершена.')" = 1 ] ||
  e2e_fail "farewell logged more than once"
echo "blank: ok"
