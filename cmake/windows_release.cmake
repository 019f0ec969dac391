# The release for Windows: `cpack -G ZIP` in a Windows build makes
# prismola-<version>-win64.zip, one folder of that name with
#   prismola.exe  the program, linked whole: it needs no DLL beyond Windows' own
#   README.txt    the Windows users' page doc/windows.md, with CR LF line ends
#   LICENSE       prismola's licence (MIT)
#   licences/     the licences of GNU MPFR and GNU GMP, which are linked in
#                 (the LGPL 3 and the GPL 3 it adds to; GMP's GPL 2 too), and
#                 of mingw-w64's runtime (its start-up code and winpthreads,
#                 whose BSD and expat licences ask for their notices)
#   RELINK.txt    how to link the program again with a changed MPFR or GMP,
#                 which the LGPL lets its user do,
#   relink/       with prismola's object files (its entry point and the
#                 libraries of its rooms)
#   source/       and the Debian source packages of that MPFR and GMP.
set(prismola_release_dir ${PROJECT_BINARY_DIR}/release)

add_custom_command(OUTPUT ${prismola_release_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/doc/windows.md -DOUT=${prismola_release_dir}/README.txt
    -P ${CMAKE_CURRENT_LIST_DIR}/windows_readme.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/windows.md ${CMAKE_CURRENT_LIST_DIR}/windows_readme.cmake
  COMMENT "README.txt from doc/windows.md" VERBATIM)
add_custom_target(prismola_release_files ALL DEPENDS ${prismola_release_dir}/README.txt)

# The rooms the program links, each as its library: what a relink takes.
set(prismola_relinked)
set(queue prismola)
while(queue)
  list(POP_FRONT queue target)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(link MATCHES "^prismola_" AND TARGET ${link} AND NOT link IN_LIST prismola_relinked)
      list(APPEND prismola_relinked ${link})
      list(APPEND queue ${link})
    endif()
  endforeach()
endwhile()
list(JOIN prismola_relinked ", " prismola_relinked_text)
string(REGEX MATCH "^[0-9]+" prismola_gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows_relink.txt.in ${prismola_release_dir}/RELINK.txt
  @ONLY NEWLINE_STYLE CRLF)

install(TARGETS prismola RUNTIME DESTINATION . COMPONENT release)
install(FILES ${prismola_release_dir}/README.txt ${prismola_release_dir}/RELINK.txt ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION . COMPONENT release)
install(DIRECTORY ${PRISMOLA_MINGW_LIBS}/share/licenses/ DESTINATION licences COMPONENT release)
set(PRISMOLA_MINGW_RUNTIME_COPYRIGHT /usr/share/doc/mingw-w64-x86-64-dev/copyright CACHE FILEPATH
  "The licences of mingw-w64's runtime linked into the program (Debian's copyright file)")
install(FILES ${PRISMOLA_MINGW_RUNTIME_COPYRIGHT} DESTINATION licences/mingw-w64 COMPONENT release)
install(DIRECTORY ${PRISMOLA_MINGW_LIBS}/share/source/ DESTINATION source COMPONENT release)
install(FILES $<TARGET_OBJECTS:prismola> DESTINATION relink COMPONENT release)
install(TARGETS ${prismola_relinked} ARCHIVE DESTINATION relink COMPONENT release)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_ALL release)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
