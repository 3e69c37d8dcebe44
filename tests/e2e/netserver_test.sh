#!/usr/bin/env bash
# netserver end to end: real clients (socat) connect on loopback and chat through it;
# the console lines and every relayed byte are checked.
source "$2/tests/e2e/lib.sh"
e2e_init "$@"
# With no display the engine's message boxes print "Caption: text" to standard error.
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=dummy

NETSERVER="$BUILD/samples/netserver/netserver"
[ -x "$NETSERVER" ] || e2e_fail "no netserver at $NETSERVER"
command -v socat >/dev/null || e2e_fail "socat is missing (scripts/setup.sh installs it)"
cd "$WORK" || e2e_fail "no work folder"

CONNECTED="Клиент подключился. ИД: "
DISCONNECTED="Клиент отключился. ИД: "

# wait_for SECONDS COMMAND...: retries the command every 50 ms (three times as long
# under Wine, which starts programs slowly).
wait_for() {
  local tries=$(($1 * 20 * E2E_SLOW)) i
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
has_line() { e2e_text "$1" | grep -qxF -- "$2"; }
line_count() { e2e_text "$1" | grep -cF -- "$2" || true; }

# ---- a server on a free port (a busy one answers "Cant bind") ----------------------
PORT=""
for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + RANDOM % 40000))
  "$NETSERVER" "$port" >server.out 2>server.err &
  SERVER_PID=$!
  E2E_PIDS="$E2E_PIDS $SERVER_PID"
  wait_for 5 eval 'has_line server.out "Start server" || grep -q "Cant bind" server.err' ||
    e2e_fail "netserver said neither 'Start server' nor 'Cant bind'"
  if grep -q "Cant bind" server.err; then
    kill "$SERVER_PID"
    wait "$SERVER_PID" 2>/dev/null
    continue
  fi
  PORT=$port
  break
done
[ -n "$PORT" ] || e2e_fail "no free port found"

# ---- clients: socat reading what to send from a FIFO the script keeps open ----------
declare -A FD PID NUM
start_client() {
  local name=$1 fd before
  before=$(line_count server.out "$CONNECTED")
  mkfifo "$name.in"
  exec {fd}<>"$name.in"
  FD[$name]=$fd
  if [ -n "$E2E_WINE" ] && [ "$name" = B ]; then
    # Under Wine, B is a Windows client: the server serves both kinds at once.
    "$BUILD/tests/e2e/tools/kv_tcp_client" "$PORT" <"$name.in" >"$name.got" 2>"$name.err" &
  else
    socat - "TCP:127.0.0.1:$PORT" <"$name.in" >"$name.got" 2>"$name.err" &
  fi
  PID[$name]=$!
  E2E_PIDS="$E2E_PIDS $!"
  wait_for 5 eval '[ "$(line_count server.out "$CONNECTED")" -gt "$before" ]' ||
    e2e_fail "no connection line for client $name"
  NUM[$name]=$(e2e_text server.out | grep -F -- "$CONNECTED" | tail -1 | sed "s/^$CONNECTED//")
  [[ "${NUM[$name]}" =~ ^[0-9]+$ ]] || e2e_fail "connection line without a socket number: ${NUM[$name]}"
}
stop_client() {
  local name=$1
  kill "${PID[$name]}"
  wait "${PID[$name]}" 2>/dev/null
  eval "exec ${FD[$name]}>&-"
  wait_for 5 has_line server.out "$DISCONNECTED${NUM[$name]}" ||
    e2e_fail "no disconnection line for client $name (${NUM[$name]})"
}
# say NAME BYTES: the client sends the bytes (printf format: \0 ends a text).
say() { printf "$2" >&"${FD[$1]}"; }
# expect_got NAME TEXT...: the client received exactly these texts, each with its zero.
expect_got() {
  local name=$1 text
  shift
  : >"$name.want"
  for text in "$@"; do printf '%s\0' "$text" >>"$name.want"; done
  wait_for 5 cmp -s "$name.want" "$name.got" ||
    e2e_fail "client $name received $(od -c "$name.got" | head -5), expected $(od -c "$name.want" | head -5)"
}

