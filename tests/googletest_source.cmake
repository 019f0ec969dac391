# GoogleTest for a cross build whose target has no GoogleTest package here
# (Windows, and the Linux targets of cmake/cross-linux-gnu.cmake): built from
# Debian's source of it (googletest, in /usr/src/googletest) with the cross
# toolchain, as part of the tests' build.
set(PRISMOLA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for the target")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PRISMOLA_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own code is not held to this project's warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
