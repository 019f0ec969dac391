// The key wait after the table: a key string of 0, 1 or 2 bytes.
#pragma once

#include <string>

namespace prismola {

struct ConsoleIo;

// From redirected standard input: the next byte, the normal end of the run
// when the input has ended. From the keyboard: the key typed, or the empty
// string when none came within a short wait.
std::string pollKey(ConsoleIo& io);

}  // namespace prismola
