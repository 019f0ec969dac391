// Multiplication and division. The product of two 64-bit significands is
// exact in 128 bits; the quotient carries its remainder as a round bit
// (remainder at least half the divisor) and a sticky bit (any other
// non-zero remainder), which is all a later rounding needs.
#include "support/arithmetic/software/soft_extended_ops.hpp"

namespace prismola::soft {

Flagged<Extended> multiply(Extended a, Extended b) {
    const Operand ua = unpack(a), ub = unpack(b);
    if (const Special s = nanOperands(a, ua, b, ub); s.taken) return s.result;
    const bool negative = ua.negative != ub.negative;
    const std::uint8_t denormal = denormalFlag(ua, ub);
    if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
        if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return {defaultNaN, InvalidFlag};
        return {signedInfinity(negative), denormal};
    }
    if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return {signedZero(negative), denormal};
    Flagged<Extended> r =
        roundExtended(negative, uint128{ua.significand} * ub.significand, ua.exponent + ub.exponent + 1);
    r.flags |= denormal;
    return r;
}

Flagged<Extended> divide(Extended a, Extended b) {
    const Operand ua = unpack(a), ub = unpack(b);
    if (const Special s = nanOperands(a, ua, b, ub); s.taken) return s.result;
    const bool negative = ua.negative != ub.negative;
    const std::uint8_t denormal = denormalFlag(ua, ub);
    if (ua.kind == Kind::Infinity) {
        if (ub.kind == Kind::Infinity) return {defaultNaN, InvalidFlag};
        return {signedInfinity(negative), denormal};
    }
    if (ub.kind == Kind::Infinity) return {signedZero(negative), denormal};
    if (ub.kind == Kind::Zero) {
        if (ua.kind == Kind::Zero) return {defaultNaN, InvalidFlag};
        return {signedInfinity(negative), ZeroDivideFlag};  // no denormal flag with it
    }
    if (ua.kind == Kind::Zero) return {signedZero(negative), denormal};

    const uint128 numerator = uint128{ua.significand} << 64;
    const uint128 quotient = numerator / ub.significand;
    const uint128 remainder = numerator % ub.significand;
    const uint128 twice = remainder << 1;
    const unsigned roundBit = twice >= ub.significand ? 1 : 0;
    const unsigned stickyBit = remainder != 0 && twice != ub.significand ? 1 : 0;
    const uint128 significand = ((quotient << 2) | (roundBit << 1) | stickyBit) << 60;
    Flagged<Extended> r = roundExtended(negative, significand, ua.exponent - ub.exponent + 1);
    r.flags |= denormal;
    return r;
}

}  // namespace prismola::soft
