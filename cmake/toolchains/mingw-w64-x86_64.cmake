# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers, the POSIX-threads
# flavour (std::thread and std::mutex need it).
#
# Windows libraries are looked for only in the compiler's own sysroot and under
# CMAKE_PREFIX_PATH (the prefix that scripts/windows_dependencies.sh fills), never
# among the host's Linux libraries; programs (the host's tools) only on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config's wrapper for this target reads no host .pc file; FindPkgConfig adds
# CMAKE_PREFIX_PATH's lib/pkgconfig to it.
find_program(PKG_CONFIG_EXECUTABLE NAMES x86_64-w64-mingw32-pkg-config)

# The build runs its own tools (the samples' font and GUI file) and the tests under
# Wine.
if(CMAKE_PREFIX_PATH)
  list(GET CMAKE_PREFIX_PATH 0 kivrel_windows_prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${kivrel_windows_prefix})
endif()
