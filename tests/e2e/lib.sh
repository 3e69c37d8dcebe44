# Helpers for end-to-end tests: source it, then call e2e_init "$@" first.
#   e2e_init BUILD_DIR SOURCE_DIR  sets BUILD, SRC, WORK (a fresh folder, removed at exit)
#   e2e_xvfb                       starts Xvfb on a free display (800x600x24), exports DISPLAY
#   e2e_window TITLE               waits for a window with that title, prints its id
#   e2e_close ID                   asks the window to close (WM_DELETE_WINDOW)
#   e2e_pixel FILE X Y             prints the pixel as RRGGBB
#   e2e_fail MESSAGE               prints the message and exits 1
#   e2e_wait_exit PID SECONDS WHAT waits for the program to end with status 0
#   e2e_log_messages FILE          the messages of a kivrel.log, one a line
set -u

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

e2e_cleanup() {
  local pid
  for pid in ${E2E_PIDS:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
}

e2e_init() {
  BUILD=$(cd "$1" && pwd)
  SRC=$(cd "$2" && pwd)
  WORK=$(mktemp -d /tmp/kivrel-e2e.XXXXXX)
  E2E_PIDS=""
  trap e2e_cleanup EXIT
  unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
  export SDL_AUDIODRIVER=dummy
  # Titles and logs are UTF-8: in the C locale xprop prints their bytes as escapes.
  export LC_ALL=C.UTF-8
}

e2e_xvfb() {
  # Xvfb picks a free display itself and reports it, so parallel tests never race
  # for one number.
  local fifo="$WORK/.xvfb-display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS="$E2E_PIDS $!"
  local n
  read -r -t 20 n <"$fifo" || e2e_fail "could not start Xvfb"
  rm -f "$fifo"
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  e2e_fail "Xvfb on $DISPLAY does not answer"
}

e2e_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$id" ] || e2e_fail "no window titled '$1'"
  echo "$id"
}

# The visible window of process $1, empty when none shows within 20 s.
e2e_window_of_pid() {
  local id="" _
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# Takes the program just started in the background ($!) into the test: ended at
# cleanup, its window found by process. Sets pid and id; fails naming WHAT when no
# window shows.   e2e_started_window WHAT
e2e_started_window() {
  pid=$!
  E2E_PIDS="$E2E_PIDS $pid"
  id=$(e2e_window_of_pid "$pid")
  [ -n "$id" ] || e2e_fail "$1 shows no window"
}

# Starts the test host that draws the engine's frames into a plain X window of its
# own (tests/e2e/tools/kv_round_trip_host) in $WORK/host, its output in out.txt there.
# Sets host to its window.
e2e_round_trip_host() {
  local tools="$BUILD/tests/e2e/tools"
  [ -x "$tools/kv_round_trip_host" ] || e2e_fail "kv_round_trip_host was not built"
  mkdir "$WORK/host"
  (cd "$WORK/host" && exec "$tools/kv_round_trip_host" >out.txt 2>err.txt) &
  E2E_PIDS="$E2E_PIDS $!"
  host=$(e2e_window 'kv round trips')
}

# A window's title in UTF-8. SDL writes WM_NAME in the C locale's bytes, so a Cyrillic
# title is only right in _NET_WM_NAME (and xdotool cannot match it by name).
e2e_window_title() {
  xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

e2e_close() { "$BUILD/tests/e2e/tools/kv_wm_close" "$1"; }

e2e_pixel() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6 | tr "A-F" "a-f"
}

# e2e_wait_exit PID SECONDS WHAT: waits for the process to end, at most SECONDS, and
# checks that it ended with status 0.
e2e_wait_exit() {
  local pid=$1 i status
  for i in $(seq 1 $(($2 * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && e2e_fail "$3 did not end within $2 s"
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || e2e_fail "$3 exited with status $status"
}

# e2e_log_messages FILE: the messages of a kivrel.log, one a line, without the
# byte-order mark, the time stamps and the carriage returns.
e2e_log_messages() { sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r' | cut -f2-; }
