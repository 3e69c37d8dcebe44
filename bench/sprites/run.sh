#!/usr/bin/env bash
# Runs bench_sprites on the software renderer and on OpenGL (Mesa), both under a
# virtual X display:  bash bench/sprites/run.sh BUILD_DIR [benchmark options]
set -eu
build=${1:?usage: run.sh BUILD_DIR [benchmark options]}
shift
bench="$(cd "$build" && pwd)/bench/sprites/bench_sprites"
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
