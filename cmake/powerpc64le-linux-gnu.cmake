# Debian's ppc64el: 64-bit POWER, little-endian.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(prismola_cross_triple powerpc64le-linux-gnu)
set(prismola_cross_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
