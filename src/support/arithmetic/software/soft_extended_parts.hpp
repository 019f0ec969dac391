// The pieces every operation of the software 80-bit arithmetic is built from:
// an operand taken apart into its class and exact value, the rounding to
// the extended format and to a double, and the rules for NaN results.
//
// Encodings outside the normal classes follow what the processor does
// with them (checked against it by the differential test):
// - pseudo-denormals (exponent field 0, leading bit set) are denormal
//   operands: they raise the denormal flag and count with exponent 1, so
//   they have the value of their bits; no result is ever one.
// - unnormals (exponent field 1 ... 7FFE, leading bit clear), pseudo-
//   infinities and pseudo-NaNs (field 7FFF, leading bit clear) are
//   unsupported operands: invalid, and the default NaN (or the integer
//   indefinite, or unordered) as result.
// The flags follow the processor too: an invalid operation or a division
// by zero raises only its own flag, a denormal operand of a store to a
// single, double or integer raises none, and underflow is raised only for
// a tiny result that is also inexact (all exceptions masked).
#pragma once

#include <bit>
#include <cstdint>

#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/arithmetic_unit.hpp"
#include "support/arithmetic/wide_integer.hpp"

namespace prismola::soft {

enum class Kind : std::uint8_t { Zero, Finite, Infinity, QuietNaN, SignalingNaN, Unsupported };

// A finite operand is significand * 2^(exponent - 63) with the significand
// normalised (bit 63 set), whatever its encoding.
struct Operand {
    Kind kind;
    bool negative;
    bool denormal;  // exponent field 0: a denormal operand for the flags
    std::int32_t exponent;
    std::uint64_t significand;
};

inline constexpr std::uint64_t quietBit = 1ULL << 62;
inline constexpr Extended defaultNaN = makeExtended(true, extendedMaxExponentField, leadingBit | quietBit);

[[gnu::always_inline]] inline Operand unpack(Extended x) {
    const bool negative = x.negative();
    const int field = x.exponentField();
    const std::uint64_t s = x.significand;
    if (field == extendedMaxExponentField) {
        if (!(s & leadingBit)) return {Kind::Unsupported, negative, false, 0, s};
        if ((s << 1) == 0) return {Kind::Infinity, negative, false, 0, s};
        return {(s & quietBit) ? Kind::QuietNaN : Kind::SignalingNaN, negative, false, 0, s};
    }
    if (field == 0) {
        if (s == 0) return {Kind::Zero, negative, false, 0, 0};
        const FiniteParts parts = finiteParts(x);
        return {Kind::Finite, negative, true, parts.exponent, parts.significand};
    }
    if (!(s & leadingBit)) return {Kind::Unsupported, negative, false, 0, s};
    return {Kind::Finite, negative, false, field - extendedBias, s};
}

constexpr bool isNaNKind(Kind k) { return k == Kind::QuietNaN || k == Kind::SignalingNaN; }

constexpr Extended quieted(Extended x) {
    x.significand |= quietBit;
    return x;
}

// Shifts right, keeping in the lowest bit whether anything non-zero fell out.
inline uint128 shiftRightSticky(uint128 x, int count) {
    if (count <= 0) return x;
    if (count >= 128) return x != 0 ? 1 : 0;
    return (x >> count) | ((x << (128 - count)) != 0 ? 1 : 0);
}

struct Format {
    int precision;    // significand bits, the leading one included
    int minExponent;  // of the smallest normal
    int maxExponent;  // of the largest finite
};

inline constexpr Format extendedFormat{64, 1 - extendedBias, extendedBias};
inline constexpr Format doubleFormat{53, -1022, 1023};

// A value rounded to a format: significand * 2^(exponent - precision + 1),
// the significand below 2^(precision - 1) only for a subnormal result.
struct Rounded {
    std::uint64_t significand;
    std::int32_t exponent;
    bool overflow;
    std::uint8_t flags;
};

// Rounds significand * 2^(exponent - 127), significand non-zero, to nearest
// even at a double's precision, subnormals included: a store to a double,
// through the one rounding to 53 bits.
Rounded roundToDouble(uint128 significand, std::int32_t exponent);

// The same rounded to the extended format and packed with its sign, through
// the format's one rounding.
Flagged<Extended> roundExtended(bool negative, uint128 significand, std::int32_t exponent);

// An exact operand packed again in its canonical encoding.
inline Flagged<Extended> repack(const Operand& x) {
    return roundExtended(x.negative, uint128{x.significand} << 64, x.exponent);
}

// The result of a two-operand operation when either operand is a NaN or
// unsupported; not taken when neither is.
struct Special {
    bool taken;
    Flagged<Extended> result;
};
Special nanOperands(Extended a, const Operand& ua, Extended b, const Operand& ub);

// The result of a one-operand operation on a NaN or unsupported operand.
inline Special nanOperand(Extended a, const Operand& ua) {
    if (ua.kind == Kind::Unsupported) return {true, {defaultNaN, InvalidFlag}};
    if (ua.kind == Kind::QuietNaN) return {true, {a, 0}};
    if (ua.kind == Kind::SignalingNaN) return {true, {quieted(a), InvalidFlag}};
    return {false, {}};
}

inline std::uint8_t denormalFlag(const Operand& a, const Operand& b) {
    return (a.denormal || b.denormal) ? DenormalFlag : 0;
}

}  // namespace prismola::soft
