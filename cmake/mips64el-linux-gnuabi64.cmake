# Debian's mips64el: 64-bit MIPS, little-endian, the n64 ABI.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(prismola_cross_triple mips64el-linux-gnuabi64)
set(prismola_cross_qemu mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
