// The roundings of the software arithmetic: to nearest, ties to even, at the
// precision of the destination format, with gradual underflow. A result in
// the extended format rounds through the format's one rounding, a store to
// a double through the one rounding to 53 bits (both extended_rounding.hpp).
#include "support/arithmetic/extended_rounding.hpp"
#include "support/arithmetic/software/soft_extended_parts.hpp"

namespace prismola::soft {
namespace {

// significand * 2^(exponent - 127) as the rounding to a format takes it:
// normalised (bit 127 set), or for a value below the format's least normal
// exponent shifted right to that exponent, everything shifted out kept as
// one sticky bit. Tininess is judged after rounding: a value that rounds up
// to the smallest normal at full precision is not tiny.
struct Aligned {
    uint128 significand;
    std::int32_t exponent;
    bool tiny;
};

[[gnu::always_inline]] inline Aligned aligned(uint128 significand, std::int32_t exponent, Format format) {
    const int shift = leadingZeros(significand);
    significand <<= shift;
    exponent -= shift;
    if (exponent >= format.minExponent) return {significand, exponent, false};
    const int restBits = 128 - format.precision;
    const uint128 restMask = (uint128{1} << restBits) - 1;
    const uint128 half = uint128{1} << (restBits - 1);
    const uint128 allOnes = (uint128{1} << format.precision) - 1;
    // All ones kept and at least half a unit dropped: rounds up to 2^precision.
    const bool tiny = !(exponent == format.minExponent - 1 && (significand >> restBits) == allOnes &&
                        (significand & restMask) >= half);
    return {shiftRightSticky(significand, format.minExponent - exponent), format.minExponent, tiny};
}

std::uint8_t roundingFlags(bool inexact, bool tiny, bool overflow) {
    if (overflow) return OverflowFlag | InexactFlag;
    return static_cast<std::uint8_t>((inexact ? InexactFlag : 0) | (tiny && inexact ? UnderflowFlag : 0));
}

}  // namespace

Rounded roundToDouble(uint128 significand, std::int32_t exponent) {
    const Aligned a = aligned(significand, exponent, doubleFormat);
    // A branch, the common case first: measured faster here.
    const Rounded53 r = roundedToDouble<RoundingCode::Branch>(
        static_cast<std::uint64_t>(a.significand >> 64), a.exponent, static_cast<std::uint64_t>(a.significand) != 0);
    const bool overflow = r.exponent > doubleFormat.maxExponent;
    return {r.significand, r.exponent, overflow, roundingFlags(r.inexact, a.tiny, overflow)};
}

Flagged<Extended> roundExtended(bool negative, uint128 significand, std::int32_t exponent) {
    if (significand == 0) return {signedZero(negative), 0};
    const Aligned a = aligned(significand, exponent, extendedFormat);
    // A branch, the common case first: measured faster here than the add for
    // quotients and roots, a little slower for products.
    const Rounded64 r = roundedTop64<RoundingCode::Branch>(a.significand, a.exponent);
    const bool overflow = r.exponent > extendedFormat.maxExponent;
    const std::uint8_t flags = roundingFlags(static_cast<std::uint64_t>(a.significand) != 0, a.tiny, overflow);
    if (overflow) return {signedInfinity(negative), flags};
    // A subnormal result keeps its leading bit clear and has the field 0.
    const int field = (r.significand & leadingBit) ? r.exponent + extendedBias : 0;
    return {makeExtended(negative, field, r.significand), flags};
}

}  // namespace prismola::soft
