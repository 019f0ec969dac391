// The statement that asks for a number: the prompt and "? ", one line,
// its conversion, and a new question after a line that cannot be used.
#pragma once

#include <cstdint>
#include <string_view>

namespace prismola {

struct TextIo;

std::int16_t inputInteger(TextIo& io, std::string_view prompt);

}  // namespace prismola
