#!/usr/bin/env bash
# The engine as a game programmer gets it: installed from the build tree into a fresh
# prefix, a game outside the tree builds against it with its CMake package (and the
# resource helper) and with pkg-config, and both builds run headless.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
game=$(cd "$2/tests/install/game" && pwd)
work=$(mktemp -d /tmp/kivrel-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"

export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

# run WHAT PROGRAM FOLDER: the program ends by itself with status 0, using the
# installed library, and its log has the engine's start and no missing file.
run() {
  local what=$1 program=$2 folder=$3 status=0 libraries
  libraries=$(ldd "$program")
  grep -qF "libkivrel.so.0 => $prefix/" <<<"$libraries" ||
    fail "$what does not load the installed library: $(grep kivrel <<<"$libraries")"
  (cd "$folder" && timeout 60 "$program") || status=$?
  [ "$status" = 0 ] || fail "$what ended with status $status: $(cat "$folder/kivrel.log" 2>/dev/null)"
  grep -q 'Инициализация графики выполнена.' "$folder/kivrel.log" ||
    fail "$what: no graphics start in its log"
  ! grep -q 'Файл не найден' "$folder/kivrel.log" || fail "$what: $(grep 'Файл не найден' "$folder/kivrel.log")"
}

# With CMake: find_package(kivrel) and kivrel_add_resources; the sound is embedded,
# so it runs in an empty folder.
cmake -S "$game" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  >"$work/cmake.log" 2>&1 || fail "configuring with the package: $(cat "$work/cmake.log")"
cmake --build "$work/cmake" >"$work/cmake.log" 2>&1 ||
  fail "building with the package: $(cat "$work/cmake.log")"
mkdir "$work/run-cmake"
run "the CMake build" "$work/cmake/game" "$work/run-cmake"

# With pkg-config; the sound is a file beside it. Strict warnings check the headers too.
pc=$(find "$prefix" -name kivrel.pc)
[ -n "$pc" ] || fail "no kivrel.pc installed"
export PKG_CONFIG_PATH=${pc%/kivrel.pc}
# shellcheck disable=SC2046  # pkg-config prints several words
c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror "$game/main.cpp" -o "$work/game" \
  $(pkg-config --cflags --libs kivrel) -Wl,-rpath,"$(pkg-config --variable=libdir kivrel)" ||
  fail "building with pkg-config"
mkdir "$work/run-pc"
cp "$game/tone.wav" "$work/run-pc/"
run "the pkg-config build" "$work/game" "$work/run-pc"
echo "install: ok"