start_client A
start_client B
start_client C
[ "${NUM[A]}" != "${NUM[B]}" ] && [ "${NUM[B]}" != "${NUM[C]}" ] && [ "${NUM[A]}" != "${NUM[C]}" ] ||
  e2e_fail "clients share a socket number: ${NUM[*]}"

# A text from one peer reaches the two others and never its sender.
say A 'hello from A\0'
expect_got B "hello from A"
expect_got C "hello from A"
say B 'Привет от B\0'
expect_got A "Привет от B"
expect_got C "hello from A" "Привет от B"
# Texts that arrive together go out one by one; a text that arrives in two pieces goes
# out whole.
say A 'one\0two\0'
sleep 0.2
say A 'spl'
sleep 0.3
say A 'it\0'
expect_got B "hello from A" "one" "two" "split"
expect_got C "hello from A" "Привет от B" "one" "two" "split"

# C leaves with a text it did not finish: it still goes out. Then the relay goes on
# to B alone.
say C 'bye'
sleep 0.3
stop_client C
expect_got A "Привет от B" "bye"
say A 'after C left\0'
expect_got B "hello from A" "one" "two" "split" "bye" "after C left"

# B leaves: A is alone and its text goes nowhere; a newcomer gets only what follows.
stop_client B
say A 'into the void\0'
sleep 0.3
kill -0 "$SERVER_PID" 2>/dev/null || e2e_fail "netserver ended"
start_client D
say A 'hello D\0'
expect_got D "hello D"
sleep 0.3
expect_got A "Привет от B" "bye"
expect_got D "hello D"

printf '%s\n' "Start server" "$CONNECTED${NUM[A]}" "$CONNECTED${NUM[B]}" "$CONNECTED${NUM[C]}" \
  "$DISCONNECTED${NUM[C]}" "$DISCONNECTED${NUM[B]}" "$CONNECTED${NUM[D]}" >server.want
e2e_text server.out | cmp -s server.want - || e2e_fail "console: $(cat server.out)"
[ ! -s server.err ] || e2e_fail "netserver wrote errors: $(cat server.err)"

# ---- a second netserver on the busy port keeps running without a server ------------
# It names the port and the reason, and never claims to have started.
"$NETSERVER" "$PORT" >busy.out 2>busy.err &
BUSY_PID=$!
E2E_PIDS="$E2E_PIDS $BUSY_PID"
wait_for 5 has_line busy.err "Error: Invalid accept" || e2e_fail "busy port: $(cat busy.err)"
printf '%s\n' "Network: cannot listen on 127.0.0.1:$PORT: Address already in use" \
  "Error: Cant bind" "Error: Invalid accept" >busy.want
e2e_text busy.err | cmp -s busy.want - || e2e_fail "busy port messages: $(cat busy.err)"
[ ! -s busy.out ] || e2e_fail "busy port: console says $(cat busy.out)"
sleep 0.3
kill -0 "$BUSY_PID" 2>/dev/null || e2e_fail "netserver on a busy port ended"
kill -0 "$SERVER_PID" 2>/dev/null || e2e_fail "the first netserver ended"

# ---- arguments --------------------------------------------------------------------
for args in "abc" "0" "70000" "81 82"; do
  # shellcheck disable=SC2086
  "$NETSERVER" $args >/dev/null 2>usage.err
  status=$?
  [ "$status" = 2 ] || e2e_fail "netserver $args: exit status $status, expected 2"
  grep -q "usage: netserver \[port\]" usage.err || e2e_fail "netserver $args: no usage line"
done

echo "netserver end-to-end: OK (port $PORT, sockets ${NUM[A]} ${NUM[B]} ${NUM[C]} ${NUM[D]})"
