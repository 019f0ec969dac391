// Square root: the integer square root of the significand widened to 128
// bits, with the remainder deciding the round and sticky bits (an exact
// halfway case cannot occur).
#include "support/arithmetic/software/soft_extended_ops.hpp"
#include "support/arithmetic/wide_integer.hpp"

namespace prismola::soft {

Flagged<Extended> squareRoot(Extended a) {
    const Operand ua = unpack(a);
    if (const Special s = nanOperand(a, ua); s.taken) return s.result;
    if (ua.kind == Kind::Zero) return {a, 0};
    if (ua.negative) return {defaultNaN, InvalidFlag};
    if (ua.kind == Kind::Infinity) return {a, 0};

    // value = n * 2^(2k) with n the significand shifted left by 63 or 64.
    const bool odd = (ua.exponent & 1) != 0;
    const uint128 n = uint128{ua.significand} << (odd ? 64 : 63);
    const std::int32_t k = (ua.exponent - (odd ? 127 : 126)) / 2;
    const auto [r, remainder] = integerSquareRoot(n);
    const unsigned tail = remainder == 0 ? 0 : remainder > r ? 3 : 1;
    Flagged<Extended> result = roundExtended(false, ((uint128{r} << 2) | tail) << 62, k + 63);
    if (ua.denormal) result.flags |= DenormalFlag;
    return result;
}

}  // namespace prismola::soft
