// The statement that asks for a number: the prompt and "? ", one line,
// its conversion, and a new question after a line that cannot be used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace prismola {

struct ConsoleIo;

std::int16_t inputInteger(ConsoleIo& io, std::string_view prompt);

// One line, from redirected standard input (each byte counts as the typed
// key with that code; error 62 when the input ends first) or from the
// keyboard, echoed on the screen unless neither standard input nor output
// is the console. Backspace takes back a character, Esc the line, Enter
// finishes it.
std::string readLine(ConsoleIo& io);

}  // namespace prismola
