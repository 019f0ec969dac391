# The date that goes into the man page: never the clock, so that a build of
# one commit gives the same bytes whenever it runs. It is the month of
# SOURCE_DATE_EPOCH where the caller sets it (scripts/release sets the
# commit's time), else of the checkout's commit, else of the newest release
# in CHANGELOG.md (a source tree without git).
#   PRISMOLA_MAN_DATE  "<Month> <year>", in UTC and in English
set(prismola_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT prismola_epoch MATCHES "^[0-9]+$")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE prismola_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(prismola_epoch MATCHES "^[0-9]+$")
  # string(TIMESTAMP) formats SOURCE_DATE_EPOCH instead of the clock.
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${prismola_epoch})
  string(TIMESTAMP prismola_year_month "%Y-%m" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
else()
  file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md prismola_release
    REGEX "^## [^ ]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$" LIMIT_COUNT 1)
  string(REGEX REPLACE ".*\\(([0-9]+-[0-9]+)-.*" "\\1" prismola_year_month "${prismola_release}")
endif()
# The month's name is ours, not the locale's.
string(REGEX MATCHALL "[0-9]+" prismola_parts "${prismola_year_month}")
list(GET prismola_parts 0 prismola_year)
list(GET prismola_parts 1 prismola_month)
math(EXPR prismola_month "${prismola_month} - 1")
set(prismola_months January February March April May June July August September October November December)
list(GET prismola_months ${prismola_month} prismola_month_name)
set(PRISMOLA_MAN_DATE "${prismola_month_name} ${prismola_year}")
