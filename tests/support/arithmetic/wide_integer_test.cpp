// The shared integer pieces: the nearest-even rounding of a 128-bit value to
// the extended format and of a significand to an integer, and the integer
// square root with its remainder. Random operands rarely land on a tie or
// an edge, so those cases are built directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/extended_rounding.hpp"
#include "support/arithmetic/wide_integer.hpp"

namespace prismola {
namespace {

constexpr std::uint64_t half = 1ULL << 63;
constexpr std::uint64_t someSignificand = 0xA5A5A5A5A5A5A5A4ULL;  // even

uint128 wordOf(std::uint64_t high, std::uint64_t low) { return uint128{high} << 64 | low; }

TEST(WideInteger, RoundedNormalTiesToEvenAndKeepsToTheNormalRange) {
    const struct {
        uint128 value;
        int exponent;
        std::optional<Extended> expected;
    } cases[] = {
        {wordOf(someSignificand, half), 0, makeExtended(false, extendedBias, someSignificand)},  // tie, even: stays
        {wordOf(someSignificand + 1, half), 0, makeExtended(false, extendedBias, someSignificand + 2)},  // tie, odd
        {wordOf(someSignificand + 1, half - 1), 0, makeExtended(false, extendedBias, someSignificand + 1)},
        {wordOf(someSignificand, half + 1), 0, makeExtended(false, extendedBias, someSignificand + 1)},
        {wordOf(~0ULL, half), 0, makeExtended(false, extendedBias + 1, half)},  // carry into the next binade
        // not normalised: the leading zeros move into the exponent
        {uint128{3}, 127, makeExtended(false, extendedBias + 1, 3ULL << 62)},
        {wordOf(someSignificand, half) >> 5, 5, makeExtended(false, extendedBias, someSignificand)},
        {wordOf(half, 0), 1 - extendedBias, makeExtended(false, 1, half)},     // the least normal
        {wordOf(half, 0), -extendedBias, std::nullopt},                        // a subnormal result
        {wordOf(~0ULL, 0), extendedBias, makeExtended(false, 0x7FFE, ~0ULL)},  // the largest finite
        {wordOf(~0ULL, half), extendedBias, std::nullopt},                     // rounds past it
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundedNormal(false, c.value, c.exponent), c.expected)
            << std::hex << static_cast<std::uint64_t>(c.value >> 64) << " " << static_cast<std::uint64_t>(c.value)
            << std::dec << " " << c.exponent;
    EXPECT_EQ(roundedNormal(true, wordOf(someSignificand, 0), 0), makeExtended(true, extendedBias, someSignificand));
}

TEST(WideInteger, NearestIntegerTiesToEven) {
    const struct {
        std::uint64_t significand;
        std::int32_t exponent;
        std::uint64_t magnitude;
        bool inexact;
    } cases[] = {
        {half | half >> 1, 0, 2, true},   // 1.5
        {half | half >> 2, 1, 2, true},   // 2.5
        {half | half >> 1, 1, 3, false},  // 3
        {half | half >> 1, -1, 1, true},  // 0.75
        {half, -1, 0, true},              // 0.5
        {half | 1, -1, 1, true},          // just above 0.5
        {~0ULL, -2, 0, true},             // just below 0.5
        {~0ULL, 63, ~0ULL, false},        // the largest exact integer
    };
    for (const auto& c : cases) {
        const IntegerPart part = nearestInteger(c.significand, c.exponent);
        EXPECT_EQ(part.magnitude, c.magnitude) << std::hex << c.significand << std::dec << " " << c.exponent;
        EXPECT_EQ(part.inexact, c.inexact) << std::hex << c.significand << std::dec << " " << c.exponent;
    }
}

TEST(WideInteger, IntegerSquareRootIsTheFloorWithItsRemainder) {
    std::vector<uint128> operands = {uint128{1} << 126, ~uint128{0}, (uint128{1} << 127) + 1};
    for (const std::uint64_t r : {1ULL << 63, ~0ULL, 0xB504F333F9DE6484ULL, 0xFFFFFFFFFFFFF000ULL}) {
        const uint128 square = uint128{r} * r;
        operands.insert(operands.end(), {square, square - 1, square + 1, square + 2 * uint128{r}});
    }
    // Square roots of significands just below the square of an integer,
    // where the correction step lands two above the root.
    for (const std::uint64_t significand : {0xD808A07E1BE62567ULL, 0xEB810A9BDFC3872BULL, 0x8CFD0F1F6B5A7CFBULL})
        operands.push_back(uint128{significand} << 63);
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 100000; ++i) operands.push_back(wordOf(random() | half >> 1, random()));
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t r = random() | half;
        for (const uint128 d : {uint128{1}, uint128{1} << 20, uint128{3} << 30})
            operands.insert(operands.end(), {uint128{r} * r - d, uint128{r} * r + d});
    }
    for (const uint128 n : operands) {
        if (n < uint128{1} << 126) continue;  // (square - 1 of the least root)
        const auto [root, remainder] = integerSquareRoot(n);
        const uint128 square = uint128{root} * root;
        ASSERT_LE(square, n);
        ASSERT_EQ(remainder, n - square);
        // (root + 1)^2 > n, written so that it cannot overflow
        ASSERT_LT(remainder, 2 * uint128{root} + 1)
            << std::hex << static_cast<std::uint64_t>(n >> 64) << " " << static_cast<std::uint64_t>(n);
    }
}

}  // namespace
}  // namespace prismola
