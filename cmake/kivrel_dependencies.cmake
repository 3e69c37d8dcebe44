# The libraries the engine builds on (Debian packages installed by scripts/setup.sh).
# The main build includes every file of this folder; the fuzz build includes this one.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Windows finds a typeface by family name through GDI, not fontconfig.
if(NOT WIN32)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()
find_package(Threads REQUIRED)
