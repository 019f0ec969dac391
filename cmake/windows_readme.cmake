# README.txt of the Windows release: the Windows users' page, doc/windows.md,
# with the CR LF line ends Windows' plain editors expect.
#   cmake -DPAGE=doc/windows.md -DOUT=README.txt -P windows_readme.cmake
file(READ ${PAGE} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
