// The one rounding of the software arithmetic: to nearest, ties to even, at
// the precision of the destination format, with gradual underflow.
#include "support/arithmetic/software/soft_extended_parts.hpp"

namespace prismola::soft {
namespace {

int leadingZeros(Wide x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

bool roundsUp(Wide kept, Wide rest, Wide half) { return rest > half || (rest == half && (kept & 1)); }

}  // namespace

Rounded roundToFormat(Wide significand, std::int32_t exponent, Format format) {
    const int shift = leadingZeros(significand);
    significand <<= shift;
    exponent -= shift;  // now significand * 2^(exponent - 127) with bit 127 set

    const int restBits = 128 - format.precision;
    const Wide restMask = (Wide{1} << restBits) - 1;
    const Wide half = Wide{1} << (restBits - 1);
    const Wide allOnes = (Wide{1} << format.precision) - 1;

    // Tininess is judged after rounding: a value that rounds up to the
    // smallest normal at full precision is not tiny.
    bool tiny = false;
    if (exponent < format.minExponent) {
        tiny = !(exponent == format.minExponent - 1 && (significand >> restBits) == allOnes &&
                 (significand & restMask) >= half);
        significand = shiftRightSticky(significand, format.minExponent - exponent);
        exponent = format.minExponent;
    }
    Wide kept = significand >> restBits;
    const Wide rest = significand & restMask;
    if (roundsUp(kept, rest, half)) {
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

Flagged<Extended> roundExtended(bool negative, Wide significand, std::int32_t exponent) {
    if (significand == 0) return {signedZero(negative), 0};
    const Rounded r = roundToFormat(significand, exponent, extendedFormat);
    if (r.overflow) return {signedInfinity(negative), r.flags};
    const int field = (r.significand & leadingBit) ? r.exponent + extendedBias : 0;
    return {makeExtended(negative, field, r.significand), r.flags};
}

IntegerPart roundToInteger(std::uint64_t significand, std::int32_t exponent) {
    const int shift = 63 - exponent;
    if (shift <= 0) return {significand << -shift, false};
    if (shift > 64) return {0, true};
    const std::uint64_t kept = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t rest = shift == 64 ? significand : significand & ((1ULL << shift) - 1);
    const std::uint64_t half = 1ULL << (shift - 1);
    const bool up = rest > half || (rest == half && (kept & 1));
    return {kept + (up ? 1 : 0), rest != 0};
}

}  // namespace prismola::soft
