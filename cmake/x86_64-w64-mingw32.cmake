# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix-threads
# variant, whose C++ runtime has std::thread and the rest) and the GMP and
# MPFR that scripts/windows-deps builds for it. Target programs (the unit
# tests, their discovery) run under wine.
#   -DPRISMOLA_MINGW_LIBS=<prefix>  what scripts/windows-deps prints (include/, lib/)
#   -DPRISMOLA_WINE_PREFIX=<folder> wine's prefix for them (made at the first
#                                   run; default ~/.cache/prismola-windows/wine)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
if(NOT PRISMOLA_WINE_PREFIX)
  set(PRISMOLA_WINE_PREFIX $ENV{HOME}/.cache/prismola-windows/wine)
endif()
# wine as the checks run it (scripts/wine-run: its messages off, and a start
# that does not fail now and then under load).
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${PRISMOLA_WINE_PREFIX} sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)

# Every program linked whole: the C++ runtime, libgcc and winpthread inside
# it, so that it needs no DLL beyond Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# The try_compile projects CMake makes read this file again: they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PRISMOLA_MINGW_LIBS PRISMOLA_WINE_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${PRISMOLA_MINGW_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config finds MPFR in the prefix only, never this machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${PRISMOLA_MINGW_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
