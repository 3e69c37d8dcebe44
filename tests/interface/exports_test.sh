#!/usr/bin/env bash
# The shared library exports the interface's functions and the platform services,
# each under its parameter-typed name, and nothing else (not the C++ runtime's
# template instances it uses either); the public headers declare exactly those
# functions with exactly those types.
#   exports_test.sh LIBRARY INCLUDE_DIR [C++ COMPILER]
# shellcheck disable=SC2001  # sed edits every line of the multi-line lists
set -euo pipefail
lib=$1
include=$2
cxx=${3:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What programs link against: the name and the parameter types, as c++filt prints them.
expected=$(sort <<'EOF'
IniEngine(kv_instance_handle*, kv_instance_handle*, int, wchar_t const*, int, int, bool, unsigned long)
WindowIni(kv_instance_handle*, kv_instance_handle*, int, wchar_t const*, int, int, bool, bool, int, wchar_t*)
GraphicsIni(kv_window_handle*, bool, unsigned long)
RunEngine(void (*)())
Work()
Resizing()
kvLog(wchar_t*)
DevelopHelp(bool, int, int)
SceneManagerIni(int)
SetViewport(int, int)
DrawSprite(wchar_t*, int, int, int, float, float, unsigned long)
DrawSpriteF(wchar_t*, int, int, int, int, int, int, int, float, float, unsigned long)
CreateAnimation(wchar_t*, int, int, int, int, int, int)
CreateAnimationEx(wchar_t*, int*, int, int, int, int, int, int)
DrawSpriteA(int, int, int, int, float, float, unsigned long)
SetAnimation(int, int)
ResetAnimation(int)
SetAnimationSpeed(int, int)
DrawLine(int, int, int, int, float, int, unsigned long)
ResourceIni(wchar_t*)
LoadRes(wchar_t*, bool)
DeleteRes(wchar_t*)
TextIni(wchar_t*, wchar_t*, int)
TextGen(wchar_t*, int, bool, bool)
Print(wchar_t*, int, int, float, int, unsigned long)
PrintDigit(double, int, int, int, float, int, unsigned long)
InputIni()
KeyCheck(int)
KeysCheck()
MouseLBPress()
MouseRBPress()
MouseMoveX()
MouseMoveY()
RollingMouse()
GetMouseX()
GetMouseY()
GetWorldX()
GetWorldY()
SoundEngineIni(int, bool)
SoundPlay(wchar_t*, float, int, int, int, int)
SoundPlayEx(wchar_t*, float, int, int, int, int, bool, int, int, bool, int)
SoundStop(unsigned long)
SoundsStop()
SoundPause(unsigned long)
SoundsPause()
SoundRestore(unsigned long)
SoundsRestore()
SetSoundVolume(unsigned long, float)
SetSoundsVolume(float)
SetSoundPos(unsigned long, int, int)
SetSoundListener(int, int)
GetSoundState(unsigned long)
NetIni(void (*)(int, char*, int), void (*)(int), void (*)(int))
CreateServer(wchar_t*, int)
CreateClient(wchar_t*, int)
NetSend(int, char*)
CloseConnect(int)
GuiIni(wchar_t*)
gui_CreateWidget(int, wchar_t*, wchar_t*, int, int, wchar_t*, wchar_t*, wchar_t*, wchar_t*)
gui_DeleteWidget(wchar_t*, bool)
gui_AttachWidget(wchar_t*, wchar_t*)
gui_SetDigitVariable(wchar_t*, WidgetFild, int)
gui_GetDigitVariable(wchar_t*, WidgetFild)
gui_SetCharVariable(wchar_t*, WidgetFild, wchar_t*)
gui_GetCharVariable(wchar_t*, WidgetFild)
gui_RegEvent(wchar_t*, EVENT, void (*)())
kvGetTime()
kvSleep(unsigned long)
kvPostQuit(int)
kvDestroyForegroundWindow()
EOF
)
failed=0
report() { # title, lines
  [ -n "$2" ] || return 0
  echo "$1:"; sed 's/^/  /' <<<"$2"
  failed=1
}

# 1. The library: every function as a defined code symbol, and no other symbol that
# it defines for others to bind to. What it imports (undefined) and the names of its
# symbol versions are not its own exports.
symbols=$(nm -D --defined-only --without-symbol-versions "$lib")
versions=$(objdump -p "$lib" | sed -n '/^Version definitions:/,/^$/p' | awk 'NF == 4 { print $4 }')
code=$(awk '$2 == "T" { print $3 }' <<<"$symbols" | c++filt | sort -u)
ours=$(awk '{ print $NF }' <<<"$symbols" | grep -vxF "$versions" | c++filt | sort -u)
report "not exported with these parameter types" "$(comm -23 <(echo "$expected") <(echo "$code"))"
report "exported besides the interface" "$(comm -13 <(echo "$expected") <(echo "$ours"))"

# 2. The headers: a program that calls every function through them asks the linker
# for exactly these names, and the headers declare no other function.
names=$(sed 's/(.*//' <<<"$expected")
declared=$(cat "$include"/kivrel.h "$include"/kivrel_platform.h | grep -v '^ *#' |
  sed 's://.*$::' | tr '\n' ' ' | grep -oE 'KIVREL_API [^;]*;' |
  sed -E 's/KIVREL_API [a-z_ ]+[ *]+([A-Za-z_0-9]+) *\(.*/\1/' | sort -u)
report "declared but not in the interface" "$(comm -13 <(sort -u <<<"$names") <(echo "$declared"))"
{
  echo '#include "kivrel_platform.h"'
  echo 'void (*volatile sink)();'
  echo 'void UseAll() {'
  sed 's/.*/  sink = reinterpret_cast<void (*)()>(\&&);/' <<<"$names"
  echo '}'
} >"$work/use_all.cpp"
# A game may be built with an older standard and strict warnings.
"$cxx" -std=c++11 -Wall -Wextra -Wpedantic -Werror -I"$include" -c "$work/use_all.cpp" \
  -o "$work/use_all.o"
asked=$(nm -u "$work/use_all.o" | awk '{ print $2 }' | c++filt | sort -u)
report "the headers declare other parameter types" "$(comm -23 <(echo "$expected") <(echo "$asked"))"

# 3. The handle types stay out of the way of <windows.h>'s, whichever comes first.
windows_handles='struct HINSTANCE__ { int unused; }; typedef struct HINSTANCE__* HINSTANCE;
struct HWND__ { int unused; }; typedef struct HWND__* HWND;'
for order in before after; do
  if [ $order = before ]; then
    printf '%s\n#include "kivrel.h"\n' "$windows_handles" >"$work/$order.cpp"
  else
    printf '#include "kivrel.h"\n%s\n' "$windows_handles" >"$work/$order.cpp"
  fi
  printf 'void Host(HWND w, HINSTANCE i) { GraphicsIni(w, false, 0); IniEngine(i, i, 0, 0, 1, 1, false, 0); }\n' \
    >>"$work/$order.cpp"
  "$cxx" -std=c++11 -D_WIN32 '-D__declspec(x)=' -I"$include" -fsyntax-only "$work/$order.cpp" ||
    report "the handle types collide with <windows.h>'s included $order kivrel.h" "see above"
done

[ $failed = 0 ] || exit 1
echo "$(wc -l <<<"$expected") functions exported and declared with their parameter types"
