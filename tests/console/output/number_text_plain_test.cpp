// The number text made sixteen digits at a time, and laid out in words,
// against the plain form on random doubles of every kind: any bit pattern
// (subnormals, infinities and NaNs included), and short decimals, whose
// digits end in zeros and whose texts take every layout.
#include "console/output/number_text_plain.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "console/output/number_text.hpp"

namespace prismola {
namespace {

TEST(NumberTextPlain, TheFastFormGivesWhatThePlainOneGives) {
    std::mt19937_64 random(28);
    for (int i = 0; i < 300000; ++i) {
        const double value = i % 2 == 0 ? std::bit_cast<double>(random())
                                        : static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) *
                                              std::pow(10.0, static_cast<int>(random() % 50) - 25);
        ASSERT_EQ(numberText(value).view(), plainNumberText(value)) << std::hexfloat << value;
    }
    for (const double value : {0.0, -0.0, 1.0, -1.0, 0.5, 1e16, 1e-16, 1.5e-16, 1e100, 1e-305})
        EXPECT_EQ(numberText(value).view(), plainNumberText(value)) << value;
}

}  // namespace
}  // namespace prismola
