// 2^f - 1 for 0 <= f <= 0.5 in 128-bit integer arithmetic.
//
// f = j1/64 + j2/4096 + g with 0 <= g < 2^-12, read off f * 2^128 exactly.
// With 1 + a = 2^(j1/64) 2^(j2/4096) from two tables (A, B: 2^(j/64) - 1,
// 2^(j/4096) - 1) and q = 2^g - 1 = g P(g), P by its series to g^6:
//   2^f - 1 = a + q + a q,  a = A + B + A B.
// Below 2^-12 (j1 = j2 = 0) the result is f P(f), multiplied in floating
// form so that tiny f keeps its full relative accuracy.
//
// Error bound, in units u = 2^-128:
//  - P: the series kept to d7 g^6 leaves a tail below
//    ln2^8 / 8! * g^7 / (1 - g) < 2^-103.5. P = d1 + d2 g + g^2 R with
//    R = d3 + g (d4 + g (d5 + g (d6 + g d7))) in 64-bit fixed point (2^-68
//    units): each coefficient is within half a unit, each product floors by
//    less than one unit, g there is g floored to 2^-76, so each Horner step
//    adds at most 1.51 units and R is within 2^-67.4. With g^2 within u and
//    its product with R floored by less than 2^-4 u: g^2 R is within
//    2^-67.4 * 2^-24 + 2u < 2^-91.39; d1 and d2 g add less than 2u (and the
//    truncation of a tiny f to g less than u to the product with d2):
//    |P(g) - (2^g - 1)/g| < 2^-91.39 + 2^-103.5 + 5u < 2^-91.38.
//  - f < 2^-12: relative error of P below 2^-91.38 / ln 2 < 2^-90.85, plus
//    the truncated product with f, 2^-126.4: below 2^-90.8 in all.
//  - f >= 2^-12: a within 1/2 + 1/2 + 1 + 0.22 = 2.22 u; q = g P within
//    1 + g 2^-91.38 < 2^-103.38 + u; the result a + q + a q within
//    (1 + 0.415) 2^-103.38 + 5 u < 2^-102.87 of 2^f - 1, which is at least
//    2^-12.528: relative error below 2^-90.34.
// The rounding test uses a window of 2^-87 of the value, and a result
// within it of a rounding midpoint goes to MPFR: about one call in 2^23.
#include "support/arithmetic/power/fast_power.hpp"

#include <cstdint>

#include "support/arithmetic/power/fast_power_tables.hpp"
#include "support/arithmetic/power/wide_fixed.hpp"

namespace prismola {
namespace {

using namespace wide;
namespace tables = power_tables;

// (2^g - 1) / g * 2^128 for g * 2^128, g < 2^-12: d1 + d2 g in 128 bits,
// the rest of the series to g^6 in 64 bits, which is all that g^2 < 2^-24
// leaves of their weight.
uint128 seriesQuotient(uint128 g) {
    static_assert(tables::expShortTerms == 5);
    const auto d = [](int n) { return fromParts(tables::expSeries[n - 1]); };
    const auto dShort = [](int n) { return tables::expSeriesShort[n - 3]; };  // * 2^68
    const auto g76 = static_cast<std::uint64_t>(g >> 52);                     // g * 2^76
    std::uint64_t r = dShort(7);
    for (int n = 6; n >= 3; --n) r = dShort(n) + static_cast<std::uint64_t>(uint128{g76} * r >> 76);
    const uint128 g2 = mulHigh(g, g);  // g^2 * 2^128
    return d(1) + mulHigh(g, d(2)) + (mulTop(r, g2) >> 4);
}

}  // namespace

std::optional<Extended> fastExp2Minus1(Extended f) {
    if (f.significand == 0 && f.exponentField() == 0) return f;
    if (f.negative() || f.exponentField() == 0 || (f.significand & leadingBit) == 0) return std::nullopt;
    const int e = f.exponentField() - extendedBias;  // f in [2^e, 2^(e+1))
    if (e > -1 || (e == -1 && f.significand != leadingBit)) return std::nullopt;
    return roundWithin(false, approximateExp2Minus1(f).value, roundingWindow);
}

Approximation approximateExp2Minus1(Extended f) {
    const int e = f.exponentField() - extendedBias;
    const int shift = e + 65;  // f * 2^128 = significand * 2^shift
    if (e < -12) {
        uint128 g = 0;
        if (shift >= 0)
            g = uint128{f.significand} << shift;
        else if (shift > -64)
            g = f.significand >> -shift;
        return {false, normalised(mulTop(f.significand, seriesQuotient(g)), e - 127)};
    }

    const uint128 fixed = uint128{f.significand} << shift;
    const uint128 A = fromParts(tables::expFirst[static_cast<int>(fixed >> 122)]);
    const uint128 B = fromParts(tables::expSecond[static_cast<int>(fixed >> 116) & 63]);
    const uint128 g = fixed & ((uint128{1} << 116) - 1);
    const uint128 a = A + B + mulHigh(A, B);
    const uint128 q = mulHigh(g, seriesQuotient(g));
    return {false, normalised(a + q + mulHigh(a, q), -128)};
}

}  // namespace prismola
