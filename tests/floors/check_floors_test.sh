#!/usr/bin/env bash
# The floor check fails on each kind of wrong include, naming its file and line, and
# passes a tree that keeps to the floors.
set -euo pipefail
check="$(dirname "$0")/check_floors.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/engine/{include,base,platform,resources,graphics,sound,network,input,text,gui,frame}
echo '#pragma once' > "$tree/engine/include/kivrel.h"
printf '#include <SDL.h>\n#include "base/log.h"\n' > "$tree/engine/platform/window.cpp"
printf '#include <vector>\n#include "kivrel.h"\n#include "platform/window.h"\n' > "$tree/engine/graphics/sprites.cpp"
printf '#include "graphics/sprites.h"\n#include "text/font.h"\n' > "$tree/engine/frame/main_loop.cpp"

if ! out=$(bash "$check" "$tree/engine" 2>&1); then
  echo "FAIL: a tree that keeps to the floors was refused:"; echo "$out"; exit 1
fi

printf '// sprites\n#include "text/font.h"\n' > "$tree/engine/graphics/up.cpp"
printf '#include "network/socket.h"\n' > "$tree/engine/sound/side.cpp"
printf '#include <vector>\n\n#include <SDL.h>\n' > "$tree/engine/resources/sdl.cpp"
printf '#include <sys/socket.h>\n' > "$tree/engine/network/posix.cpp"
printf '#include FT_FREETYPE_H\n' > "$tree/engine/text/macro.cpp"
printf '#include "tools/x.h"\n' > "$tree/engine/gui/nowhere.cpp"

status=0
out=$(bash "$check" "$tree/engine" 2>&1) || status=$?
failures=0
if [ "$status" -ne 1 ]; then echo "FAIL: exit status $status, expected 1"; failures=1; fi
for expected in graphics/up.cpp:2: sound/side.cpp:1: resources/sdl.cpp:3: network/posix.cpp:1: \
                text/macro.cpp:1: gui/nowhere.cpp:1:; do
  if ! grep -q "^$expected" <<<"$out"; then echo "FAIL: $expected not named"; failures=1; fi
done
if [ "$failures" -ne 0 ]; then echo "$out"; exit 1; fi
echo "check_floors_test: every wrong include named"
