// The software arithmetic against the processor's, operation by operation:
// the same result bits and the same flags for random bit patterns of every
// class, for operands built to land on and next to rounding halfway points,
// and for the edges of the double and extended ranges.
// PRISMOLA_LONG_TESTS=1 runs the long form (over 10^8 operations);
// PRISMOLA_TEST_SEED chooses another stream of operands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "support/arithmetic/arithmetic_unit.hpp"

namespace prismola {
namespace {

// Only the exact text "1" selects the long form; an unset variable, or a value such as "yes",
// leaves the short one.
bool longForm() {
    const char* v = std::getenv("PRISMOLA_LONG_TESTS");
    return v != nullptr && std::string(v) == "1";
}

// Base 0 lets the variable be decimal, hexadecimal with 0x or octal with a leading 0. Text that is
// no number parses as 0, which is used as a seed like any other.
std::uint64_t seed() {
    const char* v = std::getenv("PRISMOLA_TEST_SEED");
    return v != nullptr ? std::strtoull(v, nullptr, 0) : 0x5EED1987ULL;
}

// A stream of its own for each comparison, the same on every standard
// library (std::hash is not): the FNV-1a hash of its name.
constexpr std::uint64_t streamOf(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    // The cast to unsigned char keeps a character above 0x7F from being sign-extended where char
    // is signed, which would change the hash and with it the operands drawn.
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return h;
}

// Operands of every class, weighted towards the places where rounding,
// underflow, overflow and the odd encodings live.
class OperandSource {
public:
    // The standard fixes the output of mt19937_64 for a given seed. The draws reduce it by hand
    // because the algorithms of the standard distributions are left to each library.
    explicit OperandSource(std::uint64_t s) : random_(s) {}

    std::uint64_t bits() { return random_(); }
    // Gives 0 to n - 1. n must be positive, since 0 would divide by zero. The bias of the
    // remainder is negligible, as the n used here are tiny beside 2^64.
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    // Shapes that random bits would almost never take. With p = 60, case 1 gives
    // 0xF000000000000000, case 4 gives 0xF, and case 5 gives a number whose lowest set bit is bit
    // 60. Cases 0 and 4 can leave the leading bit clear, which makes unnormals or denormals once
    // an exponent is attached.
    std::uint64_t significand() {
        const int p = below(64);
        switch (below(8)) {
            case 0: return bits();                                              // any, leading bit too
            case 1: return ~0ULL << p;                                          // runs of ones
            case 2: return 1ULL << 63 | 1ULL << below(63);                      // two bits
            case 3: return (1ULL << 63) | (bits() & 0xFF);                      // few low bits
            case 4: return ~0ULL >> p;                                          // leading zeros
            case 5: return ((bits() | 1ULL << 63) & (~0ULL << p)) | 1ULL << p;  // last bit at p
            default: return 1ULL << 63 | bits();                                // normal
        }
    }

    int exponentField() {
        // Fields, biased by 16383, where behaviour changes: zero and denormals, one, the largest
        // finite values, infinities and NaNs, the normal and denormal limits of double and single
        // precision, and the widths of the integer types.
        static constexpr int centres[] = {0,
                                          1,
                                          16383,
                                          32766,
                                          32767,
                                          16383 - 1022,
                                          16383 + 1023,
                                          16383 - 1074,
                                          16383 + 1024,
                                          16383 - 126,
                                          16383 + 127,
                                          16383 - 149,
                                          16383 + 128,
                                          16383 + 15,
                                          16383 + 31,
                                          16383 + 63,
                                          16383 - 63};
        switch (below(4)) {
            case 0: return below(0x8000);
            case 1: return 16383 + below(140) - 70;
            default: {
                // Half of all draws land within 4 of a centre, so both sides of each limit are
                // met. The clamp keeps the result a 15-bit field: centre 32767 with offset +4
                // gives 32771, which becomes 32767.
                const int c = centres[below(static_cast<int>(std::size(centres)))] + below(9) - 4;
                return c < 0 ? 0 : c > 0x7FFF ? 0x7FFF : c;
            }
        }
    }

