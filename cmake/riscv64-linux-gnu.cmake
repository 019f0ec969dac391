# Debian's riscv64: 64-bit RISC-V.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(prismola_cross_triple riscv64-linux-gnu)
set(prismola_cross_qemu riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux-gnu.cmake)
