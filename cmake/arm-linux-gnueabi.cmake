# Debian's armel: 32-bit Arm (ARMv5) with software floating point.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(prismola_cross_triple arm-linux-gnueabi)
set(prismola_cross_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
