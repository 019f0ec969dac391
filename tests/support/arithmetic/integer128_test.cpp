// Our own 128-bit integer, which the 32-bit targets compute with, against
// the compiler's on a machine that has both: every operation the arithmetic
// uses, on random operands of the shapes it meets (a zero or all-ones half,
// a lone bit, small values) and on each shift count and divisor that takes
// another path. On the 32-bit targets the whole suite runs on our own type.
#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/arithmetic/integer128.hpp"

#if defined(__SIZEOF_INT128__)

namespace prismola {
namespace {

__extension__ typedef unsigned __int128 Builtin;
__extension__ typedef __int128 SignedBuiltin;

Unsigned128 ownOf(Builtin v) {
    return Unsigned128{static_cast<std::uint64_t>(v >> 64)} << 64 | static_cast<std::uint64_t>(v);
}
Builtin builtinOf(Unsigned128 v) { return Builtin{v.high()} << 64 | v.low(); }
Builtin builtinOf(Signed128 v) { return builtinOf(static_cast<Unsigned128>(v)); }

// Operands as the arithmetic makes them: exact products, aligned
// significands, fixed-point values near a power of two, small counts.
std::vector<Builtin> operands() {
    std::mt19937_64 random(1282);
    const auto any = [&] { return static_cast<std::uint64_t>(random()); };
    std::vector<Builtin> v = {0,
                              1,
                              2,
                              ~Builtin{0},
                              Builtin{1} << 63,
                              Builtin{1} << 64,
                              Builtin{1} << 127,
                              (Builtin{1} << 127) - 1,
                              ~std::uint64_t{0}};
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t high = any(), low = any();
        const int bit = static_cast<int>(any() % 128);
        v.insert(v.end(), {Builtin{high} << 64 | low, Builtin{low}, Builtin{high} << 64, Builtin{high} << 64 | ~0ULL,
                           Builtin{~0ULL} << 64 | low, Builtin{1} << bit, (Builtin{1} << bit) - 1,
                           Builtin{low} >> (low % 64), Builtin{high} * low});
    }
    return v;
}

TEST(Integer128, ArithmeticAndBitsAgreeWithTheCompilersType) {
    const std::vector<Builtin> values = operands();
    std::mt19937_64 random(27);
    for (const Builtin x : values) {
        const Builtin y = values[random() % values.size()];
        const Unsigned128 a = ownOf(x), b = ownOf(y);
        ASSERT_EQ(builtinOf(a + b), x + y);
        ASSERT_EQ(builtinOf(a - b), x - y);
        ASSERT_EQ(builtinOf(a * b), x * y);
        ASSERT_EQ(builtinOf(a & b), (x & y));
        ASSERT_EQ(builtinOf(a | b), (x | y));
        ASSERT_EQ(builtinOf(a ^ b), (x ^ y));
        ASSERT_EQ(builtinOf(~a), ~x);
        ASSERT_EQ(a == b, x == y);
        ASSERT_EQ(a <=> b, x <=> y);
        // The signed form: the same bits, ordered as two's complement, and
        // its products and differences wrap as the unsigned ones (the
        // compiler's would overflow, undefined).
        const auto sa = static_cast<Signed128>(a), sb = static_cast<Signed128>(b);
        const auto sx = static_cast<SignedBuiltin>(x), sy = static_cast<SignedBuiltin>(y);
        ASSERT_EQ(sa <=> sb, sx <=> sy);
        ASSERT_EQ(builtinOf(sa * sb), x * y);
        ASSERT_EQ(builtinOf(sa - sb), x - y);
        ASSERT_EQ(sa < 0, sx < 0);
        // Narrowing casts keep the low bits; to bool, whether any bit is set.
        ASSERT_EQ(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(x));
        ASSERT_EQ(static_cast<std::int64_t>(sa), static_cast<std::int64_t>(sx));
        ASSERT_EQ(static_cast<int>(a), static_cast<int>(x));
        ASSERT_EQ(static_cast<char>(a), static_cast<char>(x));
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(x));
    }
}

