// Results that IEEE arithmetic defines exactly, computed with integers for
// the easy operands: normal numbers whose results stay normal and inside the
// ranges, where no flag that can fault is raised. Each gives nothing for any
// other operand, which then goes to an arithmetic unit. The results are those
// of every correct 80-bit arithmetic, and the masked flags they would raise
// are never read, so the checked operations take these paths first, whichever
// unit runs: they cost a fraction of a trip through the processor's registers
// or through the general software operations.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/arithmetic_unit.hpp"

namespace prismola::exact {

using Wide = unsigned __int128;

inline bool isNormal(Extended x) {
    return x.exponentField() != 0 && x.exponentField() != extendedMaxExponentField && (x.significand >> 63) != 0;
}

inline bool isZero(Extended x) { return x.exponentField() == 0 && x.significand == 0; }

// Zeros, denormals, normals and infinities in their usual encodings.
inline bool isCanonical(Extended x) {
    const bool leading = x.significand >> 63;
    switch (x.exponentField()) {
        case 0:
            return !leading;
        case extendedMaxExponentField:
            return x.significand == 1ULL << 63;
        default:
            return leading;
    }
}

// exact * 2^(exponent - 127) rounded to nearest-even, when normal.
inline std::optional<Extended> roundedNormal(bool negative, Wide exact, int exponent) {
    const int zeros = exact >> 64 ? std::countl_zero(static_cast<std::uint64_t>(exact >> 64))
                                  : 64 + std::countl_zero(static_cast<std::uint64_t>(exact));
    exact <<= zeros;
    exponent -= zeros;
    std::uint64_t q = static_cast<std::uint64_t>(exact >> 64);
    const auto rest = static_cast<std::uint64_t>(exact);
    // An add, not a branch: rounding up and down are about as likely.
    q += rest > 1ULL << 63 || (rest == 1ULL << 63 && (q & 1)) ? 1 : 0;
    if (q == 0) [[unlikely]] q = 1ULL << 63, ++exponent;
    const int field = exponent + extendedBias;
    if (field < 1 || field >= extendedMaxExponentField) return std::nullopt;
    return makeExtended(negative, field, q);
}

// Sums and differences are exact in 128 bits when the exponents lie within
// 63 of each other; one rounding then gives the result.
inline std::optional<Extended> sum(Extended a, Extended b, bool subtract) {
    if (isZero(b) && isNormal(a)) return a;  // x - 0 and x + 0 are x
    if (isZero(a) && isNormal(b)) return subtract ? negated(b) : b;
    if (!isNormal(a) || !isNormal(b)) return std::nullopt;
    const bool negativeB = b.negative() != subtract;
    const auto key = [](Extended x) { return Wide{static_cast<std::uint64_t>(x.exponentField())} << 64 | x.significand; };
    const bool aIsBig = key(a) >= key(b);
    const Extended big = aIsBig ? a : b, small = aIsBig ? b : a;
    const bool bigNegative = aIsBig ? a.negative() : negativeB;
    const int distance = big.exponentField() - small.exponentField();
    if (distance > 63) return std::nullopt;
    const Wide x = Wide{big.significand} << 63;
    const Wide y = Wide{small.significand} << (63 - distance);
    const bool sameSign = a.negative() == negativeB;
    if (!sameSign && x == y) return makeExtended(false, 0, 0);
    return roundedNormal(bigNegative, sameSign ? x + y : x - y, big.exponentField() - extendedBias + 1);
}

inline std::optional<Extended> product(Extended a, Extended b) {
    if (!isNormal(a) || !isNormal(b)) return std::nullopt;
    const int exponent = a.exponentField() + b.exponentField() - 2 * extendedBias + 1;
    return roundedNormal(a.negative() != b.negative(), Wide{a.significand} * b.significand, exponent);
}

// floor(n / d) and its remainder for d >= 2^63 and n < d * 2^64: one
// division instruction where there is one.
inline std::uint64_t divideWide(Wide n, std::uint64_t d, std::uint64_t& remainder) {
#if defined(__x86_64__)
    std::uint64_t q, r;
    asm("divq %[d]" : "=a"(q), "=d"(r) : [d] "r"(d), "a"(static_cast<std::uint64_t>(n)),
        "d"(static_cast<std::uint64_t>(n >> 64)));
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
    std::uint64_t q = divideWide(Wide{a.significand} << (below ? 64 : 63), b.significand, remainder);
    int field = a.exponentField() - b.exponentField() + extendedBias - (below ? 1 : 0);
    const Wide twice = Wide{remainder} << 1;
    q += twice > b.significand || (twice == b.significand && (q & 1)) ? 1 : 0;
    if (q == 0) [[unlikely]] q = 1ULL << 63, ++field;
    if (field < 1 || field >= extendedMaxExponentField) return std::nullopt;
    return makeExtended(a.negative() != b.negative(), field, q);
}

// floor(sqrt(n)) for 2^126 <= n < 2^128, and n minus its square: a double
// estimate from the top 64 bits (within 2^12 of the root), one correction
// step from the exact residual, which leaves it within one of the root, and
// a last adjustment by the remainder. The correction multiplies by
// 1 / (2 root), made while the residual is: no step waits on a division.
struct IntegerRoot {
    std::uint64_t root;
    Wide remainder;
};

inline IntegerRoot integerSquareRoot(Wide n) {
    // Through signed conversions (an unsigned one takes a branch): the top
    // 63 bits give the estimate as well.
    const auto top = static_cast<std::int64_t>(n >> 65);
    const double root = __builtin_sqrt(static_cast<double>(top) * 2);  // sqrt(n) * 2^-32
    const double halfInverse = 0x1p-33 / root;                         // 1 / (2 sqrt(n))
    // (kept below 2^64, within 2^12 of the largest root)
    const double half = std::min(root * 0x1p31, 0x1p63 - 0x1p10);
    std::uint64_t r = static_cast<std::uint64_t>(static_cast<std::int64_t>(half)) << 1;
    const auto residual = static_cast<__int128>(n - Wide{r} * r);  // |residual| < 2^78
    const double step = static_cast<double>(static_cast<std::int64_t>(residual >> 16)) * 0x1p16 * halfInverse;
    r += static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
    const Wide remainder = n - Wide{r} * r;  // negative as a signed value when r is one too large
    const Wide twice = Wide{r} << 1;
    if (static_cast<__int128>(remainder) < 0) return {r - 1, remainder + twice - 1};
    if (remainder > twice) return {r + 1, remainder - twice - 1};
    return {r, remainder};
}

// The root of a positive normal value is normal; the remainder against the
// root decides the rounding (no exact halfway case exists).
inline std::optional<Extended> squareRoot(Extended a) {
    if (!isNormal(a) || a.negative()) return std::nullopt;
    const int e = a.exponentField() - extendedBias;
    const bool odd = (e & 1) != 0;
    // value = n * 2^(2k - 126): the significand shifted left by 63 or 64
    const Wide n = Wide{a.significand} << (odd ? 64 : 63);
    auto [r, remainder] = integerSquareRoot(n);
    int field = ((e - (odd ? 1 : 0)) >> 1) + extendedBias;  // an even number halved exactly
    if (remainder > r) {
        if (++r == 0) r = 1ULL << 63, ++field;
    }
    return makeExtended(false, field, r);
}

inline std::optional<Ordering> order(Extended a, Extended b) {
    if (!isCanonical(a) || !isCanonical(b)) return std::nullopt;
    const Wide ma = Wide{static_cast<std::uint64_t>(a.exponentField())} << 64 | a.significand;
    const Wide mb = Wide{static_cast<std::uint64_t>(b.exponentField())} << 64 | b.significand;
    if (ma == 0 && mb == 0) return Ordering::Equal;
    if (a.negative() != b.negative()) return a.negative() ? Ordering::Less : Ordering::Greater;
    if (ma == mb) return Ordering::Equal;
    return (ma < mb) != a.negative() ? Ordering::Less : Ordering::Greater;
}

inline Extended fromInteger(bool negative, std::uint32_t magnitude) {
    if (magnitude == 0) return {};
    const int shift = std::countl_zero(std::uint64_t{magnitude});
    return makeExtended(negative, extendedBias + 63 - shift, std::uint64_t{magnitude} << shift);
}

inline Extended fromInteger16(std::int16_t v) {
    return fromInteger(v < 0, static_cast<std::uint32_t>(v < 0 ? -v : v));
}

inline Extended fromInteger32(std::int32_t v) {
    const auto magnitude = static_cast<std::uint32_t>(v);
    return fromInteger(v < 0, v < 0 ? 0u - magnitude : magnitude);
}

// Every finite double, subnormal ones included, is a normal extended value.
inline std::optional<Extended> fromDouble(std::uint64_t bits) {
    const int field = static_cast<int>(bits >> 52 & 0x7FF);
    if (field == 0x7FF) return std::nullopt;  // NaNs and infinities
    const bool negative = bits >> 63;
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    if (field != 0) return makeExtended(negative, field + extendedBias - 1023, 1ULL << 63 | fraction << 11);
    if (fraction == 0) return makeExtended(negative, 0, 0);
    const int shift = std::countl_zero(fraction);
    return makeExtended(negative, extendedBias - 1011 - shift, fraction << shift);
}

// |x| rounded to an integer, ties to even, for a normal x below 2^63; the
// result may be 2^63 itself.
inline std::uint64_t roundedMagnitude(Extended x) {
    const int e = x.exponentField() - extendedBias;
    if (e < -1) return 0;
    if (e == -1) return x.significand == 1ULL << 63 ? 0u : 1u;
    const int dropped = 63 - e;
    std::uint64_t q = x.significand >> dropped;
    const std::uint64_t rest = x.significand & ((1ULL << dropped) - 1);
    const std::uint64_t half = 1ULL << (dropped - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
    return q;
}

inline std::optional<Extended> roundToInteger(Extended a) {
    if (!isNormal(a)) return std::nullopt;
    if (a.exponentField() - extendedBias >= 63) return a;
    const std::uint64_t q = roundedMagnitude(a);
    if (q == 0) return makeExtended(a.negative(), 0, 0);
    const int shift = std::countl_zero(q);
    return makeExtended(a.negative(), extendedBias + 63 - shift, q << shift);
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

// The store to a double, when the result is a normal double.
inline std::optional<std::uint64_t> toDouble(Extended a) {
    const int e = a.exponentField() - extendedBias;
    if (!isNormal(a) || e < -1022 || e > 1023) return std::nullopt;
    std::uint64_t q = a.significand >> 11;
    const std::uint64_t rest = a.significand & 0x7FF;
    q += rest > 0x400 || (rest == 0x400 && (q & 1)) ? 1 : 0;
    int field = e + 1023;
    if (q == 1ULL << 53) q >>= 1, ++field;
    if (field > 2046) return std::nullopt;  // overflow
    const std::uint64_t sign = a.negative() ? 1ULL << 63 : 0;
    return sign | std::uint64_t(field) << 52 | (q & ((1ULL << 52) - 1));
}

// toDouble(fromInteger16(k) * fromDouble(w)) when w and the result are
// normal: the exact product of at most 68 bits rounded to 64 and then to 53
// bits, as the two steps round it.
inline std::optional<std::uint64_t> integerTimesDouble(std::int16_t k, std::uint64_t w) {
    const int field = static_cast<int>(w >> 52 & 0x7FF);
    if (k == 0 || field == 0 || field == 0x7FF) return std::nullopt;
    const bool negative = (k < 0) != (w >> 63 != 0);
    const auto magnitude = static_cast<std::uint64_t>(k < 0 ? -k : k);
    const Wide exact = Wide{magnitude} * ((1ULL << 52) | (w & ((1ULL << 52) - 1)));  // * 2^(field - 1075)
    const std::optional<Extended> product = roundedNormal(negative, exact, field - 1075 + 127);
    return product ? toDouble(*product) : std::nullopt;
}

// The row step toDouble(ck * c - sqrt((1 - s) * d)) for doubles ck and c,
// 2^-64 <= s < 1 and d > 0, all normal: 1 - s exact in 128 bits and rounded
// once, the other steps as above; nothing where a step could leave them.
[[gnu::flatten]] inline std::optional<std::uint64_t> rowDifference(std::uint64_t ck, std::uint64_t c, Extended s, Extended d) {
    constexpr std::uint64_t fraction = (1ULL << 52) - 1;
    const int ckField = static_cast<int>(ck >> 52 & 0x7FF), cField = static_cast<int>(c >> 52 & 0x7FF);
    const int sExponent = s.exponentField() - extendedBias;
    if (ckField == 0 || ckField == 0x7FF || cField == 0 || cField == 0x7FF || !isNormal(s) || s.negative() ||
        sExponent >= 0 || sExponent < -64 || !isNormal(d) || d.negative())
        return std::nullopt;
    const Wide exactA = Wide{(1ULL << 52) | (ck & fraction)} * ((1ULL << 52) | (c & fraction));
    const std::optional<Extended> a = roundedNormal((ck ^ c) >> 63 != 0, exactA, ckField + cField - 2046 - 104 + 127);
    const Wide exactD1 = (Wide{1} << 127) - (Wide{s.significand} << (64 + sExponent));  // * 2^-127
    const std::optional<Extended> d1 = roundedNormal(false, exactD1, 0);
    if (!a || !d1) return std::nullopt;
    const std::optional<Extended> r = product(*d1, d);
    if (!r) return std::nullopt;
    const std::optional<Extended> difference = sum(*a, *squareRoot(*r), true);
    return difference ? toDouble(*difference) : std::nullopt;
}

}  // namespace prismola::exact
