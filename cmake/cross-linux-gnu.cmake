# Cross-building for one of Debian's Linux architectures with Debian's cross
# toolchain (g++-TRIPLE):
#   -DCMAKE_TOOLCHAIN_FILE=cmake/cross-linux-gnu.cmake -DPRISMOLA_CROSS_ARCH=<architecture>
# The libraries come from one of two places:
#   -DPRISMOLA_CROSS_LIBS=<prefix>  GMP and MPFR built for the target from
#       Debian's source packages (scripts/cross-deps prints the prefix): the
#       build and its unit tests, which build GoogleTest from its source
#       (googletest) with the same toolchain;
#   none: the target's own packages through multiarch (libmpfr-dev:ARCH,
#       libstdc++6:ARCH): the Debian package of the architecture
#       (scripts/test-cross-deb), which links their shared libraries.
# Target programs (the unit tests, their discovery, the font tool) run
# under qemu-user with the target's C library from /usr/TRIPLE, or, for
# i386 on an x86-64 machine, as they are through that C library's loader.
# (arm64 has cmake/aarch64-linux-gnu.cmake, with the multiarch libraries.)

# Each architecture: the GNU triple of its cross toolchain, its multiarch
# folder, uname's name for the processor, and qemu-user's ("-": none).
set(prismola_cross_architectures
  "i386     i686-linux-gnu          i386-linux-gnu          i686     -"
  "armhf    arm-linux-gnueabihf     arm-linux-gnueabihf     armv7l   arm"
  "armel    arm-linux-gnueabi       arm-linux-gnueabi       armv5tel arm"
  "ppc64el  powerpc64le-linux-gnu   powerpc64le-linux-gnu   ppc64le  ppc64le"
  "mips64el mips64el-linux-gnuabi64 mips64el-linux-gnuabi64 mips64   mips64el"
  "s390x    s390x-linux-gnu         s390x-linux-gnu         s390x    s390x"
  "riscv64  riscv64-linux-gnu       riscv64-linux-gnu       riscv64  riscv64")
foreach(prismola_cross_row ${prismola_cross_architectures})
  string(REGEX MATCHALL "[^ ]+" prismola_cross_fields "${prismola_cross_row}")
  list(GET prismola_cross_fields 0 prismola_cross_architecture)
  if(prismola_cross_architecture STREQUAL "${PRISMOLA_CROSS_ARCH}")
    list(GET prismola_cross_fields 1 prismola_cross_triple)
    list(GET prismola_cross_fields 2 prismola_cross_multiarch)
    list(GET prismola_cross_fields 3 prismola_cross_processor)
    list(GET prismola_cross_fields 4 prismola_cross_qemu)
  endif()
endforeach()
if(NOT prismola_cross_triple)
  message(FATAL_ERROR "PRISMOLA_CROSS_ARCH: one of i386 armhf armel ppc64el mips64el s390x riscv64")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${prismola_cross_processor})
set(CMAKE_C_COMPILER ${prismola_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${prismola_cross_triple}-g++)
set(prismola_cross_sysroot /usr/${prismola_cross_triple})
if(prismola_cross_qemu STREQUAL "-")
  file(GLOB prismola_cross_loader ${prismola_cross_sysroot}/lib/ld-linux*.so.*)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${prismola_cross_loader} --library-path ${prismola_cross_sysroot}/lib)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${prismola_cross_qemu} -L ${prismola_cross_sysroot})
endif()

# The try_compile projects CMake makes read this file again: they need the settings too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PRISMOLA_CROSS_ARCH PRISMOLA_CROSS_LIBS)
if(PRISMOLA_CROSS_LIBS)
  set(PRISMOLA_GOOGLETEST_SOURCE /usr/src/googletest)  # tests/googletest_source.cmake
  set(CMAKE_FIND_ROOT_PATH ${prismola_cross_sysroot} ${PRISMOLA_CROSS_LIBS})
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  # pkg-config finds MPFR in the prefix only, never this machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${PRISMOLA_CROSS_LIBS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
else()
  # The target's multiarch folders only, and the package made for its architecture.
  set(CMAKE_LIBRARY_ARCHITECTURE ${prismola_cross_multiarch})
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${prismola_cross_multiarch}/pkgconfig:/usr/share/pkgconfig)
  set(PRISMOLA_DEBIAN_ARCHITECTURE ${PRISMOLA_CROSS_ARCH})
endif()
# The programs the build runs (pkg-config, the shell) from this machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
