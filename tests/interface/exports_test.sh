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
# kivrel.dll (the MinGW build): the handles are the real Windows types there, and
# the binary tools are the cross toolchain's.
nm=nm
as_windows=(-D_WIN32 '-D__declspec(x)=')  # how a Linux compiler reads the Windows side
if [[ $lib == *.dll ]]; then
  as_windows=()
  expected=$(sed 's/kv_instance_handle\*/HINSTANCE__*/g; s/kv_window_handle\*/HWND__*/g' <<<"$expected")
  nm=x86_64-w64-mingw32-nm
fi

failed=0
report() { # title, lines
  [ -n "$2" ] || return 0
  echo "$1:"; sed 's/^/  /' <<<"$2"
  failed=1
}

# 1. The library: every function as a defined code symbol, and no other symbol that
# it defines for others to bind to. What it imports (undefined) and the names of its
# symbol versions are not its own exports.
if [[ $lib == *.dll ]]; then
  # A DLL's export table names functions only.
  code=$(x86_64-w64-mingw32-objdump -p "$lib" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NR > 1 && NF { print $NF }' |
    c++filt | sort -u)
  ours=$code
else
  symbols=$(nm -D --defined-only --without-symbol-versions "$lib")
  versions=$(objdump -p "$lib" | sed -n '/^Version definitions:/,/^$/p' | awk 'NF == 4 { print $4 }')
  code=$(awk '$2 == "T" { print $3 }' <<<"$symbols" | c++filt | sort -u)
  ours=$(awk '{ print $NF }' <<<"$symbols" | grep -vxF "$versions" | c++filt | sort -u)
fi
report "not exported with these parameter types" "$(comm -23 <(echo "$expected") <(echo "$code"))"
report "exported besides the interface" "$(comm -13 <(echo "$expected") <(echo "$ours"))"

# 2. The headers: a program that calls every function through them asks the linker
# for exactly these names, and the headers declare no other function.
names=$(sed 's/(.*//' <<<"$expected")
declared=$(cat "$include"/kivrel.h "$include"/kivrel_platform.h | grep -v '^ *#' |
  sed 's://.*$::' | tr '\n' ' ' | grep -oE 'KIVREL_API [^;]*;' |
  sed -E 's/KIVREL_API [a-z_ ]+[ *]+([A-Za-z_0-9]+) *\(.*/\1/' | sort -u)
report "declared but not in the interface" "$(comm -13 <(sort -u <<<"$names") <(echo "$declared"))"
# Each function is taken as a pointer of exactly its listed parameter types (its
# return type is what a call with arguments of those types gives), so the header's
# inline overloads for const texts are passed over.
{
  echo '#include "kivrel_platform.h"'
  echo 'template <typename T> T Arg();'
  echo 'void (*volatile sink)();'
  echo 'void UseAll() {'
  awk '{
    name = substr($0, 1, index($0, "(") - 1)
    params = substr($0, length(name) + 2, length($0) - length(name) - 2)
    args = ""; arg = ""; depth = 0
    for (i = 1; i <= length(params); i++) {
      c = substr(params, i, 1)
      if (c == "(") depth++
      if (c == ")") depth--
      if (c == "," && depth == 0) { args = args "Arg<" arg ">(), "; arg = ""; continue }
      if (!(c == " " && arg == "")) arg = arg c
    }
    if (arg != "") args = args "Arg<" arg ">()"
    printf "  sink = reinterpret_cast<void (*)()>(static_cast<decltype(%s(%s)) (*)(%s)>(&%s));\n",
           name, args, params, name
  }' <<<"$expected"
  echo '}'
} >"$work/use_all.cpp"
# A game may be built with an older standard and strict warnings.
"$cxx" -std=c++11 -Wall -Wextra -Wpedantic -Werror -I"$include" -c "$work/use_all.cpp" \
  -o "$work/use_all.o"
asked=$("$nm" -u "$work/use_all.o" | awk '{ sub(/^__imp_/, "", $2); print $2 }' | c++filt | sort -u)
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
  "$cxx" -std=c++11 "${as_windows[@]}" -I"$include" -fsyntax-only "$work/$order.cpp" ||
    report "the handle types collide with <windows.h>'s included $order kivrel.h" "see above"
done

# 4. Texts as a game writes them: string literals, null pointers and wchar_t* buffers
# all compile without a warning under the strictest flags, and every call reaches
# the exported function of the listed types.
cat >"$work/texts.cpp" <<'EOF2'
#include "kivrel.h"
wchar_t buffer[] = L"b";
void handler() {}
void UseTexts() {
  const wchar_t* const name = L"n";
  WindowIni(nullptr, nullptr, 0, L"t", 1, 1, false, false, 0, nullptr);
  WindowIni(nullptr, nullptr, 0, L"t", 1, 1, false, false, 0, L"c.cur");
  kvLog(L"a line"); kvLog(buffer);
  DrawSprite(L"s.png", 0, 0, 1, 0, 1, 0); DrawSprite(buffer, 0, 0, 1, 0, 1, 0);
  DrawSpriteF(name, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0);
  static const int sequences[] = {1, 2, 3};
  CreateAnimation(L"a.png", 1, 1, 1, 0, 0, 1);
  CreateAnimationEx(L"a.png", sequences, 1, 1, 1, 0, 0, 1);
  TextIni(L"f.tga", L"f.dat", 32); TextGen(L"Sans", 20, false, false);
  Print(L"text", 0, 0, 1, 0, 0); Print(buffer, 0, 0, 1, 0, 0);
  GuiIni(L"m.gui"); GuiIni(nullptr); GuiIni(buffer);
  gui_CreateWidget(1, L"b", nullptr, 0, 0, L"t", L"i.png", nullptr, nullptr);
  gui_CreateWidget(1, buffer, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
  gui_DeleteWidget(L"b", true); gui_AttachWidget(L"c", name);
  gui_SetDigitVariable(L"b", FILD_X, 1); gui_GetDigitVariable(nullptr, FILD_X);
  gui_SetCharVariable(L"b", FILD_TEXT, L"t"); gui_GetCharVariable(L"b", FILD_TEXT);
  gui_RegEvent(L"b", EV_PRESS, handler);
  ResourceIni(L"data"); ResourceIni(nullptr); LoadRes(L"x.wav", false); DeleteRes(L"x.wav");
  SoundPlay(L"x.wav", 1, 0, 0, 0, 0); SoundPlayEx(L"x.wav", 1, 0, 0, 0, 0, false, 0, 0, false, 0);
  CreateServer(nullptr, 1); CreateServer(L"0", 1); CreateClient(L"127.0.0.1", 1);
}
EOF2
"$cxx" -std=c++11 -Wall -Wextra -pedantic-errors -Werror -I"$include" -c "$work/texts.cpp" \
  -o "$work/texts.o" || report "texts as a game writes them do not compile" "see above"
if [ -f "$work/texts.o" ]; then
  called=$("$nm" -u "$work/texts.o" | awk '{ sub(/^__imp_/, "", $2); print $2 }' | c++filt | sort -u)
  report "calls with texts reach other functions than the exported ones" \
    "$(comm -13 <(echo "$expected") <(echo "$called"))"
fi

[ $failed = 0 ] || exit 1
echo "$(wc -l <<<"$expected") functions exported and declared with their parameter types"
