# The Windows package: `cpack` in the build folder (or the build's `package` target)
# zips what `cmake --install` lays out into kivrel-<version>-windows-x64.zip:
#   bin/                  kivrel.dll, the DLLs it and the programs load, the samples,
#                         the dialog host and the tools
#   bin/data/             the samples' pictures, sound, font and GUI file; the samples
#                         run from there (cd bin\data && ..\spritedemo.exe)
#   include/kivrel/       the public headers
#   lib/                  the import library, the CMake package and the pkg-config file
#   share/doc/kivrel/     the licence
# Unpacked anywhere, find_package(kivrel) finds it with CMAKE_PREFIX_PATH.
if(NOT WIN32 OR NOT PROJECT_NAME STREQUAL "kivrel")
  return()
endif()

# The DLLs beside kivrel.dll: SDL2, SDL2_image and FreeType from the prefix their
# pkg-config files name, and MinGW's thread library (the GCC and C++ runtimes are
# linked in). A game built against the package needs nothing else.
function(_kivrel_find_dll variable folder)
  find_file(${variable} NAMES ${ARGN} PATHS "${folder}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "The Windows package needs ${ARGN}, which is not in ${folder}")
  endif()
endfunction()
_kivrel_find_dll(KIVREL_SDL2_DLL "${SDL2_PREFIX}/bin" SDL2.dll)
_kivrel_find_dll(KIVREL_SDL2_IMAGE_DLL "${SDL2_IMAGE_PREFIX}/bin" SDL2_image.dll)
_kivrel_find_dll(KIVREL_FREETYPE_DLL "${FREETYPE_PREFIX}/bin" libfreetype.dll libfreetype-6.dll)
# The thread library lies where the compiler links it from.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
  OUTPUT_VARIABLE kivrel_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE kivrel_winpthread_status)
if(NOT kivrel_winpthread_status EQUAL 0 OR NOT IS_ABSOLUTE "${kivrel_winpthread}")
  set(kivrel_winpthread /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
endif()
get_filename_component(kivrel_winpthread "${kivrel_winpthread}" DIRECTORY)
_kivrel_find_dll(KIVREL_WINPTHREAD_DLL "${kivrel_winpthread}" libwinpthread-1.dll)

include(GNUInstallDirs)
install(FILES ${KIVREL_SDL2_DLL} ${KIVREL_SDL2_IMAGE_DLL} ${KIVREL_FREETYPE_DLL}
              ${KIVREL_WINPTHREAD_DLL}
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# The dialog host is a program of the package too; its folder comes later, so it is
# looked for once every folder is configured.
function(_kivrel_install_dialoghost)
  if(TARGET dialoghost)
    install(TARGETS dialoghost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
cmake_language(DEFER CALL _kivrel_install_dialoghost)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kivrel)
set(CPACK_PACKAGE_VENDOR kivrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A small 2D game engine for Windows (x64)")
set(CPACK_PACKAGE_FILE_NAME kivrel-${PROJECT_VERSION}-windows-x64)
# The zip unpacks into one folder of that name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
