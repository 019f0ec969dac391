/*
 * Tries the fast first step of each primitive and computes the result with MPFR only when that
 * step yields nothing.
 */
#include "support/arithmetic/power/power_primitives.hpp"

#include "support/arithmetic/power/fast_power.hpp"

namespace prismola {

Extended mulLog2(Extended x, Extended y) {
    if (const auto fast = fastMulLog2(x, y)) return *fast;
    return mulLog2Reference(x, y);
}

Extended exp2Minus1(Extended f) {
    if (const auto fast = fastExp2Minus1(f)) return *fast;
    return exp2Minus1Reference(f);
}

}  // namespace prismola
