// The one rounding of the software arithmetic: to nearest, ties to even, at
// the precision of the destination format, with gradual underflow.
#include "support/arithmetic/software/soft_extended_parts.hpp"

namespace prismola::soft {

Rounded roundToFormat(uint128 significand, std::int32_t exponent, Format format) {
    const int shift = leadingZeros(significand);
    significand <<= shift;
    exponent -= shift;  // now significand * 2^(exponent - 127) with bit 127 set

    const int restBits = 128 - format.precision;
    const uint128 restMask = (uint128{1} << restBits) - 1;
    const uint128 half = uint128{1} << (restBits - 1);
    const uint128 allOnes = (uint128{1} << format.precision) - 1;

    // Tininess is judged after rounding: a value that rounds up to the
    // smallest normal at full precision is not tiny.
    bool tiny = false;
    if (exponent < format.minExponent) {
        tiny = !(exponent == format.minExponent - 1 && (significand >> restBits) == allOnes &&
                 (significand & restMask) >= half);
        significand = shiftRightSticky(significand, format.minExponent - exponent);
        exponent = format.minExponent;
    }
    uint128 kept = significand >> restBits;
    const uint128 rest = significand & restMask;
    if (rest > half ||
        roundsUp((kept & 1) != 0, rest, half)) {  // a branch, the common case first: measured faster here
        ++kept;
        if (kept >> format.precision) {
            kept >>= 1;
            ++exponent;
        }
    }
    std::uint8_t flags = 0;
    if (rest != 0) flags |= InexactFlag;
    if (tiny && rest != 0) flags |= UnderflowFlag;
    const bool overflow = exponent > format.maxExponent;
    if (overflow) flags |= OverflowFlag | InexactFlag;
    return {static_cast<std::uint64_t>(kept), exponent, overflow, flags};
}

Flagged<Extended> roundExtended(bool negative, uint128 significand, std::int32_t exponent) {
    if (significand == 0) return {signedZero(negative), 0};
    const Rounded r = roundToFormat(significand, exponent, extendedFormat);
    if (r.overflow) return {signedInfinity(negative), r.flags};
    const int field = (r.significand & leadingBit) ? r.exponent + extendedBias : 0;
    return {makeExtended(negative, field, r.significand), r.flags};
}

}  // namespace prismola::soft
