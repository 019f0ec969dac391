# Cross-building for a Debian architecture with Debian's cross toolchain
# (g++-TRIPLE), against GMP and MPFR built for the target from Debian's
# source packages (scripts/cross-deps, which prints their prefix); the unit
# tests build GoogleTest from its source (googletest) with the same
# toolchain. Target programs (the unit tests, their discovery, the font
# tool) run under qemu-user with the target's C library from /usr/TRIPLE, or
# on an x86-64 machine as they are for i386, through that C library's loader.
# Included by one file for each target (cmake/TRIPLE.cmake), which sets
#   prismola_cross_triple     the GNU triple of the cross toolchain
#   prismola_cross_qemu       qemu-user's name for the processor (none: i386)
# and is used as
#   -DCMAKE_TOOLCHAIN_FILE=cmake/TRIPLE.cmake -DPRISMOLA_CROSS_LIBS=<prefix>
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${prismola_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${prismola_cross_triple}-g++)
set(prismola_cross_sysroot /usr/${prismola_cross_triple})
if(prismola_cross_qemu)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${prismola_cross_qemu} -L ${prismola_cross_sysroot})
else()
  file(GLOB prismola_cross_loader ${prismola_cross_sysroot}/lib/ld-linux*.so.*)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${prismola_cross_loader} --library-path ${prismola_cross_sysroot}/lib)
endif()
set(PRISMOLA_GOOGLETEST_SOURCE /usr/src/googletest)  # tests/googletest_source.cmake

# The try_compile projects CMake makes read this file again: they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PRISMOLA_CROSS_LIBS)
set(CMAKE_FIND_ROOT_PATH ${prismola_cross_sysroot} ${PRISMOLA_CROSS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config finds MPFR in the prefix only, never this machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${PRISMOLA_CROSS_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