    Extended extended() {
        const bool negative = below(2) == 1;
        // Five of the sixteen draws are reserved for zeros, infinities, NaNs, the zero exponent
        // field and wholly random encodings; the other eleven combine a weighted exponent with a
        // shaped significand.
        switch (below(16)) {
            case 0: return makeExtended(negative, 0, 0);
            case 1: return makeExtended(negative, 0x7FFF, 1ULL << 63);
            case 2: return makeExtended(negative, 0x7FFF, significand());  // NaNs, pseudo-NaNs
            case 3: return makeExtended(negative, 0, significand());       // denormals, pseudo-denormals
            case 4: return Extended{bits(), static_cast<std::uint16_t>(bits())};
            default: return makeExtended(negative, exponentField(), significand());
        }
    }

    // A value of the usual kind: normal, its exponent near the operand's.
    Extended near(Extended x, int spread) {
        // The offset runs from -spread to spread. The field is then held within 1 to 0x7FFE and
        // the leading bit is set, so the result is a normal number even when x is a zero, a NaN or
        // an unnormal. Its sign does not depend on x.
        const int field = x.exponentField() + below(2 * spread + 1) - spread;
        return makeExtended(below(2) == 1, field < 1 ? 1 : field > 0x7FFE ? 0x7FFE : field, significand() | 1ULL << 63);
    }

private:
    std::mt19937_64 random_;
};

std::string hex(Extended x) {
    // The text is the sign and exponent in four digits, a colon and sixteen digits of significand,
    // so 1 reads 3fff:8000000000000000. With the terminator that takes 22 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, static_cast<unsigned>(x.signExponent), x.significand);
    return text;
}

// Ordering and integers compare as their values.
template <class T>
bool same(const Flagged<T>& a, const Flagged<T>& b) {
    // The flags count as much as the value: a correct result with a missing inexact flag is a
    // difference.
    return a.value == b.value && a.flags == b.flags;
}

template <class T>
std::string show(const Flagged<T>& r) {
    std::string value;
    if constexpr (std::is_same_v<T, Extended>) {
        value = hex(r.value);
    } else {
        // Sixteen digits and the terminator fit. A negative integer is sign-extended by the cast,
        // so an int16 of -32768 prints as ffffffffffff8000.
        char text[24];
        std::snprintf(text, sizeof text, "%" PRIx64, static_cast<std::uint64_t>(r.value));
        value = text;
    }
    return value + " flags " + std::to_string(r.flags);
}

// Holds the two units under comparison and the loop that feeds both the same operands. A test
// supplies a generator and a function that runs one case on each unit; everything else, from
// seeding to reporting, happens in compare.
class SoftExtendedTest : public ::testing::Test {
protected:
    void SetUp() override {
        x87_ = processorArithmetic();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the null pointer
        // is never used, either by start() here or by the tests.
        if (x87_ == nullptr) GTEST_SKIP() << "no processor unit to compare with in this build";
        x87_->start();
    }

    // Runs `count` cases from `make`, reporting the first few differences.
    template <class Case, class Run>
    void compare(const char* what, std::uint64_t count, Case make, Run run) {
        // The seed depends on the name of the comparison and not on what ran before it. A single
        // test run through a filter therefore meets the same operands as in a full run, and a
        // failure can be repeated alone.
        OperandSource source(seed() ^ streamOf(what));
        int shown = 0;
        std::uint64_t failures = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto operands = make(source);
            // run must return the processor's result first, the software's second and the operands
            // as text third; swapping the first two would mislabel the report.
            const auto [hardware, software, text] = run(operands);
            if (!same(hardware, software)) {
                ++failures;
                // A systematic error could differ in thousands of cases, so only the first eight
                // are printed in full. The count goes on, and the check after the loop reports the
                // total.
                if (shown++ < 8)
                    ADD_FAILURE() << what << " " << text << ": processor " << show(hardware) << ", software "
                                  << show(software);
            }
        }
        EXPECT_EQ(failures, 0u) << what << " over " << count << " cases";
        operations_ += count;
    }

    // The short counts of all the tests add up to 900,000 operations, so the factor 120 makes 108
    // million in the long form.
    std::uint64_t cases(std::uint64_t shortForm) const { return longForm() ? shortForm * 120 : shortForm; }

