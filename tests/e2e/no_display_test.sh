#!/usr/bin/env bash
# A game started where no display can be reached ends at once and says why, on
# standard error and in its log, unless its environment asked for SDL's headless
# driver; then it runs. Sound is left to SDL's own choice of driver, so a machine
# without a sound card shows that ALSA's complaints stay off standard error too.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
unset DISPLAY WAYLAND_DISPLAY SDL_AUDIODRIVER
# No compositor's socket can be found here, and libwayland has nothing to complain of.
export XDG_RUNTIME_DIR="$WORK"

BLANK="$BUILD/samples/blank/blank"
[ -x "$BLANK" ] || e2e_fail "no blank at $BLANK"
REASON="Window system: no display (DISPLAY and WAYLAND_DISPLAY are unset); set SDL_VIDEODRIVER=offscreen to run headless"

mkdir "$WORK/refused" "$WORK/headless"
cd "$WORK/refused" || e2e_fail "no work folder"
"$BLANK" >out.txt 2>err.txt &
pid=$!
E2E_PIDS="$E2E_PIDS $pid"
e2e_wait_exit "$pid" 20 "blank without a display"
printf '%s\n' "$REASON" >err.want
cmp -s err.want err.txt || e2e_fail "standard error: $(cat err.txt)"
messages=$(e2e_log_messages kivrel.log)
expected="Инициализация окна приложения
$REASON
Не удалось создать окно приложения."
case "$messages" in
  "$expected"*) ;;
  *) e2e_fail "log: $messages" ;;
esac

cd "$WORK/headless" || e2e_fail "no work folder"
SDL_VIDEODRIVER=offscreen "$BLANK" >out.txt 2>err.txt &
pid=$!
E2E_PIDS="$E2E_PIDS $pid"
for _ in $(seq 1 200); do
  grep -q "Инициализация системы ввода выполнена." kivrel.log 2>/dev/null && break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || e2e_fail "blank on the offscreen driver ended: $(cat err.txt)"
grep -q "Инициализация окна приложения выполнена" kivrel.log || e2e_fail "no window: $(cat kivrel.log)"
[ ! -s err.txt ] || e2e_fail "headless blank wrote to standard error: $(cat err.txt)"
echo "no display: ok"
