#!/bin/sh
# Runs a cross-built Windows program under Wine, with the Windows dependencies' DLLs
# (SDL2, SDL2_image, FreeType) and MinGW's thread library on its search path. CMake
# uses it to run the build's own tools and tests: wine-run.sh PREFIX PROGRAM [ARGS...]
prefix=$1
shift
WINEPATH="Z:$prefix/bin;Z:/usr/x86_64-w64-mingw32/lib${WINEPATH:+;$WINEPATH}"
WINEDEBUG=${WINEDEBUG:--all}
export WINEPATH WINEDEBUG
exec wine "$@"
