# Debian's i386: 32-bit x86 with the x87.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(prismola_cross_triple i686-linux-gnu)
set(prismola_cross_qemu "")  # no emulator: its programs run on this machine
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
