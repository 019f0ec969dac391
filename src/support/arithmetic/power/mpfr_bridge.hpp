// Moving 80-bit values in and out of MPFR, and rounding an MPFR value to the
// extended format exactly as the format rounds (nearest-even, subnormals,
// overflow to infinity).
#pragma once

#include <cstdint>  // before mpfr.h: enables its intmax_t functions
#include <mpfr.h>

#include "support/arithmetic/extended.hpp"

namespace prismola {

// Sets r (precision >= 64) to x exactly. x must be finite.
void mpfrFromExtended(mpfr_t r, Extended x);

// Rounds the finite, infinite or zero value z to the nearest extended value.
Extended mpfrToExtended(const mpfr_t z);

}  // namespace prismola
