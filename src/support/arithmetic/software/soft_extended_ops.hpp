// The operations of the software 80-bit arithmetic, one short function
// each; soft_extended.cpp gathers them into the arithmetic unit.
#pragma once

#include "support/arithmetic/software/soft_extended_parts.hpp"

namespace prismola::soft {

Flagged<Extended> add(Extended a, Extended b);
Flagged<Extended> subtract(Extended a, Extended b);
Flagged<Extended> multiply(Extended a, Extended b);
Flagged<Extended> divide(Extended a, Extended b);
Flagged<Extended> squareRoot(Extended a);
Flagged<Extended> roundToInteger(Extended a);
Flagged<Extended> scale(Extended a, std::int32_t i);
Flagged<Ordering> compare(Extended a, Extended b);
Flagged<Extended> fromInteger16(std::int16_t v);
Flagged<Extended> fromInteger32(std::int32_t v);
Flagged<Extended> fromDouble(std::uint64_t bits);
Flagged<std::uint64_t> toDouble(Extended a);
Flagged<std::int16_t> toInteger16(Extended a);
Flagged<std::int32_t> toInteger32(Extended a);

}  // namespace prismola::soft
