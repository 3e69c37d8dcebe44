#!/usr/bin/env bash
# Runs one frame benchmark on the software renderer and on OpenGL (Mesa), both under a
# virtual X display:  bash bench/run.sh BUILD_DIR NAME [benchmark options]
# (NAME is the folder under bench/, the program bench_NAME).
set -eu
build=${1:?usage: run.sh BUILD_DIR NAME [benchmark options]}
name=${2:?usage: run.sh BUILD_DIR NAME [benchmark options]}
shift 2
bench="$(cd "$build" && pwd)/bench/$name/bench_$name"
# The library empties kivrel.log in the working folder as it loads: not in the tree.
scratch=$(mktemp -d /tmp/kivrel-bench-run.XXXXXX)
cd "$scratch"
# Xvfb picks a free display itself and reports it.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
read -r -t 20 n <"$scratch/display"
export DISPLAY=":$n" SDL_AUDIODRIVER=dummy
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
for driver in software opengl; do
  echo "== SDL_RENDER_DRIVER=$driver =="
  SDL_RENDER_DRIVER=$driver "$bench" "$@"
done
