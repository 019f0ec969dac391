// The conversion of the line typed for a number into a 16-bit integer:
// decimal numbers with point and exponent, &H hexadecimal and &O octal
// numbers, and the type marks % & ! # after the number.
//
// Nothing when the line is not one number; faults raise ErrorNumber 6 (a
// value out of range) or 13 (a type mark the number does not fit), always
// before the rest of the line is looked at. No state, no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace prismola {

std::optional<std::int16_t> parseInputNumber(std::string_view line);

}  // namespace prismola
