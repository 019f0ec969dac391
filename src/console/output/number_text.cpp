#include "console/output/number_text.hpp"

#include <bit>
#include <cstring>

#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/extended_rounding.hpp"

namespace prismola {
namespace {

// Nearest extended values of 10^-(j * 8^g) and 10^+(j * 8^g), g = 0..2, j = 1..7.
// clang-format off
constexpr Extended descending[3][7] = {
    {{0xCCCCCCCCCCCCCCCDULL, 0x3FFB}, {0xA3D70A3D70A3D70AULL, 0x3FF8}, {0x83126E978D4FDF3BULL, 0x3FF5},
     {0xD1B71758E219652CULL, 0x3FF1}, {0xA7C5AC471B478423ULL, 0x3FEE}, {0x8637BD05AF6C69B6ULL, 0x3FEB},
     {0xD6BF94D5E57A42BCULL, 0x3FE7}},
    {{0xABCC77118461CEFDULL, 0x3FE4}, {0xE69594BEC44DE15BULL, 0x3FC9}, {0x9ABE14CD44753B53ULL, 0x3FAF},
     {0xCFB11EAD453994BAULL, 0x3F94}, {0x8B61313BBABCE2C6ULL, 0x3F7A}, {0xBB127C53B17EC159ULL, 0x3F5F},
     {0xFB158592BE068D2FULL, 0x3F44}},
    {{0xA87FEA27A539E9A5ULL, 0x3F2A}, {0xDDD0467C64BCE4A1ULL, 0x3E55}, {0x91FF83775423CC06ULL, 0x3D81},
     {0xC0314325637A193AULL, 0x3CAC}, {0xFD00B897478238D1ULL, 0x3BD7}, {0xA686E3E8B11B0858ULL, 0x3B03},
     {0xDB377599B6074245ULL, 0x3A2E}},
};
constexpr Extended ascending[3][7] = {
    {{0xA000000000000000ULL, 0x4002}, {0xC800000000000000ULL, 0x4005}, {0xFA00000000000000ULL, 0x4008},
     {0x9C40000000000000ULL, 0x400C}, {0xC350000000000000ULL, 0x400F}, {0xF424000000000000ULL, 0x4012},
     {0x9896800000000000ULL, 0x4016}},
    {{0xBEBC200000000000ULL, 0x4019}, {0x8E1BC9BF04000000ULL, 0x4034}, {0xD3C21BCECCEDA100ULL, 0x404E},
     {0x9DC5ADA82B70B59EULL, 0x4069}, {0xEB194F8E1AE525FDULL, 0x4083}, {0xAF298D050E4395D7ULL, 0x409E},
     {0x82818F1281ED44A0ULL, 0x40B9}},
    {{0xC2781F49FFCFA6D5ULL, 0x40D3}, {0x93BA47C980E98CE0ULL, 0x41A8}, {0xE070F78D3927556BULL, 0x427C},
     {0xAA7EEBFB9DF9DE8EULL, 0x4351}, {0x81842F29F2CCE376ULL, 0x4426}, {0xC4C5E310AEF8AA17ULL, 0x44FA},
     {0x957A4AE1EBF7F3D4ULL, 0x45CF}},
};
// clang-format on
// The increment that makes the cut of 16 digits round: 922 * 2^-64, the
// largest multiple of 2^-64 below half a unit of the 16th digit
// (0.5 * 10^-16 = 922.34 * 2^-64, so 922 = floor(2^63 / 10^16)). A value
// whose tail lies exactly halfway is therefore cut, not rounded up.
// The threshold T = 1 - 922 * 2^-64 keeps s + 922 * 2^-64 below 1 for every
// s < T, so the 72-bit fraction F below takes the increment (922 * 2^8)
// without a carry out of its 72 bits and the cut gives exactly 16 digits; a
// scaled s from T on belongs to the next decimal exponent. Valid for
// s in [0.1 - 10^-17, T), where every double's s lies after the one
// adjustment.
constexpr unsigned roundingIncrement = 922;                   // * 2^-64
constexpr Extended threshold{0xFFFFFFFFFFFFFC66ULL, 0x3FFE};  // T = 1 - 922 * 2^-64
static_assert(threshold.significand == 0 - std::uint64_t{roundingIncrement});
static_assert(roundingIncrement == (1ULL << 63) / 10'000'000'000'000'000ULL);
constexpr Extended tenth{0xCCCCCCCCCCCCCCCDULL, 0x3FFB};

constexpr bool littleEndian = std::endian::native == std::endian::little;

// The sixteen digits as ASCII in one 128-bit word, in memory order (the
// first digit in the byte stored first), so that the layout shifts them in
// registers and stores each piece once: a piece loaded back from bytes
// stored just before waits for them.
constexpr uint128 zeroDigits = uint128{0x3030303030303030ULL} << 64 | 0x3030303030303030ULL;

// The first byte of the word in memory order.
constexpr char firstByte(uint128 word) { return static_cast<char>(littleEndian ? word : word >> 120); }

// The word without its first `bytes` bytes, zeros behind.
constexpr uint128 dropFront(uint128 word, int bytes) {
    return littleEndian ? word >> (8 * bytes) : word << (8 * bytes);
}

// Eight decimal digits of v < 10^8 in the lanes of one word, the first in
// the lowest byte: the two halves of four digits, then the four pairs,
// then the eight digits, by multiplications with reciprocals that are exact
// for these ranges, so no step waits on a division.
constexpr std::uint64_t eightDigitLanes(std::uint32_t v) {
    // clang-format off
    const std::uint64_t halves = v / 10000 | std::uint64_t{v % 10000} << 32;            // 2 x 32-bit
    const std::uint64_t hundreds = (halves * 10486) >> 20 & 0x0000007F0000007FULL;      // / 100
    const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;             // 4 x 16-bit
    const std::uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000FULL;             // / 10
    return tens | (pairs - tens * 10) << 8;                                             // 8 x 8-bit
    // clang-format on
}

// The 16 digits of two groups of eight, made side by side.
constexpr uint128 sixteenDigits(std::uint32_t high, std::uint32_t low) {
    static_assert(littleEndian || std::endian::native == std::endian::big);
    const std::uint64_t first = eightDigitLanes(high) | 0x3030303030303030ULL;
    const std::uint64_t second = eightDigitLanes(low) | 0x3030303030303030ULL;
    if constexpr (littleEndian) return uint128{second} << 64 | first;
    return uint128{__builtin_bswap64(first)} << 64 | __builtin_bswap64(second);
}

// The "0" digits at the end of the sixteen (the first digit is never "0").
constexpr int trailingZeroDigits(uint128 digits) {
    const uint128 other = digits ^ zeroDigits;  // zero bytes where the digits are "0"
    const auto high = static_cast<std::uint64_t>(other >> 64), low = static_cast<std::uint64_t>(other);
    if constexpr (littleEndian) return (high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low)) / 8;
    return (low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(high)) / 8;
}

// x * y rounded to nearest-even at 64 bits, as the 80-bit product: the
// scaling never leaves the normal range, so integers carry it out whichever
// arithmetic runs, and the caller's control word plays no part. Each product
// feeds the next: its rounding is a branch.
[[gnu::always_inline]] inline Extended product(Extended x, Extended y) {
    const uint128 exact = uint128{x.significand} * y.significand;  // in [2^126, 2^128)
    const bool top = exact >> 127 != 0;
    const int exponent = x.exponentField() + y.exponentField() - 2 * extendedBias + (top ? 1 : 0);
    const Rounded64 r = roundedTop64<RoundingCode::Branch>(top ? exact : exact << 1, exponent);
    return makeExtended(false, r.exponent + extendedBias, r.significand);
}

// s = a * 10^-k with the tables, one product per non-zero octal digit of |k|.
[[gnu::always_inline]] inline Extended scaled(Extended a, int k) {
    if (k == 0) return a;
    const auto& table = k > 0 ? descending : ascending;
    unsigned m = static_cast<unsigned>(k > 0 ? k : -k);
    for (int group = 0; group < 3; ++group, m >>= 3)
        if (const unsigned digit = m & 7; digit != 0) a = product(a, table[group][digit - 1]);
    return a;
}

bool atLeastThreshold(Extended s) {
    return s.exponentField() > threshold.exponentField() ||
           (s.exponentField() == threshold.exponentField() && s.significand >= threshold.significand);
}

// s = |value| * 10^-k in [0.1 - 10^-17, T) for a finite non-zero double,
// and the 72-bit fraction F of s + 922 * 2^-64 that its digits are cut from.
[[gnu::always_inline]] inline DigitFraction fraction(std::uint64_t bits) {
    const Extended a = extendedOfFiniteDouble(bits & ~(1ULL << 63));  // |value|, exactly
    int k = decimalExponentEstimate(a.exponentField(), static_cast<int>(a.significand >> 56));

    Extended s = scaled(a, k);
    if (atLeastThreshold(s)) {
        ++k;
        s = product(s, tenth);
    }
    const int r = 16382 - s.exponentField();
    return {(uint128{s.significand} << 8 >> r) + (uint128{roundingIncrement} << 8), k};
}

// Digits in one word: for a finite non-zero double the sixteen cut from its
// scaling, how many remain without the "0" digits at the end, the decimal
// exponent; for zero and the special strings the same fields.
struct Cut {
    uint128 digits;
    int count;
    int exponent;
};

[[gnu::always_inline]] inline Cut cut(std::uint64_t bits) {
    const DigitFraction d = fraction(bits);
    // Cut 16 digits from F: taking the integer part of F * 10 sixteen times
    // is the integer part of F * 10^16 / 2^72. Its first eight digits are
    // the integer part of F * 10^8 / 2^72, the other eight that of the
    // fraction left times 10^8, so no division splits them.
    const uint128 high = d.fraction * 100'000'000u;  // below 2^99
    const uint128 low = (high & digitFractionMask) * 100'000'000u;
    const uint128 digits = sixteenDigits(static_cast<std::uint32_t>(high >> 72), static_cast<std::uint32_t>(low >> 72));
    return {digits, 16 - trailingZeroDigits(digits), d.exponent};
}

// The five bytes of a special string in the first bytes of a word, in
// memory order, zeros behind.
constexpr uint128 specialWord(const char (&text)[6]) {
    uint128 word = 0;
    for (int i = 0; i < 5; ++i) {
        const uint128 byte = static_cast<std::uint8_t>(text[i]);
        word |= littleEndian ? byte << (8 * i) : byte << (8 * (15 - i));
    }
    return word;
}

constexpr uint128 infinityDigits = specialWord("1#INF");
constexpr uint128 indefiniteDigits = specialWord("1#IND");
constexpr uint128 nanDigits = specialWord("1#NAN");

// An infinity, the indefinite (the NaN an invalid operation gives) or any
// other NaN.
Cut specialCut(std::uint64_t bits) {
    const bool infinity = doubleFields(bits).fraction == 0;
    return {infinity ? infinityDigits : bits == 0xFFF8000000000000ULL ? indefiniteDigits : nanDigits, 5, 1};
}

bool isZero(std::uint64_t bits) { return (bits << 1) == 0; }  // of either sign
bool isSpecial(std::uint64_t bits) { return doubleFields(bits).exponentField == doubleMaxExponentField; }

}  // namespace

DigitFraction digitFraction(double value) { return fraction(std::bit_cast<std::uint64_t>(value)); }

DecimalDigits decimalDigits(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    DecimalDigits d;
    // Zero has a blank for its sign and the one digit "0", of sixteen.
    const Cut c = isZero(bits) ? Cut{zeroDigits, 1, 0} : isSpecial(bits) ? specialCut(bits) : cut(bits);
    if (!isZero(bits) && (bits >> 63) != 0) d.sign = '-';
    std::memcpy(d.digits, &c.digits, 16);
    d.count = static_cast<std::uint8_t>(c.count);
    d.exponent = static_cast<std::int16_t>(c.exponent);
    return d;
}

// The sign and the body laid out from the digits, inlined with them: the
// sixteen digits then stay in the word they were made in.
[[gnu::flatten]] NumberText numberText(double value) {
    const DecimalDigits d = decimalDigits(value);
    NumberText text;
    text.push(d.sign);
    uint128 digits;
    std::memcpy(&digits, d.digits, 16);
    if (firstByte(digits) == '0') {  // zero: no other digits begin so
        text.push('0');
        return text;
    }
    const int n = d.count, p = d.exponent;
    const auto count = [](int v) { return static_cast<std::size_t>(v); };
    // The digits are "0" from the n-th to the sixteenth, so the first p bytes
    // are the n digits and p - n zeros; each piece is one store. The special
    // strings (p = 1, n = 5) come out as "1." and the rest of them.
    if (p <= 16 && n - p <= 16) {
        if (p <= 0) {
            text.push('.');
            text.appendPiece(zeroDigits, count(-p));
            text.appendPiece(digits, count(n));
        } else if (p < n) {
            text.appendPiece(digits, count(p));
            text.push('.');
            text.appendPiece(dropFront(digits, p), count(n - p));
        } else {
            text.appendPiece(digits, count(p));
        }
        return text;
    }
    text.appendPiece(digits, 1);
    if (n > 1) {
        text.push('.');
        text.appendPiece(dropFront(digits, 1), count(n - 1));
    }
    text.push('D');
    const int q = p - 1;
    text.push(q >= 0 ? '+' : '-');
    const int magnitude = q >= 0 ? q : -q;
    if (magnitude >= 100) text.push(static_cast<char>('0' + magnitude / 100));
    text.push(static_cast<char>('0' + magnitude / 10 % 10));
    text.push(static_cast<char>('0' + magnitude % 10));
    return text;
}

}  // namespace prismola
