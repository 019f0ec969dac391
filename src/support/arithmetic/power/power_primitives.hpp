// The two primitives of the power operation, each the correctly rounded
// 80-bit value (one rounding to nearest-even of the exact result, subnormals
// as the extended format has them). Both arithmetics use these, so a power
// never depends on which arithmetic runs.
#pragma once

#include "support/arithmetic/extended.hpp"

namespace prismola {

// x * log2(y), for finite non-zero x and finite positive y with a normal
// exponent (the caller has already sent zeros and denormals elsewhere).
Extended mulLog2(Extended x, Extended y);

// 2^f - 1 for 0 <= f <= 0.5.
Extended exp2Minus1(Extended f);

// The same results computed with MPFR alone, without the fast first step.
// The tests and benchmarks compare against them.
Extended mulLog2Reference(Extended x, Extended y);
Extended exp2Minus1Reference(Extended f);

}  // namespace prismola
