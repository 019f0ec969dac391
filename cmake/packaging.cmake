# Installation, and the Debian package made from it.
#
# `cmake --install` (the build for a home directory or /usr/local) installs
# the component "program": bin/prismola as src/ links it, with MPFR, GMP and
# the C++ runtime inside it for its start-up time, and the man page.
#
# `cpack -G DEB` packs the component "package" only, which a plain install
# leaves out: the same program linked once more against the shared MPFR, GMP
# and C++ runtime, as Debian's policy asks of a distribution's programs (a
# fix in a library reaches every program through the library's package), and
# stripped; the man page gzipped; and /usr/share/doc/prismola with the
# copyright file and the changelog. The package's dependencies are computed
# from the binary by dpkg-shlibdeps.

# A Windows build is released as a zip instead (cmake/windows_release.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_release.cmake)
  return()
endif()

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake)

install(TARGETS prismola RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${PRISMOLA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

# The package is made from the ordinary build only: the fuzzing, sanitizer,
# forced-software and cross builds are there for their tests, except a
# cross build against the target's own packages, which names the Debian
# architecture it makes the package for (cmake/cross-linux-gnu.cmake).
if(PRISMOLA_FUZZ OR PRISMOLA_SANITIZE OR PRISMOLA_SOFTWARE_ARITHMETIC OR
   (CMAKE_CROSSCOMPILING AND NOT PRISMOLA_DEBIAN_ARCHITECTURE))
  return()
endif()

set(prismola_package_dir ${PROJECT_BINARY_DIR}/package)
add_executable(prismola_packaged ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(prismola_packaged PRIVATE prismola_app prismola_terminal prismola_posix)
# The hardening Debian's build flags give a program: read-only relocations,
# resolved at start.
target_link_options(prismola_packaged PRIVATE -Wl,-z,relro -Wl,-z,now)
set_target_properties(prismola_packaged PROPERTIES
  OUTPUT_NAME prismola RUNTIME_OUTPUT_DIRECTORY ${prismola_package_dir})
# The compilers' version strings, which strip keeps, are of no use in it.
add_custom_command(TARGET prismola_packaged POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:prismola_packaged> VERBATIM)
install(TARGETS prismola_packaged RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT package EXCLUDE_FROM_ALL)

set(prismola_maintainer "the prismola authors <prismola@example.org>")
prismola_debian_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${prismola_package_dir}/changelog
  ${PROJECT_NAME} "${prismola_maintainer}" changelog_version)
if(NOT changelog_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest release is ${changelog_version}, "
    "the project's version ${PROJECT_VERSION}")
endif()
# Debian's policy: man pages and changelogs compressed with gzip -9, without
# the name and time stamp that would make the bytes depend on the build.
foreach(file prismola.1 changelog)
  set(source ${prismola_package_dir}/${file})
  if(file STREQUAL prismola.1)
    set(source ${PRISMOLA_MAN_PAGE})
  endif()
  add_custom_command(OUTPUT ${prismola_package_dir}/${file}.gz
    COMMAND gzip -9 -n -c ${source} > ${prismola_package_dir}/${file}.gz
    DEPENDS ${source} VERBATIM)
endforeach()
add_custom_target(prismola_package_files ALL DEPENDS
  ${prismola_package_dir}/prismola.1.gz ${prismola_package_dir}/changelog.gz)
install(FILES ${prismola_package_dir}/prismola.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT package EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${prismola_package_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME} COMPONENT package EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the prismola authors")
set(CPACK_PACKAGE_CONTACT "${prismola_maintainer}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};package;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "table of cosines computed in 80-bit extended arithmetic")
set(CPACK_PACKAGE_DESCRIPTION
"prismola asks for a whole number n and shows a table of cosines for the step
angle 60 degrees / 2^n on an 80 x 50 text screen, black on light grey, with
German texts. No library cosine is used: every intermediate result is computed
in the 80-bit extended format, with the processor's arithmetic or the
program's own, so the digits are the same on every machine. Through pipes the
dialogue runs as CP437 bytes.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Cross-built: the target's architecture, and dpkg-shlibdeps is to read its
# libraries (cpack run with DEB_HOST_ARCH set to it).
if(PRISMOLA_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${PRISMOLA_DEBIAN_ARCHITECTURE})
endif()
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
