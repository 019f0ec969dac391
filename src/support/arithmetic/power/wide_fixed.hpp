// 128-bit integer helpers of the fast power primitives: products of 128-bit
// fixed-point numbers, a normalised 128-bit significand with an exponent, and
// the rounding of such an approximation to the extended format when its error
// bound allows only one result.
#pragma once

#include <cstdint>
#include <optional>

#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/extended_rounding.hpp"
#include "support/arithmetic/power/fast_power_tables.hpp"
#include "support/arithmetic/wide_integer.hpp"

namespace prismola::wide {

constexpr uint128 fromParts(power_tables::Parts128 p) { return (uint128{p.hi} << 64) | p.lo; }
constexpr int128 signedFromParts(power_tables::Parts128 p) { return static_cast<int128>(fromParts(p)); }

// floor(a * b / 2^128), exact.
constexpr uint128 mulHigh(uint128 a, uint128 b) {
    const auto a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const uint128 p00 = uint128{a0} * b0, p01 = uint128{a0} * b1, p10 = uint128{a1} * b0, p11 = uint128{a1} * b1;
    const uint128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    return p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
}

// -v when `negative`, else v, without a branch: the signs of the reduced
// arguments change from call to call, and a mispredicted branch costs more
// than the arithmetic.
constexpr uint128 negatedIf(bool negative, uint128 v) {
    const uint128 mask = 0 - static_cast<uint128>(negative);
    return (v ^ mask) - mask;
}

constexpr uint128 magnitudeOf(int128 v) { return negatedIf(v < 0, static_cast<uint128>(v)); }

// floor(a * b / 2^64): the top 128 bits of a 64 x 128-bit product.
constexpr uint128 mulTop(std::uint64_t a, uint128 b) {
    const uint128 low = uint128{a} * static_cast<std::uint64_t>(b);
    return uint128{a} * static_cast<std::uint64_t>(b >> 64) + (low >> 64);
}

// significand * 2^(exponent - 127), significand in [2^127, 2^128): the value
// lies in [2^exponent, 2^(exponent + 1)).
struct Wide {
    uint128 significand;
    int exponent;
};

// magnitude * 2^scale, magnitude != 0, normalised without loss.
constexpr Wide normalised(uint128 magnitude, int scale) {
    const int shift = leadingZeros(magnitude);
    return {magnitude << shift, scale + 127 - shift};
}

// Both fast primitives use a window of 2^-87 of the value: 2^40 units of
// the last bit of a 128-bit significand, wider than their error bounds
// (2^-90.3 at most, below 2^38 units) by a factor of four.
inline constexpr std::uint64_t roundingWindow = 1ULL << 40;

// Rounds an approximation whose distance from the exact value is below
// `window` units of its last bit (2^(exponent - 127)). Gives nothing when a
// rounding midpoint lies within the window, so that the exact value could
// round either way, or when the result is not a normal extended number.
// Midpoints of the binade below are at least 2^62 units away, so an exact
// value across the binade boundary rounds as the approximation does.
inline std::optional<Extended> roundWithin(bool negative, Wide w, std::uint64_t window) {
    constexpr std::uint64_t half = 1ULL << 63;
    const auto rest = static_cast<std::uint64_t>(w.significand);
    const std::uint64_t distance = rest >= half ? rest - half : half - rest;
    if (distance <= window) return std::nullopt;
    // distance > window >= 0: never a tie, so one comparison decides
    if (rest == half) __builtin_unreachable();
    return roundedNormalised(negative, w.significand, w.exponent);
}

}  // namespace prismola::wide
