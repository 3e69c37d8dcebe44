#!/usr/bin/env bash
# Runs bench_text on the software renderer and on OpenGL (Mesa), both under a virtual
# X display:  bash bench/text/run.sh BUILD_DIR [benchmark options]
exec bash "$(dirname "$0")/../run.sh" "${1:?usage: run.sh BUILD_DIR [benchmark options]}" text "${@:2}"
