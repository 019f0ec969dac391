// The double nearest to a decimal number given by its digits.
#pragma once

#include <cstdint>
#include <string_view>

namespace prismola {

// The magnitude digits * 10^exponent, digits without leading zeros (none
// at all for zero). Raises 6 when it is at or beyond the largest double;
// below the smallest double it is 0.
double nearestDouble(std::string_view digits, std::int64_t exponent);

}  // namespace prismola
