// The fast first step of the power primitives: integer fixed-point
// evaluations with a proven error bound, and a rounding test. Each gives the
// correctly rounded result, or nothing where it cannot be sure of it (a
// result near a rounding midpoint, subnormal or overflowing results,
// operands outside the primitive's domain); the caller then asks MPFR.
#pragma once

#include <optional>

#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/power/wide_fixed.hpp"

namespace prismola {

std::optional<Extended> fastMulLog2(Extended x, Extended y);
std::optional<Extended> fastExp2Minus1(Extended f);

// The approximations before their rounding, with the relative error bounds
// derived in fast_log2.cpp and fast_exp2.cpp; the tests measure them.
struct Approximation {
    bool negative;
    wide::Wide value;
};
inline constexpr double log2ProductErrorBound = 0x1p-90;  // proven: 2^-90.9
inline constexpr double exp2Minus1ErrorBound = 0x1p-90;   // proven: 2^-90.3

// x, y normal, y > 0 and not a power of two.
Approximation approximateLog2Product(Extended x, Extended y);
// f normal, 0 < f <= 0.5.
Approximation approximateExp2Minus1(Extended f);

}  // namespace prismola
