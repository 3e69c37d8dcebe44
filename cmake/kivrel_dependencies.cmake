# The libraries the engine builds on (Debian packages installed by scripts/setup.sh).
# The main build includes every file of this folder; the fuzz build includes this one.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
# The engine links KIVREL_SDL2. On Windows sdl2.pc renames main to SDL_main and links
# SDL2main and -mwindows into whatever takes it: a program that wants SDL's WinMain
# may, but the library, its tools and its tests must not, so the engine takes SDL2's
# CMake package, which is the library alone. SDL2_image's CMake package asks for
# libpng and libjpeg even for its stb loaders, so it stays on pkg-config; as
# SDL2_image.pc requires sdl2.pc, sdl2.pc's flags are taken out of it again.
if(WIN32)
  find_package(SDL2 REQUIRED CONFIG)
  set(KIVREL_SDL2 SDL2::SDL2)
  list(FILTER SDL2_IMAGE_LINK_LIBRARIES INCLUDE REGEX "SDL2_image")
  set_target_properties(PkgConfig::SDL2_IMAGE PROPERTIES
    INTERFACE_COMPILE_OPTIONS ""
    INTERFACE_LINK_OPTIONS ""
    INTERFACE_LINK_LIBRARIES "${SDL2_IMAGE_LINK_LIBRARIES};SDL2::SDL2")
else()
  set(KIVREL_SDL2 PkgConfig::SDL2)
endif()
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Windows finds a typeface by family name through GDI, not fontconfig.
if(NOT WIN32)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()
find_package(Threads REQUIRED)
