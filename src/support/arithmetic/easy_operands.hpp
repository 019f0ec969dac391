// Results that IEEE arithmetic defines exactly, computed with integers for
// the easy operands: normal numbers whose results stay normal and inside the
// ranges, where no flag that can fault is raised. Each gives nothing for any
// other operand, which then goes to an arithmetic unit. The results are those
// of every correct 80-bit arithmetic, and the masked flags they would raise
// are never read, so the checked operations take these paths first, whichever
// unit runs: they cost a fraction of a trip through the processor's registers
// or through the general software operations.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

#include "support/arithmetic/arithmetic_unit.hpp"
#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/extended_rounding.hpp"
#include "support/arithmetic/wide_integer.hpp"

namespace prismola::easy {

// Zeros, denormals, normals and infinities in their usual encodings.
inline bool isCanonical(Extended x) {
    const bool leading = x.significand >> 63;
    switch (x.exponentField()) {
        case 0: return !leading;
        case extendedMaxExponentField: return x.significand == leadingBit;
        default: return leading;
    }
}

// Sums and differences are exact in 128 bits when the exponents lie within
// 63 of each other; one rounding then gives the result.
inline std::optional<Extended> sum(Extended a, Extended b, bool subtract) {
    if (isZero(b) && isNormal(a)) return a;  // x - 0 and x + 0 are x
    if (isZero(a) && isNormal(b)) return subtract ? negated(b) : b;
    if (!isNormal(a) || !isNormal(b)) return std::nullopt;
    const bool negativeB = b.negative() != subtract;
    const auto key = [](Extended x) {
        return uint128{static_cast<std::uint64_t>(x.exponentField())} << 64 | x.significand;
    };
    const bool aIsBig = key(a) >= key(b);
    const Extended big = aIsBig ? a : b, small = aIsBig ? b : a;
    const bool bigNegative = aIsBig ? a.negative() : negativeB;
    const int distance = big.exponentField() - small.exponentField();
    if (distance > 63) return std::nullopt;
    const uint128 x = uint128{big.significand} << 63;
    const uint128 y = uint128{small.significand} << (63 - distance);
    const bool sameSign = a.negative() == negativeB;
    if (!sameSign && x == y) return signedZero(false);
    return roundedNormal(bigNegative, sameSign ? x + y : x - y, big.exponentField() - extendedBias + 1);
}

inline std::optional<Extended> product(Extended a, Extended b) {
    if (!isNormal(a) || !isNormal(b)) return std::nullopt;
    const int exponent = a.exponentField() + b.exponentField() - 2 * extendedBias + 1;
    return roundedNormal(a.negative() != b.negative(), uint128{a.significand} * b.significand, exponent);
}

// floor(n / d) and its remainder for d >= 2^63 and n < d * 2^64: one
// division instruction where there is one.
inline std::uint64_t divide128By64(uint128 n, std::uint64_t d, std::uint64_t& remainder) {
#if defined(__x86_64__)
    std::uint64_t q, r;
    asm("divq %[d]"
        : "=a"(q), "=d"(r)
        : [d] "r"(d), "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)));
    remainder = r;
    return q;
#else
    remainder = static_cast<std::uint64_t>(n % d);
    return static_cast<std::uint64_t>(n / d);
#endif
}

// The quotient of significands A / B lies in (1/2, 2): the 64-bit quotient of
// A * 2^64 / B (A < B) or A * 2^63 / B, and its remainder, decide the
// rounding exactly.
inline std::optional<Extended> quotient(Extended a, Extended b) {
    if (!isNormal(a) || !isNormal(b)) return std::nullopt;
    const bool below = a.significand < b.significand;
    std::uint64_t remainder;
    const std::uint64_t q = divide128By64(uint128{a.significand} << (below ? 64 : 63), b.significand, remainder);
    const int field = a.exponentField() - b.exponentField() + extendedBias - (below ? 1 : 0);
    const Rounded64 r = roundedSignificand(q, field, uint128{remainder} << 1, uint128{b.significand});
    if (r.exponent < 1 || r.exponent >= extendedMaxExponentField) return std::nullopt;
    return makeExtended(a.negative() != b.negative(), r.exponent, r.significand);
}

// The root of a positive normal value is normal; the remainder against the
// root decides the rounding (no exact halfway case exists).
inline std::optional<Extended> squareRoot(Extended a) {
    if (!isNormal(a) || a.negative()) return std::nullopt;
    const int e = a.exponentField() - extendedBias;
    const bool odd = (e & 1) != 0;
    // value = n * 2^(2k - 126): the significand shifted left by 63 or 64
    const uint128 n = uint128{a.significand} << (odd ? 64 : 63);
    const auto [root, remainder] = integerSquareRoot(n);
    const int field = ((e - (odd ? 1 : 0)) >> 1) + extendedBias;  // an even number halved exactly
    // Above the midpoint (r + 1/2)^2 = r^2 + r + 1/4 exactly when the
    // integer remainder exceeds r; never on it.
    const Rounded64 r = incremented(root, field, remainder > root);
    return makeExtended(false, r.exponent, r.significand);
}

inline std::optional<Ordering> order(Extended a, Extended b) {
    if (!isCanonical(a) || !isCanonical(b)) return std::nullopt;
    const uint128 ma = uint128{static_cast<std::uint64_t>(a.exponentField())} << 64 | a.significand;
    const uint128 mb = uint128{static_cast<std::uint64_t>(b.exponentField())} << 64 | b.significand;
    if (ma == 0 && mb == 0) return Ordering::Equal;
    if (a.negative() != b.negative()) return a.negative() ? Ordering::Less : Ordering::Greater;
    if (ma == mb) return Ordering::Equal;
    return (ma < mb) != a.negative() ? Ordering::Less : Ordering::Greater;
}

inline Extended fromInteger16(std::int16_t v) {
    return extendedOfInteger(v < 0, static_cast<std::uint32_t>(v < 0 ? -v : v));
}

inline Extended fromInteger32(std::int32_t v) {
    const auto magnitude = static_cast<std::uint32_t>(v);
    return extendedOfInteger(v < 0, v < 0 ? 0u - magnitude : magnitude);
}

// Every finite double, subnormal ones included, is a normal extended value.
inline std::optional<Extended> fromDouble(std::uint64_t bits) {
    if (doubleFields(bits).exponentField == doubleMaxExponentField) return std::nullopt;  // NaNs and infinities
    return extendedOfFiniteDouble(bits);
}

// |x| rounded to an integer, ties to even, for a normal x below 2^63; the
// result may be 2^63 itself.
inline std::uint64_t roundedMagnitude(Extended x) {
    return nearestInteger(x.significand, x.exponentField() - extendedBias).magnitude;
}

inline std::optional<Extended> roundToInteger(Extended a) {
    if (!isNormal(a)) return std::nullopt;
    if (a.exponentField() - extendedBias >= 63) return a;
    return extendedOfInteger(a.negative(), roundedMagnitude(a));
}

inline std::optional<Extended> scale(Extended a, std::int32_t i) {
    const std::int64_t field = std::int64_t{a.exponentField()} + i;
    if (!isNormal(a) || field < 1 || field >= extendedMaxExponentField) return std::nullopt;
    return makeExtended(a.negative(), static_cast<int>(field), a.significand);
}

template <class Integer>
std::optional<Integer> toInteger(Extended a) {
    if (isZero(a)) return Integer{0};
    if (!isNormal(a) || a.exponentField() - extendedBias > 62) return std::nullopt;
    const std::uint64_t q = roundedMagnitude(a);
    constexpr std::uint64_t limit = std::uint64_t{1} << (8 * sizeof(Integer) - 1);
    if (q > limit - (a.negative() ? 0 : 1)) return std::nullopt;  // out of range: invalid
    const auto magnitude = static_cast<std::int64_t>(q);
    return static_cast<Integer>(a.negative() ? -magnitude : magnitude);
}

// The store to a double, when the result is a normal double: the
// significand rounded to its top 53 bits.
inline std::optional<std::uint64_t> toDouble(Extended a) {
    const int e = a.exponentField() - extendedBias;
    if (!isNormal(a) || e < -1022 || e > 1023) return std::nullopt;
    const Rounded53 r = roundedToDouble(a.significand, e);
    const int field = r.exponent + doubleBias;
    if (field >= doubleMaxExponentField) return std::nullopt;  // overflow
    const std::uint64_t sign = a.negative() ? 1ULL << 63 : 0;
    return sign | std::uint64_t(field) << 52 | (r.significand & (doubleHiddenBit - 1));
}

// toDouble(fromInteger16(k) * fromDouble(w)) when w and the result are
// normal: the exact product of at most 68 bits rounded to 64 and then to 53
// bits, as the two steps round it.
inline std::optional<std::uint64_t> integerTimesDouble(std::int16_t k, std::uint64_t w) {
    const InterchangeFields d = doubleFields(w);
    if (k == 0 || d.exponentField == 0 || d.exponentField == doubleMaxExponentField) return std::nullopt;
    const bool negative = (k < 0) != d.negative;
    const auto magnitude = static_cast<std::uint64_t>(k < 0 ? -k : k);
    const uint128 exact = uint128{magnitude} * (doubleHiddenBit | d.fraction);  // * 2^(field - 1075)
    const std::optional<Extended> product = roundedNormal(negative, exact, d.exponentField - 1075 + 127);
    return product ? toDouble(*product) : std::nullopt;
}

// toDouble(a * b - sqrt((1 - s) * d)) for doubles a and b, 2^-64 <= s < 1
// and d > 0, all normal: 1 - s exact in 128 bits and rounded once, the other
// steps as above; nothing where a step could leave them.
[[gnu::flatten]] inline std::optional<std::uint64_t> productMinusRoot(std::uint64_t a, std::uint64_t b, Extended s,
                                                                      Extended d) {
    const InterchangeFields aFields = doubleFields(a), bFields = doubleFields(b);
    const int sExponent = s.exponentField() - extendedBias;
    if (aFields.exponentField == 0 || aFields.exponentField == doubleMaxExponentField || bFields.exponentField == 0 ||
        bFields.exponentField == doubleMaxExponentField || !isNormal(s) || s.negative() || sExponent >= 0 ||
        sExponent < -64 || !isNormal(d) || d.negative())
        return std::nullopt;
    const uint128 exactProduct = uint128{doubleHiddenBit | aFields.fraction} * (doubleHiddenBit | bFields.fraction);
    const std::optional<Extended> aTimesB =
        roundedNormal(aFields.negative != bFields.negative, exactProduct,
                      aFields.exponentField + bFields.exponentField - 2046 - 104 + 127);
    const uint128 exactD1 = (uint128{1} << 127) - (uint128{s.significand} << (64 + sExponent));  // * 2^-127
    const std::optional<Extended> d1 = roundedNormal(false, exactD1, 0);
    if (!aTimesB || !d1) return std::nullopt;
    const std::optional<Extended> r = product(*d1, d);
    if (!r) return std::nullopt;
    const std::optional<Extended> difference = sum(*aTimesB, *squareRoot(*r), true);
    return difference ? toDouble(*difference) : std::nullopt;
}

}  // namespace prismola::easy