    const ArithmeticUnit* x87_ = nullptr;
    const ArithmeticUnit* soft_ = softwareArithmeticUnit();
    // Static because googletest builds a new fixture object for each test; an ordinary member
    // would start from zero every time and the total for the suite would be lost.
    static inline std::uint64_t operations_ = 0;

public:
    static void TearDownTestSuite() {
        // The total stays zero when every test was skipped, and then nothing is printed.
        if (operations_ != 0) std::printf("[ differential ] %" PRIu64 " operations compared\n", operations_);
    }
};

using Binary = Flagged<Extended> (*ArithmeticUnit::*)(Extended, Extended);
struct Pair {
    Extended a, b;
};

// Pairs of random patterns; pairs of nearby normal values, where addition
// cancels and products stay in range; products of odd integers of 32 and
// 33 bits, which have their last bit on the rounding position or one
// place above it (a halfway point or an exact result), and their
// neighbours; sums with the smaller operand on or next to half a unit of
// the larger; and products just below the smallest normal, which only
// round up to it at full precision (underflow is judged after rounding).
Pair randomPair(OperandSource& s) { return {s.extended(), s.extended()}; }

Pair nearbyPair(OperandSource& s) {
    const Extended a = s.extended();
    // A spread of 2 gives operands close enough to cancel. A spread of 70 exceeds the 64 bits of
    // the significand, so the smaller operand may also lie entirely below the last place of the
    // larger and affect only the rounding.
    return {a, s.near(a, s.below(2) ? 2 : 70)};
}

// v must not be 0: the count would be 64, and a shift by the full width is undefined. The callers
// pass values of at least 2^31.
std::uint64_t leftAligned(std::uint64_t v) { return v << std::countl_zero(v); }

Pair halfwayProduct(OperandSource& s) {
    // o1 is an odd 33-bit number moved by -1, 0 or 1; the cast of -1 wraps, and the unsigned
    // addition then subtracts one. Unmoved, its product with the odd 32-bit o2 has 64 bits and is
    // exact, or 65 bits and ends exactly on half a unit.
    const std::uint64_t o1 = (s.bits() >> 31 | 1ULL << 32 | 1) + static_cast<std::uint64_t>(s.below(3) - 1);
    const std::uint64_t o2 = s.bits() >> 32 | 1ULL << 31 | 1;
    const int e1 = s.exponentField(), e2 = s.below(2) ? 16383 : s.exponentField();
    return {makeExtended(s.below(2), e1, leftAligned(o1)), makeExtended(s.below(2), e2, leftAligned(o2))};
}

Pair halfwaySum(OperandSource& s) {
    const Extended a = makeExtended(s.below(2), s.exponentField(), s.significand() | 1ULL << 63);
    // The last place of a weighs 2^-63 of its leading bit, so a field 64 lower with only the
    // leading bit set is exactly half a unit. The draw covers one unit, a half, a quarter and an
    // eighth; the quarter is the halfway case when subtracting from a power of two, where the
    // units below are half as large.
    const int field = a.exponentField() - 63 - s.below(4);
    // Half of the tails are a single bit, the others may carry up to 3 in their lowest bits, which
    // puts the sum just past the halfway point and forces the rounding away from it.
    const std::uint64_t tail = s.below(2) ? 1ULL << 63 : (1ULL << 63) | (s.bits() & 3);
    return {a, makeExtended(s.below(2), field < 0 ? 0 : field, tail)};
}

Pair underflowBoundary(OperandSource& s) {
    // (2^63 + x)(2^64 - 2x) = 2^127 - 2x^2: within 2^-66 of a power of two.
    const std::uint64_t x = s.bits() >> (34 + s.below(30));
    const std::uint64_t a = (1ULL << 63) + x;
    // Unsigned wrap-around makes 0 - 2 * x equal to 2^64 - 2x. The extra -2 to 2 moves the product
    // to either side of the power of two.
    const std::uint64_t b = 0 - 2 * x + static_cast<std::uint64_t>(s.below(5) - 2);
    // Fields 1 and 16382 put the product next to the least normal, 2^-16382. A positive shift
    // raises the first field and a negative one lowers the second, so the first never drops to 0,
    // where its significand would be read as a denormal's.
    const int shift = s.below(5) - 2;
    return {makeExtended(s.below(2), 1 + (shift > 0 ? shift : 0), a),
            makeExtended(s.below(2), 16382 + (shift < 0 ? shift : 0), b)};
}

TEST_F(SoftExtendedTest, BinaryOperationsMatchTheProcessor) {
    struct Operation {
        const char* name;
        // A pointer to a data member that itself holds a function pointer, so ArithmeticUnit acts
        // as a table: x87_->*op fetches the entry and the parentheses after it make the call.
        Binary op;
    };
    const Operation operations[] = {{"add", &ArithmeticUnit::add},
                                    {"subtract", &ArithmeticUnit::subtract},
                                    {"multiply", &ArithmeticUnit::multiply},
                                    {"divide", &ArithmeticUnit::divide}};
    struct Generator {
        const char* name;
        Pair (*make)(OperandSource&);
    };
    const Generator generators[] = {{"random", randomPair},
                                    {"nearby", nearbyPair},
                                    {"halfway product", halfwayProduct},
                                    {"halfway sum", halfwaySum},
                                    {"underflow boundary", underflowBoundary}};
    for (const Operation& operation : operations)
        for (const Generator& generator : generators) {
            // The name of the operation is part of the stream's name, so add and divide get
            // different pairs from the same generator.
            const std::string what = std::string(operation.name) + " on " + generator.name;
            compare(what.c_str(), cases(15000), generator.make, [&](const Pair& p) {
                return std::tuple{(x87_->*operation.op)(p.a, p.b), (soft_->*operation.op)(p.a, p.b),
                                  hex(p.a) + " " + hex(p.b)};
            });
        }
}

TEST_F(SoftExtendedTest, ExactQuotientsAndRoots) {
    // A quotient or root of 64-bit operands never lies exactly halfway at
    // full precision, but an exact quotient in the subnormal range can,
    // and exact roots must come out without the inexact flag. Operands are
    // built from exact results (32-bit significands) and their neighbours.
    const auto short32 = [](OperandSource& s) { return (s.bits() >> 32 | 1ULL << 31) << 32; };
    // Sets the leading bit and leaves the low 32 bits zero. A product of two such significands
    // needs at most 64 bits and is therefore exact.
    compare(
        "exact quotients", cases(30000),
        [&](OperandSource& s) {
            const std::uint64_t q = short32(s), b = short32(s);
            // The divisor is at least 2^100 so that the dividend stays normal when the quotient is
            // far below the normal range: with target -70 the dividend's field is still at least
            // 30.
            const int eb = 16383 + 100 + s.below(100);
            // The exponent field the quotient would have, before any shift into the denormal
            // range. At -32 the significand q moves right by 33 places, so a set bit 32, the
            // lowest that q can have, lands exactly on half a unit. At -70 nothing is left but the
            // rounding.
            const int target = s.below(2) ? s.below(76) - 70 : s.exponentField() % 16000 + 1;
            const Extended product = x87_->multiply(makeExtended(false, 16383, q), makeExtended(false, 16383, b)).value;
            Extended a =
                makeExtended(s.below(2), product.exponentField() - 16383 + target + eb - 16383, product.significand);
            // Unchanged, the dividend gives the exact quotient q; one unit up or down gives a
            // quotient right beside it, where the rounding and the inexact flag must change.
            a.significand += static_cast<std::uint64_t>(s.below(3) - 1);
            return Pair{a, makeExtended(s.below(2), eb, b)};
        },
        [&](const Pair& p) {
            return std::tuple{x87_->divide(p.a, p.b), soft_->divide(p.a, p.b), hex(p.a) + " " + hex(p.b)};
        });
    compare(
        "exact roots", cases(30000),
        [&](OperandSource& s) {
            // The exponent is kept within 8000 of zero so that the square, at about twice that,
            // neither overflows nor becomes denormal and stays exact.
            const Extended r = makeExtended(false, 16383 + s.below(16000) - 8000, short32(s));
            Extended square = x87_->multiply(r, r).value;
            square.significand += static_cast<std::uint64_t>(s.below(5) - 2);
            return square;
        },
        [&](const Extended& a) {
            return std::tuple{x87_->squareRoot(a), soft_->squareRoot(a), hex(a)};
        });
}

TEST_F(SoftExtendedTest, OneOperandOperationsMatchTheProcessor) {
    using Unary = Flagged<Extended> (*ArithmeticUnit::*)(Extended);
    const std::pair<const char*, Unary> operations[] = {{"square root", &ArithmeticUnit::squareRoot},
                                                        {"round to integer", &ArithmeticUnit::roundToInteger}};
    // op is a structured binding, so the lambda takes its own copy by op = op instead of capturing
    // the binding itself.
    for (const auto& [name, op] : operations)
        compare(
            name, cases(60000), [](OperandSource& s) { return s.extended(); },
            [&, op = op](const Extended& a) {
                return std::tuple{(x87_->*op)(a), (soft_->*op)(a), hex(a)};
            });
    compare(
        "scale", cases(60000),
        [](OperandSource& s) {
            // The bounds go from shifts within a significand, through about the reach of the
            // exponent, to ones past the whole range: from 2^-16445 to 2^16383 is 32828 steps,
            // fewer than 40000. The last tries counts far beyond that. Negating i cannot overflow,
            // as it stays below 2^30.
            const int ranges[] = {70, 16500, 40000, 1 << 30};
            std::int32_t i = s.below(ranges[s.below(4)]);
            return std::pair{s.extended(), s.below(2) ? -i : i};
        },
        [&](const std::pair<Extended, std::int32_t>& p) {
            return std::tuple{x87_->scale(p.first, p.second), soft_->scale(p.first, p.second),
                              hex(p.first) + " by " + std::to_string(p.second)};
        });
    compare(
        "compare", cases(60000),
        [](OperandSource& s) {
            // Random operands are almost never equal, so a quarter of the cases compare a value
            // with itself or its negative. This also brings in +0 against -0 and a NaN against
            // itself.
            if (s.below(4) == 0) {
                const Extended a = s.extended();
                return Pair{a, s.below(2) ? a : negated(a)};
            }
            return s.below(2) ? randomPair(s) : nearbyPair(s);
        },
        [&](const Pair& p) {
            return std::tuple{x87_->compare(p.a, p.b), soft_->compare(p.a, p.b), hex(p.a) + " " + hex(p.b)};
        });
}

TEST_F(SoftExtendedTest, ConversionsMatchTheProcessor) {
    const auto extendedOperand = [](OperandSource& s) { return s.extended(); };
    const auto integralish = [](OperandSource& s) {
        // Values around the integer ranges, halves and their neighbours included.
        const int field = 16383 + s.below(34) - 2;
        std::uint64_t m = s.bits() | 1ULL << 63;
        // With exponent k = field - 16383 the units bit is bit 63 - k and the half is bit 62 - k;
        // all below it is cleared. For k = 1 bit 61 is the last kept, as in 2.5, which is 5
        // shifted left by 61. For k = -2 the shift would be 64, which is undefined, hence the
        // clamp.
        if (s.below(2)) m &= ~0ULL << std::clamp(62 - (field - 16383), 0, 63);  // halves at most
        return s.below(4) ? makeExtended(s.below(2), field, m) : s.extended();
    };
    const auto text = [](const Extended& a) { return hex(a); };
    compare("to double", cases(60000), extendedOperand, [&](const Extended& a) {
        return std::tuple{x87_->toDouble(a), soft_->toDouble(a), text(a)};
    });
    // The two generators are lambdas of different types; std::function gives them a common one for
    // the list. Both passes use the same comparison names and so the same random stream, which
    // each generator turns into different operands.
    for (const auto& make : {std::function<Extended(OperandSource&)>(extendedOperand),
                             std::function<Extended(OperandSource&)>(integralish)}) {
        compare("to integer16", cases(30000), make, [&](const Extended& a) {
            return std::tuple{x87_->toInteger16(a), soft_->toInteger16(a), text(a)};
        });
        compare("to integer32", cases(30000), make, [&](const Extended& a) {
            return std::tuple{x87_->toInteger32(a), soft_->toInteger32(a), text(a)};
        });
    }
    compare(
        "from double", cases(60000),
        [](OperandSource& s) {
            const std::uint64_t fields[] = {0, 1, 0x7FF, 0x7FE, 0x3FF, static_cast<std::uint64_t>(s.below(0x800))};
            // The mask keeps the sign and the 52 fraction bits and clears the exponent field for
            // the one chosen. Half of the draws shift the pattern right, giving the small
            // fractions from which small denormals are made.
            return (s.bits() & 0x800FFFFFFFFFFFFFULL) >> (s.below(2) ? 0 : s.below(52)) | fields[s.below(6)] << 52;
        },
        [&](std::uint64_t d) {
            // The text is the bit pattern as a decimal integer, not the value of the double.
            return std::tuple{x87_->fromDouble(d), soft_->fromDouble(d), std::to_string(d)};
        });
    const auto integer = [](OperandSource& s) { return static_cast<std::int32_t>(s.bits() >> s.below(33)); };
    compare("from integer32", cases(30000), integer, [&](std::int32_t v) {
        return std::tuple{x87_->fromInteger32(v), soft_->fromInteger32(v), std::to_string(v)};
    });
    compare("from integer16", cases(30000), integer, [&](std::int32_t v) {
        // Keeps the low 16 bits, and the text shows this narrowed value, the one both units were
        // given.
        const auto v16 = static_cast<std::int16_t>(v);
        return std::tuple{x87_->fromInteger16(v16), soft_->fromInteger16(v16), std::to_string(v16)};
    });
}

}  // namespace
}  // namespace prismola

