# Helpers for end-to-end tests: source it, then call e2e_init "$@" first.
#   e2e_init BUILD_DIR SOURCE_DIR  sets BUILD, SRC, WORK (a fresh folder, removed at exit)
#   e2e_xvfb                       starts Xvfb on a free display (800x600x24), exports DISPLAY
#   e2e_window TITLE               waits for a window with that title, prints its id
#   e2e_close ID                   asks the window to close (WM_DELETE_WINDOW)
#   e2e_pixel FILE X Y             prints the pixel as RRGGBB
#   e2e_fail MESSAGE               prints the message and exits 1
#   e2e_wait_exit PID SECONDS WHAT waits for the program to end with status 0
#   e2e_log_messages FILE          the messages of a kivrel.log, one a line
#
# With KIVREL_E2E_WINE=1, BUILD_DIR is a Windows (MinGW) build and the same tests run its
# programs under Wine: e2e_init puts in BUILD a folder of stand-ins, samples/NAME/NAME,
# each starting NAME.exe through cmake/toolchains/wine-run.sh with exec (so its process
# id is the program's, which Wine writes into _NET_WM_PID), and the Linux X tools the
# tests need, built from their sources. BUILD_WIN is the Windows build itself.
# KIVREL_E2E_WINEPREFIX names a Wine prefix made beforehand (a new one takes about
# 20 s); without it each test makes its own in WORK. Wine's processes end at cleanup.
set -u

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

e2e_cleanup() {
  local pid
  if [ -n "${E2E_WINE:-}" ]; then
    timeout 20 wineserver -k 2>/dev/null
    timeout 20 wineserver -w 2>/dev/null
  fi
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
  E2E_WINE="" E2E_SLOW=1
  [ "${KIVREL_E2E_WINE:-}" = 1 ] && e2e_wine_init
  return 0
}

# e2e_wine_tcp_client EXE: builds a Windows TCP client for the chat relay's test. Like
# `socat - TCP:127.0.0.1:PORT`, it sends what comes on standard input and writes what
# the server sends, byte for byte: kv_tcp_client PORT.
e2e_wine_tcp_client() {
  cat >"$WORK/kv_tcp_client.c" <<'CLIENT'
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

static SOCKET peer;

/* Standard input is a pipe: a thread of its own, as select() takes only sockets. */
static DWORD WINAPI Send(LPVOID unused) {
  char buffer[4096];
  DWORD got;
  (void)unused;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, NULL) && got > 0)
    for (DWORD sent = 0; sent < got;) {
      int n = send(peer, buffer + sent, (int)(got - sent), 0);
      if (n <= 0) return 1;
      sent += (DWORD)n;
    }
  shutdown(peer, SD_SEND);
  return 0;
}

int main(int argc, char** argv) {
  WSADATA wsa;
  struct sockaddr_in to = {0};
  char buffer[4096];
  DWORD written;
  int n;
  if (argc != 2 || WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 2;
  to.sin_family = AF_INET;
  to.sin_port = htons((u_short)atoi(argv[1]));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  peer = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (peer == INVALID_SOCKET || connect(peer, (struct sockaddr*)&to, sizeof to) != 0) {
    fprintf(stderr, "kv_tcp_client: cannot connect: %d\n", WSAGetLastError());
    return 1;
  }
  if (!CreateThread(NULL, 0, Send, NULL, 0, NULL)) return 1;
  while ((n = recv(peer, buffer, sizeof buffer, 0)) > 0)
    if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buffer, (DWORD)n, &written, NULL)) return 1;
  return 0;
}
CLIENT
  x86_64-w64-mingw32-gcc -O -o "$1" "$WORK/kv_tcp_client.c" -lws2_32 ||
    e2e_fail "cannot build the Windows TCP client"
}

# Wine mode: see the top of this file.
e2e_wine_init() {
  BUILD_WIN=$BUILD
  [ -f "$BUILD_WIN/engine/kivrel.dll" ] || e2e_fail "$BUILD_WIN is not a Windows build (no engine/kivrel.dll)"
  local deps
  deps=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=\([^;]*\).*/\1/p' "$BUILD_WIN/CMakeCache.txt")
  [ -d "$deps/bin" ] || e2e_fail "no Windows dependencies at '$deps' (CMAKE_PREFIX_PATH of $BUILD_WIN)"
  BUILD="$WORK/.wine-build"
  local exe name
  for exe in "$BUILD_WIN"/samples/*/*.exe; do
    name=$(basename "$exe" .exe)
    mkdir -p "$BUILD/samples/$name"
    printf '#!/bin/sh\nexec "%s" "%s" "%s" "$@"\n' "$SRC/cmake/toolchains/wine-run.sh" "$deps" "$exe" \
      >"$BUILD/samples/$name/$name"
    chmod +x "$BUILD/samples/$name/$name"
  done
  local tools="$BUILD/tests/e2e/tools"
  mkdir -p "$tools"
  cc -O -o "$tools/kv_wm_close" "$SRC/tests/e2e/tools/wm_close.c" -lX11 ||
    e2e_fail "cannot build kv_wm_close"
  e2e_wine_tcp_client "$tools/kv_tcp_client.exe"
  printf '#!/bin/sh\nexec "%s" "%s" "%s" "$@"\n' "$SRC/cmake/toolchains/wine-run.sh" "$deps" \
    "$tools/kv_tcp_client.exe" >"$tools/kv_tcp_client"
  chmod +x "$tools/kv_tcp_client"
  # The library beside the programs' own dependencies.
  export WINEPATH="Z:$BUILD_WIN/engine"
  export WINEDEBUG=-all
  if [ -n "${KIVREL_E2E_WINEPREFIX:-}" ]; then
    export WINEPREFIX=$KIVREL_E2E_WINEPREFIX
  else
    export WINEPREFIX="$WORK/.wine-prefix"
    DISPLAY="" timeout 120 wineboot --init >/dev/null 2>&1 || e2e_fail "cannot make a Wine prefix"
    timeout 60 wineserver -w
  fi
  # Only now: cleanup ends the wineserver of this prefix, never one of the default prefix.
  E2E_WINE=1
  # Wine starts and ends programs several times slower than Linux.
  E2E_SLOW=3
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
  id=$(timeout $((20 * E2E_SLOW)) xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$id" ] || e2e_fail "no window titled '$1'"
  echo "$id"
}

# The visible window of process $1, empty when none shows within 20 s (60 s under Wine).
e2e_window_of_pid() {
  local id="" _
  for _ in $(seq 1 $((200 * E2E_SLOW))); do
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
# checks that it ended with status 0. Under Wine it waits three times as long.
e2e_wait_exit() {
  local pid=$1 i status
  for i in $(seq 1 $(($2 * 10 * E2E_SLOW))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && e2e_fail "$3 did not end within $(($2 * E2E_SLOW)) s"
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || e2e_fail "$3 exited with status $status"
}

# e2e_text FILE: a program's text output; under Wine without the carriage returns
# Windows's text mode writes before each line feed. Nothing for a missing file.
e2e_text() { if [ -n "$E2E_WINE" ]; then tr -d '\r' <"$1"; else cat "$1"; fi 2>/dev/null; }

# e2e_log_messages FILE: the messages of a kivrel.log, one a line, without the
# byte-order mark, the time stamps and the carriage returns.
e2e_log_messages() { sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r' | cut -f2-; }
