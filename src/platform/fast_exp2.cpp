// 2^f - 1 for 0 <= f <= 0.5 in 128-bit integer arithmetic.
//
// f = j1/64 + j2/4096 + g with 0 <= g < 2^-12, read off f * 2^128 exactly.
// With 1 + a = 2^(j1/64) 2^(j2/4096) from two tables (A, B: 2^(j/64) - 1,
// 2^(j/4096) - 1) and q = 2^g - 1 = g P(g), P by its series to g^7:
//   2^f - 1 = a + q + a q,  a = A + B + A B.
// Below 2^-12 (j1 = j2 = 0) the result is f P(f), multiplied in floating
// form so that tiny f keeps its full relative accuracy.
//
// Error bound, in units u = 2^-128:
//  - P: the dropped tail is below ln2^9 / 9! * g^8 / (1 - g) < 2^-119.2.
//    P = p12 + g^2 (p34 + g^2 (p56 + g^2 p78)), p_ab = d_a + d_b g: each
//    coefficient is within u/2, each product truncates by less than u (and
//    the truncation of a tiny f to g adds less than u to each product with
//    g), g^2 is within 3u, inner errors shrink by g^2 < 2^-24:
//    |P(g) - (2^g - 1)/g| < 2^-119.2 + 4 u < 2^-119.1.
//  - f < 2^-12: relative error of P below 2^-119.1 / ln 2 < 2^-118.6, plus
//    the truncated product with f, 2^-126.4: below 2^-118.5 in all.
//  - f >= 2^-12: a within 1/2 + 1/2 + 1 + 0.22 = 2.22 u; q within
//    1 + g 2^-119.1 < 1.12 u; the result a + q + a q within
//    2.22 + 1.12 + 1 + 0.415 * 1.12 < 4.81 u of 2^f - 1, which is at least
//    2^-12.528: relative error below 2^-113.2.
// The rounding test uses a window of 2^-104 of the value.
#include "platform/fast_power.hpp"

#include <cstdint>

#include "platform/fast_power_tables.hpp"
#include "platform/wide_fixed.hpp"

namespace prismola {
namespace {

using namespace wide;
namespace tables = power_tables;


// (2^g - 1) / g * 2^128 for g * 2^128, g < 2^-12: pairs d_n + d_(n+1) g in
// powers of g^2, so that the products do not wait on each other.
u128 seriesQuotient(u128 g) {
    static_assert(tables::expTerms == 8);
    const auto d = [](int n) { return fromParts(tables::expSeries[n - 1]); };
    const u128 g2 = mulHigh(g, g);
    const u128 p12 = d(1) + mulHigh(g, d(2)), p34 = d(3) + mulHigh(g, d(4));
    const u128 p56 = d(5) + mulHigh(g, d(6)), p78 = d(7) + mulHigh(g, d(8));
    return p12 + mulHigh(g2, p34 + mulHigh(g2, p56 + mulHigh(g2, p78)));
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
        u128 g = 0;
        if (shift >= 0)
            g = u128{f.significand} << shift;
        else if (shift > -64)
            g = f.significand >> -shift;
        return {false, normalised(mulTop(f.significand, seriesQuotient(g)), e - 127)};
    }

    const u128 fixed = u128{f.significand} << shift;
    const u128 A = fromParts(tables::expFirst[static_cast<int>(fixed >> 122)]);
    const u128 B = fromParts(tables::expSecond[static_cast<int>(fixed >> 116) & 63]);
    const u128 g = fixed & ((one128 << 116) - 1);
    const u128 a = A + B + mulHigh(A, B);
    const u128 q = mulHigh(g, seriesQuotient(g));
    return {false, normalised(a + q + mulHigh(a, q), -128)};
}

}  // namespace prismola
