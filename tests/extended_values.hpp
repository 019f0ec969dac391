// Extended values written as doubles in tests: x(v) is v, x2(v, e) is v * 2^e.
#pragma once

#include "support/arithmetic/arithmetic.hpp"

namespace prismola::testing {

inline Extended x(double v) { return fromDouble(v); }
inline Extended x2(double v, int exponent) { return scale(fromDouble(v), exponent); }

}  // namespace prismola::testing
