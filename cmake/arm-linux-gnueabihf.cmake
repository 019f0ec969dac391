# Debian's armhf: 32-bit Arm (ARMv7) with hardware floating point.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(prismola_cross_triple arm-linux-gnueabihf)
set(prismola_cross_qemu arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
