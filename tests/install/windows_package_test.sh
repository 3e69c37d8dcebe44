#!/usr/bin/env bash
# The engine as a Windows game programmer gets it: the zip that cpack makes from the
# cross build, unpacked into a fresh folder, is all a game needs. Two games are
# cross-built against the unpacked package with its CMake package: a small one that
# embeds its sound and ends by itself, and the README's first game, whose assets the
# zip's own tools make. Both run headless under Wine with only the zip's bin/ on the
# DLL search path, and every program and DLL in bin/ imports only DLLs of bin/ or of
# Windows itself.
#   windows_package_test.sh BUILD_WIN_DIR SOURCE_DIR
# Wine's prefix is made in the temporary folder (about half a minute) unless
# KIVREL_WINEPREFIX names one to use.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/kivrel-winpkg.XXXXXX)
own_prefix=
cleanup() {
  if [ -n "$own_prefix" ]; then
    WINEPREFIX=$own_prefix wineserver -k </dev/null >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPack configuration: not a Windows build?"

# The zip, made as a user would make it, but written into the temporary folder.
zip=$work/cpack/kivrel-$version-windows-x64.zip
(cd "$build" && cpack --config "$build/CPackConfig.cmake" -B "$work/cpack") >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
[ -f "$zip" ] || fail "cpack made no $(basename "$zip"): $(ls "$work/cpack")"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
package=$work/unpacked/kivrel-$version-windows-x64
[ -d "$package" ] || fail "the zip does not unpack into kivrel-$version-windows-x64/"

# What the zip must hold: the library, its DLLs, the programs, the headers, the import
# library, both package files, the samples' data and the licence.
samples=()
for dir in "$source"/samples/*/; do
  [ -f "$dir/CMakeLists.txt" ] && samples+=("$(basename "$dir")")
done
expected=(bin/kivrel.dll bin/SDL2.dll bin/SDL2_image.dll bin/libfreetype.dll
  bin/libwinpthread-1.dll bin/artgen.exe bin/kvfont.exe bin/kvgui.exe bin/wavsynth.exe
  include/kivrel/kivrel.h include/kivrel/kivrel_platform.h lib/libkivrel.dll.a
  lib/cmake/kivrel/kivrelConfig.cmake lib/cmake/kivrel/kivrelConfigVersion.cmake
  lib/cmake/kivrel/kivrelTargets.cmake lib/cmake/kivrel/kivrel_resources.cmake
  lib/pkgconfig/kivrel.pc share/doc/kivrel/LICENSE)
for sample in "${samples[@]}"; do expected+=("bin/$sample.exe"); done
for file in star.png drag.png btn.png kuk.wav Arial32.tga Arial32.dat sampleGUI.gui; do
  expected+=("bin/data/$file")
done
for file in "${expected[@]}"; do
  [ -f "$package/$file" ] || fail "the zip lacks $file"
done
! grep -rq "$build\|$source" "$package/lib/cmake" "$package/lib/pkgconfig" ||
  fail "the package files name the build machine's folders: $(grep -rl "$build\|$source" "$package/lib")"

# Wine, headless as the Linux install test runs its games.
export WINEDEBUG=-all SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
if [ -n "${KIVREL_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$KIVREL_WINEPREFIX
else
  own_prefix=$work/wine
  export WINEPREFIX=$own_prefix
fi
mkdir -p "$WINEPREFIX"
unset DISPLAY WINEPATH
wine cmd /c exit </dev/null >"$work/wine.log" 2>&1 || fail "Wine cannot start: $(cat "$work/wine.log")"
# Only the zip's bin/ beside Windows' own folders: whatever else a program needs is missing.
export WINEPATH="Z:$package/bin"

# Every program and DLL of bin/ finds what it imports in bin/ or in Windows' system folder.
system32=$WINEPREFIX/drive_c/windows/system32
for module in "$package"/bin/*.exe "$package"/bin/*.dll; do
  imports=$(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^\s*DLL Name: //p') ||
    fail "cannot read the imports of $(basename "$module")"
  while read -r dll; do
    [ -z "$dll" ] && continue
    [ -n "$(find "$package/bin" "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
      fail "$(basename "$module") imports $dll, which is neither in the zip's bin/ nor in Windows"
  done <<<"$imports"
done

# ended WHAT STATUS LOG...: why a program under Wine ended as it did. Wine says nothing
# of a DLL it cannot load with WINEDEBUG=-all: it ends the program with status 53.
ended() {
  local hint=
  [ "$2" = 53 ] && hint=" (Wine could not load the program or a DLL it needs)"
  echo "$1 ended with status $2$hint: $(cat "${@:3}" 2>/dev/null)"
}

toolchain=$source/cmake/toolchains/mingw-w64-x86_64.cmake
# cross_build NAME SOURCE BUILD: configures and builds against the unpacked package only.
cross_build() {
  cmake -S "$2" -B "$3" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$package" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-Wall -Wextra -pedantic-errors -Werror" \
    >"$work/$1.log" 2>&1 || fail "configuring $1 with the package: $(cat "$work/$1.log")"
  grep -q "^kivrel_DIR:PATH=$package/lib/cmake/kivrel$" "$3/CMakeCache.txt" ||
    fail "$1 found another kivrel package: $(grep '^kivrel_DIR' "$3/CMakeCache.txt")"
  cmake --build "$3" >>"$work/$1.log" 2>&1 || fail "building $1 with the package: $(cat "$work/$1.log")"
}
# check_log WHAT FOLDER LINE...: the log the program wrote there has each line, and no
# missing file or error.
check_log() {
  local what=$1 log=$2/kivrel.log line
  shift 2
  [ -f "$log" ] || fail "$what wrote no kivrel.log"
  for line in "$@"; do
    grep -qF "$line" "$log" || fail "$what: its log lacks \"$line\": $(cat "$log")"
  done
  ! grep -q 'Файл не найден\|Ошибка' "$log" || fail "$what: $(grep 'Файл не найден\|Ошибка' "$log")"
}

# The small game: its sound is a resource of game.exe (kivrel_add_resources on
# Windows), so it runs in an empty folder and ends by itself after a few frames.
cross_build game "$source/tests/install/game" "$work/game"
mkdir "$work/run-game"
status=0
(cd "$work/run-game" && timeout 120 wine "$work/game/game.exe" </dev/null >"$work/game-run.log" 2>&1) ||
  status=$?
[ "$status" = 0 ] || fail "$(ended "the game" "$status" "$work/game-run.log" "$work/run-game/kivrel.log")"
check_log "the game" "$work/run-game" 'Инициализация графики выполнена.'

# The README's first game, its assets made by the zip's tools. It runs until its
# window is closed: here it must still be running, everything found, when stopped.
first=$source/docs/first-game
mkdir "$work/first"
cp "$first/main.cpp" "$first/CMakeLists.txt" "$first/menu.txt" "$work/first/"
(
  cd "$work/first"
  tool() { wine "$package/bin/$1.exe" "${@:2}" </dev/null; }
  tool artgen star star.png && tool artgen btn btn.png && tool artgen btn_hover btn_hover.png &&
    tool artgen btn_press btn_press.png && tool wavsynth beep.wav 880:150 &&
    tool kvgui pack menu.txt menu.gui
) >"$work/tools.log" 2>&1 || fail "making the first game's assets with the zip's tools: $(cat "$work/tools.log")"
for asset in star.png btn.png btn_hover.png btn_press.png beep.wav menu.gui; do
  [ -s "$work/first/$asset" ] || fail "the zip's tools did not make $asset: $(cat "$work/tools.log")"
done
cross_build "first game" "$work/first" "$work/first/build"
status=0
(cd "$work/first" && timeout 20 wine build/mygame.exe </dev/null >"$work/first-run.log" 2>&1) ||
  status=$?
[ "$status" = 124 ] ||
  fail "$(ended "the first game" "$status" "$work/first-run.log" "$work/first/kivrel.log") (it should run until stopped)"
check_log "the first game" "$work/first" 'Инициализация графики выполнена.' \
  'Инициализация звукового движка выполнена.'
echo "windows package: ok ($(basename "$zip"), ${#expected[@]} files checked)"
