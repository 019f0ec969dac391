#include "console/input/number_input.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/input/number_input_outcome.hpp"
#include "console/input/number_input_reference.hpp"

namespace prismola {
namespace {

using testing::fault;
using testing::Outcome;
using testing::outcomeOf;
using testing::unusable;
using testing::value;

struct Case {
    std::string_view line;
    Outcome expected;
};

// Each case is checked on the product and on the reference, so that the
// reference itself is held to the same examples.
void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(outcomeOf(c.line), c.expected) << '"' << c.line << '"';
        EXPECT_EQ(testing::reference::convert(c.line), c.expected) << "reference: \"" << c.line << '"';
    }
}

TEST(NumberInput, DocumentedExamples) {
    expectAll({
        // No digits at all: 0.
        // clang-format off
        {"", value(0)}, {"   ", value(0)}, {"-", value(0)}, {"+", value(0)}, {".", value(0)}, {"..", value(0)},
        // Decimal integers, blanks inside ignored.
        {"007", value(7)}, {"+5", value(5)}, {"-0", value(0)}, {"1 2", value(12)}, {"1 000", value(1000)},
        {"- 5", value(-5)}, {"32767", value(32767)}, {"-32768", value(-32768)},
        {"32768", fault(6)}, {"-32769", fault(6)}, {"40000", fault(6)}, {"99999", fault(6)},
        // Fractions and exponents, rounded to nearest with ties to even.
        {"2.5", value(2)}, {"3.5", value(4)}, {"1.5", value(2)}, {"-2.5", value(-2)}, {"0.5", value(0)},
        {"-0.5", value(0)}, {"32766.5", value(32766)}, {"32767.5", fault(6)}, {"2E1", value(20)},
        {"25D-1", value(2)}, {"5E", value(5)}, {"5E+", value(5)}, {"1E10", fault(6)},
        {"1E-400", value(0)}, {"1E-32767", value(0)}, {"1E32767", fault(6)}, {"1E400", fault(6)},
        // Hexadecimal and octal.
        {"&HFF", value(255)}, {"&hff", value(255)}, {"&O17", value(15)}, {"&17", value(15)},
        {"&O177777", value(-1)}, {"&H", value(0)}, {"&O", value(0)}, {"&", value(0)},
        {"&HFFFF", value(-1)}, {"&H8000", value(-32768)}, {"&HFFFF8000", value(-32768)},
        {"&HFFFFFFFF", value(-1)}, {"&H-5", value(-5)}, {"&H-1F", value(-31)},
        {"&H10000", fault(6)}, {"&H-8001", fault(6)}, {"&H100000000", fault(6)},
        {"&HG", unusable}, {"&H 1", unusable},
        // Type marks.
        {"5%", value(5)}, {"&HFFFF%", value(-1)}, {"5 %", value(5)}, {"5&", value(5)},
        {"5.5!", value(6)}, {"5.5#", value(6)}, {"5.5%", fault(13)}, {"40000%", fault(13)},
        {"%", fault(13)}, {"&H%", fault(13)}, {"5.0&", fault(13)},
        // Unusable lines; a fault comes before the rest of the line is looked at.
        {"5,", unusable}, {"5,6", unusable}, {"5 x", unusable}, {"x", unusable}, {"abc", unusable},
        {"1.2.3", unusable}, {"12abc", unusable}, {"40000 x", fault(6)},
        // clang-format on
    });
}

TEST(NumberInput, SignificantDigitsAndTheNearestDouble) {
    // Near 2.5 the doubles are 2^-51 apart; 2.5 + 2^-52 = 2.5000000000000002220446... is the midpoint.
    expectAll({
        {"2.50000000000000023", value(3)},          // the 18th digit takes part: above the midpoint
        {"2.500000000000000229", value(2)},         // the 19th is dropped, not rounded in: below it
        {"0.00002500000000000000229E5", value(2)},  // leading zeros are not significant
        {"2.50000000000000001", value(2)},          // the nearest double is exactly 2.5: ties to even
        {"3.49999999999999999", value(4)},          // ... exactly 3.5
        {"-2.50000000000000001", value(-2)},
        // Dropped digits before the point still place it.
        {"12345678901234567890E-19", value(1)},
        {"25000000000000000000000E-22", value(2)},
        {"35000000000000000000000 E -22", value(4)},
        {"1234567890123456789012", fault(6)},
        // Beyond the 32-bit range, and at the largest double.
        // clang-format off
        {"1E300", fault(6)}, {"-1E300", fault(6)}, {"2147483648.5", fault(6)}, {"1E300 x", fault(6)},
        {"1.7976931348623157E308", fault(6)}, {"1.7976931348623157E308%", fault(6)}, {"1E300%", fault(13)},
        {"4.9E-324", value(0)}, {"-1E-400", value(0)},
        // Exponent digits: leading zeros count for nothing.
        {"1E00000000000000000000004", value(10000)}, {"1E-00000000000000000000001", value(0)},
        {"25d-1", value(2)}, {"2e1", value(20)}, {"1E 2", value(100)}, {"1E+ 2", value(100)},
        // clang-format on
    });
}

