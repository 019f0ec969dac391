# README.txt of the Windows release: the README's part "On Windows" (from
# its heading to the next heading of that level), with the CR LF line ends
# Windows' plain editors expect.
#   cmake -DREADME=README.md -DOUT=README.txt -P windows_readme.cmake
file(READ ${README} text)
string(FIND "${text}" "\n## On Windows\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no part \"## On Windows\"")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" "\n## " end)
if(NOT end EQUAL -1)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${text}" 0 ${end} text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
