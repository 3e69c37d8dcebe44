# shellcheck shell=bash
# Sourced by the benchmark runners: a scratch working folder (the programs write
# kivrel.log and their pictures there, not into the tree) and an Xvfb of its own on
# a display it picks itself; both go when the script ends.
#   bench_scratch_and_xvfb PREFIX   cd into a new /tmp/PREFIX.XXXXXX, export DISPLAY
bench_scratch_and_xvfb() {
  scratch=$(mktemp -d "/tmp/$1.XXXXXX")
  cd "$scratch" || exit 1
  mkfifo "$scratch/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
  local n
  read -r -t 20 n <"$scratch/display"
  export DISPLAY=":$n" SDL_AUDIODRIVER=dummy
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}
