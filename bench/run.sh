#!/usr/bin/env bash
# Runs one frame benchmark on the software renderer and on OpenGL (Mesa), both under a
# virtual X display:  bash bench/run.sh BUILD_DIR NAME [benchmark options]
# (NAME is the folder under bench/, the program bench_NAME).
set -eu
build=${1:?usage: run.sh BUILD_DIR NAME [benchmark options]}
name=${2:?usage: run.sh BUILD_DIR NAME [benchmark options]}
shift 2
bench="$(cd "$build" && pwd)/bench/$name/bench_$name"
# shellcheck source=common/xvfb.sh
. "$(dirname "$0")/common/xvfb.sh"
bench_scratch_and_xvfb kivrel-bench-run
for driver in software opengl; do
  echo "== SDL_RENDER_DRIVER=$driver =="
  SDL_RENDER_DRIVER=$driver "$bench" "$@"
done
