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
c++ -std=c++17 -Wall -Wextra -pedantic-errors -Werror "$game/main.cpp" -o "$work/game" \
  $(pkg-config --cflags --libs kivrel) -Wl,-rpath,"$(pkg-config --variable=libdir kivrel)" ||
  fail "building with pkg-config"
mkdir "$work/run-pc"
cp "$game/tone.wav" "$work/run-pc/"
run "the pkg-config build" "$work/game" "$work/run-pc"
[ -f "$prefix/share/doc/kivrel/LICENSE" ] || fail "the licence is not installed"

# The README's first game, exactly as it stands in docs/first-game, with its assets
# made by the installed tools. It runs until its window is closed: here it must be
# running, with its picture, sound, font and GUI file found, when it is stopped.
first=$2/docs/first-game
readme_code=$(sed -n '/^```cpp$/,/^```$/p' "$2/README.md" | sed '1d;$d' |
  awk '/^\/\/ A first game:/ { on = 1 } on && /^```/ { exit } on')
[ "$readme_code" = "$(cat "$first/main.cpp")" ] ||
  fail "the README's first game differs from docs/first-game/main.cpp"
mkdir "$work/first"
cp "$first/main.cpp" "$first/CMakeLists.txt" "$first/menu.txt" "$work/first/"
(
  cd "$work/first" && export PATH="$prefix/bin:$PATH" &&
    artgen star star.png && artgen btn btn.png && artgen btn_hover btn_hover.png &&
    artgen btn_press btn_press.png && wavsynth beep.wav 880:150 && kvgui pack menu.txt menu.gui
) >"$work/first.log" 2>&1 || fail "making the first game's assets: $(cat "$work/first.log")"
cmake -S "$work/first" -B "$work/first/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -pedantic-errors -Werror" >"$work/first.log" 2>&1 &&
  cmake --build "$work/first/build" >>"$work/first.log" 2>&1 ||
  fail "building the first game: $(cat "$work/first.log")"
status=0
(cd "$work/first" && timeout 5 build/mygame) || status=$?
[ "$status" = 124 ] || fail "the first game ended by itself with status $status: $(cat "$work/first/kivrel.log")"
for line in 'Инициализация графики выполнена.' 'Инициализация звукового движка выполнена.'; do
  grep -qF "$line" "$work/first/kivrel.log" || fail "the first game's log lacks \"$line\""
done
! grep -q 'Файл не найден\|Ошибка' "$work/first/kivrel.log" ||
  fail "the first game: $(grep 'Файл не найден\|Ошибка' "$work/first/kivrel.log")"

# The tools, when this tree builds them, install beside the library and run from there.
if grep -qi '^KIVREL_PROGRAMS:BOOL=\(on\|true\|yes\|1\)$' "$build/CMakeCache.txt"; then
  for tool in kvfont kvgui wavsynth artgen; do
    [ -x "$prefix/bin/$tool" ] || fail "$tool is not installed in $prefix/bin"
  done
  "$prefix/bin/kvgui" --help >"$work/kvgui-help.txt" || fail "the installed kvgui --help fails"
  grep -q '^usage: kvgui' "$work/kvgui-help.txt" || fail "the installed kvgui --help shows no usage"
fi
echo "install: ok"