TEST(NumberInput, ExponentAbove32767CountsAs32767) {
    const std::string zeros(40000, '0');
    const std::string huge = "1" + zeros + "E-40000";                  // 10^40000 * 10^-32767: far too large
    const std::string tiny = "0." + zeros + "5E40001";                 // 0.(40000 zeros)5 * 10^32767: 0
    const std::string exact = "0." + zeros.substr(10000) + "5E30001";  // under the limit: 5
    expectAll({{huge, fault(6)}, {tiny, value(0)}, {exact, value(5)}});
}

TEST(NumberInput, ThirtyTwoBitPatterns) {
    expectAll({
        // clang-format off
        {"&H7FFF", value(32767)}, {"&HFFFF7FFF", fault(6)}, {"&H80000000", fault(6)},
        {"&H-8000", value(-32768)}, {"&H-FFFF", fault(6)}, {"&H-FFFFFFFF", value(1)},
        {"&H-80000000", fault(6)}, {"&H-100000000", fault(6)},
        {"&O37777777777", value(-1)}, {"&O40000000000", fault(6)},
        {"&H00000000000000FF", value(255)}, {"&O0000000000000017", value(15)},  // leading zeros are free
        {"&H1E5", value(485)}, {"&-5", value(-5)}, {"&H-", value(0)}, {"&H5!", value(5)}, {"&H5&", value(5)},
        {"&8", unusable}, {"&O8", unusable}, {"&H- 1", unusable}, {"& H5", unusable},
        // The & mark holds any 32-bit integer; the value still has to fit 16 bits.
        {"2147483647&", fault(6)}, {"2147483648&", fault(13)},
        {"-2147483648&", fault(6)}, {"-2147483649&", fault(13)},
        {"32768%", fault(13)}, {"-32768%", value(-32768)}, {"5E%", fault(13)}, {"E5%", fault(13)},
        // clang-format on
    });
}

TEST(NumberInput, BlanksAndPoints) {
    expectAll({
        // clang-format off
        {"\t5\n", value(5)}, {"5 . 5", value(6)}, {"5\r", value(5)}, {"\r5", value(5)}, {"-\r5", value(-5)},
        {"5\r%", value(5)}, {"5%\r", unusable}, {"&H5\r", unusable},  // after the number only blanks, tabs, LFs
        {"...5", value(0)}, {"..5.", unusable}, {"1..", unusable}, {".5.", unusable}, {"-..", value(0)},
        {"E", value(0)}, {"E5", value(0)}, {"-E", value(0)}, {"5E2E3", unusable}, {"5E+-2", unusable},
        {"--5", unusable}, {"5-", unusable}, {"5%%", unusable}, {"5 % ", value(5)}, {std::string_view("5\0", 2), unusable},
        // clang-format on
    });
}

// The product against the reference on lines made of the characters that
// matter, with long digit runs now and then.
TEST(NumberInput, AgreesWithReferenceOnGeneratedLines) {
    static constexpr std::string_view alphabet = "0123456789+-.EeDdHhOo&%!# \t\r\n,xAF";
    static constexpr std::string_view pieces[] = {"000000000", "999999999", "32767", "E3", "&H", "FFFF", ".5", "1E30"};
    std::mt19937_64 random(20240601);
    std::string line;
    for (int i = 0; i < 300'000; ++i) {
        line.clear();
        const auto length = random() % 16;
        for (std::uint64_t j = 0; j < length; ++j) {
            const auto pick = static_cast<std::size_t>(random() % (alphabet.size() + 4));
            if (pick < alphabet.size())
                line += alphabet[pick];
            else
                line += pieces[random() % std::size(pieces)];
        }
        ASSERT_EQ(outcomeOf(line), testing::reference::convert(line)) << '"' << line << '"';
    }
}

}  // namespace
}  // namespace prismola
