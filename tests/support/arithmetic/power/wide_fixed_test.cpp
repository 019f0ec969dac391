// The rounding of 128-bit approximations to the extended format: the window
// around each midpoint, carries into the next binade and the limits of the
// normal range. Random arguments almost never come
// near a midpoint, so these cases are built directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "support/arithmetic/power/wide_fixed.hpp"

namespace prismola {
namespace {

using wide::Wide;

constexpr std::uint64_t half = 1ULL << 63;
constexpr std::uint64_t window = 1ULL << 24;
constexpr std::uint64_t someSignificand = 0xA5A5A5A5A5A5A5A4ULL;  // even

Wide wideOf(std::uint64_t high, std::uint64_t low, int exponent) { return {(uint128{high} << 64) | low, exponent}; }

TEST(WideRounding, WindowAroundMidpoints) {
    const struct {
        std::uint64_t high, low;
        int exponent;
        std::optional<Extended> expected;
    } cases[] = {
        {someSignificand, half + window, 0, std::nullopt},  // the window's edges still undecided
        {someSignificand, half - window, 0, std::nullopt},
        {someSignificand, half, 0, std::nullopt},
        {someSignificand, half + window + 1, 0, makeExtended(false, extendedBias, someSignificand + 1)},
        {someSignificand, half - window - 1, 0, makeExtended(false, extendedBias, someSignificand)},
        {someSignificand, 0, 5, makeExtended(false, extendedBias + 5, someSignificand)},
        {~0ULL, half + window + 1, 7, makeExtended(false, extendedBias + 8, half)},  // carry to the next binade
        {~0ULL, half + window + 1, extendedBias, std::nullopt},                      // ... past the largest finite
        {~0ULL, half - window - 1, extendedBias, makeExtended(false, 0x7FFE, ~0ULL)},
        {half, 0, 1 - extendedBias, makeExtended(false, 1, half)},    // the least normal
        {~0ULL, ~0ULL, -extendedBias, makeExtended(false, 1, half)},  // just below, rounded up to it
        {half, 0, -extendedBias, std::nullopt},                       // a subnormal result
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wide::roundWithin(false, wideOf(c.high, c.low, c.exponent), window), c.expected)
            << std::hex << c.high << " " << c.low << " " << std::dec << c.exponent;
    }
    EXPECT_EQ(wide::roundWithin(true, wideOf(someSignificand, 0, 0), window),
              makeExtended(true, extendedBias, someSignificand));
}

}  // namespace
}  // namespace prismola
