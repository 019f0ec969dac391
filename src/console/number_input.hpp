// The conversion of a typed line into a 16-bit integer: plain decimal
// integers with an optional sign, blanks ignored inside the number.
// Raises ErrorNumber 6 for a value out of range; a line that is no number
// is unusable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace prismola {

std::optional<std::int16_t> parseInputNumber(std::string_view line);

}  // namespace prismola
