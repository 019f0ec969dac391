# Debian's s390x: 64-bit IBM Z, big-endian.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(prismola_cross_triple s390x-linux-gnu)
set(prismola_cross_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
