# The unit tests of the Windows build. Debian ships GoogleTest for this
# machine only, so it is built here from its source (googletest, in
# /usr/src/googletest) with the cross toolchain, and the tests run under
# wine (CMAKE_CROSSCOMPILING_EMULATOR). Left out:
#   - the terminal back-end's tests (tests/platform/terminal): the back-end
#     is POSIX code and not part of the Windows program;
#   - the renderer's test (tests/platform/vt), which checks what the
#     renderer draws with libvterm, a library with no Windows build here;
#     the renderer is the same code there, and the Windows console's
#     end-to-end test under wine draws through it.
set(PRISMOLA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for the target")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PRISMOLA_GOOGLETEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own code is not held to this project's warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
set(prismola_tests_not_on_windows "/platform/(terminal|vt)/")