namespace prismola {
namespace {

// Known results of the software unit, checked in every build, the one
// without a processor unit included: the rounding rules and the treatment
// of the odd encodings.
constexpr Extended e(std::uint16_t signExponent, std::uint64_t significand) { return {significand, signExponent}; }

TEST(SoftExtendedKnownResults, OperationsGiveTheProcessorsResults) {
    const ArithmeticUnit& u = *softwareArithmeticUnit();
    const Extended one = e(0x3FFF, 1ULL << 63), two = e(0x4000, 1ULL << 63), three = e(0x4000, 3ULL << 62);
    const Extended minNormal = e(0x0001, 1ULL << 63), quietNaN = e(0x7FFF, 0xC000000000000001);
    // The result expected of invalid operations: sign set, quiet bit set, no other payload. The
    // quiet NaN above differs in sign and payload, so returning the default in place of an operand
    // would be noticed.
    const Extended defaultNaN = e(0xFFFF, 0xC000000000000000);
    struct Case {
        const char* what;
        Flagged<Extended> result;
        Extended value;
        std::uint8_t flags;
    };
    // In 3 * (1 + 2^-63) the excess over 3 is 3 * 2^-63, or 1.5 units of 2^-62, and the tie goes
    // to the even 2. The product just below the least normal misses it by 2^-66 of its size and
    // rounds up to it, so it is inexact without underflow.
    const Case cases[] = {
        {"1 / 3 rounds up", u.divide(one, three), e(0x3FFD, 0xAAAAAAAAAAAAAAABULL), InexactFlag},
        {"sqrt 2", u.squareRoot(two), e(0x3FFF, 0xB504F333F9DE6484ULL), InexactFlag},
        {"1 + half unit ties to even", u.add(one, e(0x3FBF, 1ULL << 63)), one, InexactFlag},
        {"3 * (1 + 2^-63) ties up", u.multiply(three, e(0x3FFF, (1ULL << 63) | 1)), e(0x4000, 0xC000000000000002ULL),
         InexactFlag},
        {"x - x is +0", u.subtract(three, three), e(0x0000, 0), 0},
        {"inf - inf", u.subtract(e(0x7FFF, 1ULL << 63), e(0x7FFF, 1ULL << 63)), defaultNaN, InvalidFlag},
        {"1 / 0", u.divide(one, e(0x8000, 0)), e(0xFFFF, 1ULL << 63), ZeroDivideFlag},
        {"sqrt -1", u.squareRoot(e(0xBFFF, 1ULL << 63)), defaultNaN, InvalidFlag},
        {"max * 2 overflows", u.multiply(e(0x7FFE, ~0ULL), two), e(0x7FFF, 1ULL << 63), OverflowFlag | InexactFlag},
        {"min normal / 3 underflows", u.divide(minNormal, three), e(0x0000, 0x2AAAAAAAAAAAAAABULL),
         UnderflowFlag | InexactFlag},
        {"just below min normal is not tiny",
         u.multiply(e(0x0001, (1ULL << 63) + (1ULL << 30)), e(0x3FFE, 0 - (1ULL << 31))), minNormal, InexactFlag},
        {"2^-16445 / 2 ties to 0", u.scale(e(0x0000, 1), -1), e(0x0000, 0), DenormalFlag | UnderflowFlag | InexactFlag},
        {"quiet NaN passes", u.add(one, quietNaN), quietNaN, 0},
        {"signalling NaN is quieted", u.multiply(e(0x7FFF, 0x8000000000000005ULL), one),
         e(0x7FFF, 0xC000000000000005ULL), InvalidFlag},
        {"pseudo-denormal has its value", u.multiply(e(0x0000, 1ULL << 63), one), minNormal, DenormalFlag},
        {"unnormal is invalid", u.add(e(0x4000, 1ULL << 62), one), defaultNaN, InvalidFlag},
        {"pseudo-infinity is invalid", u.squareRoot(e(0x7FFF, 0)), defaultNaN, InvalidFlag},
        {"2.5 rounds to 2", u.roundToInteger(e(0x4000, 5ULL << 61)), two, InexactFlag},
        {"-0.25 rounds to -0", u.roundToInteger(e(0xBFFD, 1ULL << 63)), e(0x8000, 0), InexactFlag},
        {"denormal double loads exactly", u.fromDouble(1), e(0x3BCD, 1ULL << 63), DenormalFlag},
        {"-32768", u.fromInteger16(-32768), e(0xC00E, 1ULL << 63), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.value, c.value) << c.what;
        EXPECT_EQ(c.result.flags, c.flags) << c.what;
    }
}

TEST(SoftExtendedKnownResults, StoresRoundAndReportAsTheProcessor) {
    const ArithmeticUnit& u = *softwareArithmeticUnit();
    struct Case {
        const char* what;
        Flagged<std::uint64_t> result;
        std::uint64_t bits;
        std::uint8_t flags;
    };
    // A double drops the low 11 bits. In the first row they are 0x400, exactly half of 0x800,
    // above an odd bit, so the value rounds up. 60 * 2^-1080 is 0.9375 of the least denormal and
    // rounds to it; half of that, 0.46875, rounds to 0.
    const Case doubles[] = {
        {"1 - 9 * 2^-54 ties to even", u.toDouble(e(0x3FFE, 0xFFFFFFFFFFFFDC00ULL)), 0x3FEFFFFFFFFFFFFCULL,
         InexactFlag},
        {"1.875 * 2^1024 overflows", u.toDouble(e(0x43FF, 0xF000000000000000ULL)), 0x7FF0000000000000ULL,
         OverflowFlag | InexactFlag},
        {"60 * 2^-1080 is 2^-1074", u.toDouble(e(0x3BC7 + 5, 0xF000000000000000ULL)), 1, UnderflowFlag | InexactFlag},
        {"60 * 2^-1081 is 0", u.toDouble(e(0x3BC6 + 5, 0xF000000000000000ULL)), 0, UnderflowFlag | InexactFlag},
        {"quiet NaN keeps its payload", u.toDouble(e(0x7FFF, 0xC000000000000800ULL)), 0x7FF8000000000001ULL, 0},
        {"unnormal gives the default NaN", u.toDouble(e(0x4000, 1)), 0xFFF8000000000000ULL, InvalidFlag},
    };
    for (const Case& c : doubles) {
        EXPECT_EQ(c.result.value, c.bits) << c.what;
        EXPECT_EQ(c.result.flags, c.flags) << c.what;
    }
    struct IntegerCase {
        std::uint64_t significand;
        std::uint16_t signExponent;
        std::int16_t value;
        std::uint8_t flags;
    };
    // The range is judged after rounding to even: -32768.5 becomes -32768 and is only inexact,
    // while 32767.5 becomes 32768 and -32768.6 becomes -32769, both invalid. Invalid conversions
    // also give -32768, so only the flags tell them from a true -32768.
    const IntegerCase integers[] = {
        {3ULL << 62, 0x3FFF, 2, InexactFlag},                  // 1.5
        {5ULL << 61, 0x4000, 2, InexactFlag},                  // 2.5
        {3ULL << 62, 0x3FFE, 1, InexactFlag},                  // 0.75
        {0xFFFF000000000000ULL, 0x400D, -32768, InvalidFlag},  // 32767.5
        {0x8000800000000000ULL, 0xC00E, -32768, InexactFlag},  // -32768.5
        {0x800099999999999AULL, 0xC00E, -32768, InvalidFlag},  // -32768.6
        {3ULL << 62, 0x400E, -32768, InvalidFlag},             // 49152
        {0xC000000000000000ULL, 0x7FFF, -32768, InvalidFlag},  // NaN
    };
    for (const IntegerCase& c : integers) {
        const Flagged<std::int16_t> r = u.toInteger16(Extended{c.significand, c.signExponent});
        EXPECT_EQ(r.value, c.value) << std::hex << c.signExponent << ":" << c.significand;
        EXPECT_EQ(r.flags, c.flags) << std::hex << c.signExponent << ":" << c.significand;
    }
}

}  // namespace
}  // namespace prismola
