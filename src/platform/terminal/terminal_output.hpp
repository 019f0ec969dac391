// What the terminal parts write to the terminal: escape sequences and
// frames, each written whole with the ending signals held back, so that a
// signal's leave bytes never land inside a sequence cut in half. A terminal
// that has gone takes nothing more; there is no one left to tell.
#pragma once

#include <string_view>

namespace prismola {

void writeToTerminal(int fd, std::string_view bytes);

}  // namespace prismola
