# The project's version, set once in project(), reaches the program through
# a generated header in the app room's view, and the man page through its
# template doc/prismola.1.in, dated by cmake/source_date.cmake.
set(prismola_generated_dir ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.hpp.in
  ${prismola_generated_dir}/app/version.hpp @ONLY)
target_include_directories(prismola_app PUBLIC ${prismola_generated_dir})
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)
set(PRISMOLA_MAN_PAGE ${PROJECT_BINARY_DIR}/doc/prismola.1)
configure_file(${PROJECT_SOURCE_DIR}/doc/prismola.1.in ${PRISMOLA_MAN_PAGE} @ONLY)