TEST(Integer128, ShiftsByEveryCountAgreeWithTheCompilersType) {
    std::mt19937_64 random(64);
    const std::vector<Builtin> values = operands();
    for (int n = 0; n < 128; ++n) {
        for (int i = 0; i < 200; ++i) {
            const Builtin x = values[random() % values.size()];
            const Unsigned128 a = ownOf(x);
            ASSERT_EQ(builtinOf(a << n), x << n) << n;
            ASSERT_EQ(builtinOf(a >> n), x >> n) << n;
            // arithmetic: the sign fills from the left
            ASSERT_EQ(builtinOf(static_cast<Signed128>(a) >> n),
                      static_cast<Builtin>(static_cast<SignedBuiltin>(x) >> n))
                << n;
        }
    }
}

TEST(Integer128, DivisionByA64BitDivisorAgreesWithTheCompilersType) {
    std::mt19937_64 random(2063);
    const std::vector<Builtin> values = operands();
    // Divisors of every width, with the top bit set (the significands) and
    // not, and those whose quotient digit estimate needs its corrections.
    std::vector<std::uint64_t> divisors = {1,
                                           2,
                                           3,
                                           10,
                                           100'000'000,
                                           0xFFFFFFFF,
                                           0x100000000,
                                           0x100000001,
                                           1ULL << 63,
                                           (1ULL << 63) + 1,
                                           ~0ULL,
                                           ~0ULL - 1,
                                           0x8000000000000001};
    for (int i = 0; i < 2000; ++i) divisors.push_back(random() >> (random() % 64) | 1);
    for (const std::uint64_t d : divisors) {
        for (int i = 0; i < 50; ++i) {
            const Builtin x = values[random() % values.size()];
            ASSERT_EQ(builtinOf(ownOf(x) / d), x / d) << std::hex << d;
            ASSERT_EQ(builtinOf(ownOf(x) % d), x % d) << std::hex << d;
        }
        // the largest quotient digits: a dividend just below d * 2^64
        const Builtin top = (Builtin{d} << 64) - 1;
        ASSERT_EQ(builtinOf(ownOf(top) / d), top / d) << std::hex << d;
        ASSERT_EQ(builtinOf(ownOf(top) % d), top % d) << std::hex << d;
    }
}

TEST(Integer128, ConvertsFromIntegersAsTheCompilersType) {
    for (const std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{5}, INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(builtinOf(Unsigned128{v}), static_cast<Builtin>(v)) << v;
        EXPECT_EQ(builtinOf(Signed128{v}), static_cast<Builtin>(SignedBuiltin{v})) << v;
    }
    EXPECT_EQ(builtinOf(Unsigned128{-7}), static_cast<Builtin>(-7));
    EXPECT_EQ(builtinOf(Unsigned128{0xFFFFFFFFu}), Builtin{0xFFFFFFFFu});
    EXPECT_EQ(builtinOf(static_cast<Unsigned128>(true)), Builtin{1});
    // as the arithmetic writes its constants: at compile time
    constexpr Unsigned128 constant = (Unsigned128{1} << 100) - 1;
    static_assert(constant.high() == (1ULL << 36) - 1 && constant.low() == ~0ULL);
    static_assert((Signed128{-1} >> 100) == Signed128{-1});
}

// The number text copies the words to bytes and back.
TEST(Integer128, HasTheCompilersLayoutInMemory) {
    static_assert(sizeof(Unsigned128) == sizeof(Builtin));
    const Builtin x = Builtin{0x0102030405060708ULL} << 64 | 0x090A0B0C0D0E0F10ULL;
    const Unsigned128 a = ownOf(x);
    EXPECT_EQ(std::memcmp(&a, &x, sizeof x), 0);
}

}  // namespace
}  // namespace prismola

#endif
