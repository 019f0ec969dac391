// A 128-bit integer of two 64-bit halves, for the compilers that have no
// 128-bit integer type on the target (GCC on the 32-bit targets: i386,
// armhf, armel). It behaves as the compiler's own would: wrap-around
// arithmetic modulo 2^128, two's complement for the signed form, shifts by
// 0 ... 127, the same implicit and explicit conversions. It has exactly the
// operations the arithmetic uses; division only as the arithmetic divides,
// an unsigned value by a 64-bit divisor. Everything else in the program
// reaches it through the one name in wide_integer.hpp; the tests compare it
// with the compiler's type on random operands where that exists.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace prismola {

namespace integer128_detail {

inline constexpr std::uint64_t low32 = 0xFFFFFFFFULL;

// The two halves in the order the compiler's type keeps them in memory,
// the low one first on a little-endian machine: the number text copies its
// words to bytes and back.
struct LowFirst {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    constexpr bool operator==(const LowFirst&) const = default;
};
struct HighFirst {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    constexpr bool operator==(const HighFirst&) const = default;
};
using Halves = std::conditional_t<std::endian::native == std::endian::little, LowFirst, HighFirst>;

struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

// The exact 128-bit product of two 64-bit values, from the four 32 x 32-bit
// products that a 32-bit machine multiplies. middle < 3 * 2^32: no carry is lost.
constexpr Product product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & low32, a1 = a >> 32, b0 = b & low32, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & low32) + (p10 & low32);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & low32)};
}

// (high * 2^64 + low) / d for high < d, so that the quotient fits in 64 bits,
// and its remainder: long division in base 2^32 with two quotient digits
// (Knuth's algorithm D), each digit estimated from the divisor's top digit
// and corrected at most twice. The divisor is first shifted so that its top
// bit is set, and the dividend with it, which keeps the estimates within two.
constexpr std::uint64_t dividedWithin(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                      std::uint64_t& remainder) {
    const int s = std::countl_zero(d);
    d <<= s;
    const std::uint64_t top = s == 0 ? high : high << s | low >> (64 - s);
    const std::uint64_t bottom = low << s;
    const std::uint64_t dHigh = d >> 32, dLow = d & low32;
    // One quotient digit of part * 2^32 + next, for part < d: estimated
    // from part / dHigh and lowered while it is too large (with two digits
    // in d the test against dLow is exact; once rest reaches 2^32 it holds
    // anyway), and part left as the remainder.
    const auto digit = [&](std::uint64_t& part, std::uint64_t next) {
        std::uint64_t q = part / dHigh, rest = part - q * dHigh;
        while (q > low32 || q * dLow > (rest << 32 | next)) {
            --q;
            rest += dHigh;
            if (rest > low32) break;
        }
        part = (part << 32 | next) - q * d;
        return q;
    };
    std::uint64_t part = top;
    const std::uint64_t q1 = digit(part, bottom >> 32);
    const std::uint64_t q0 = digit(part, bottom & low32);
    remainder = part >> s;
    return q1 << 32 | q0;
}

}  // namespace integer128_detail

template <bool Signed>
class Integer128 {
public:
    constexpr Integer128() = default;
    // From any integer, implicitly as the compiler's type converts: a
    // negative value fills the high half with ones.
    template <std::integral T>
    constexpr Integer128(T v) : Integer128(signFill(v), static_cast<std::uint64_t>(v)) {}
    // The other signedness, bit for bit, only by an explicit cast.
    constexpr explicit Integer128(Integer128<!Signed> v) : Integer128(v.high(), v.low()) {}

    // To a narrower integer: the low bits, as a cast of the built-in type.
    template <std::integral T>
    constexpr explicit operator T() const {
        if constexpr (std::is_same_v<T, bool>) return (high() | low()) != 0;
        return static_cast<T>(low());
    }

    constexpr std::uint64_t high() const { return halves_.high; }
    constexpr std::uint64_t low() const { return halves_.low; }

    friend constexpr Integer128 operator+(Integer128 a, Integer128 b) {
        const std::uint64_t low = a.low() + b.low();
        return {a.high() + b.high() + (low < a.low() ? 1 : 0), low};
    }
    friend constexpr Integer128 operator-(Integer128 a, Integer128 b) {
        return {a.high() - b.high() - (a.low() < b.low() ? 1 : 0), a.low() - b.low()};
    }
    // The low 128 bits of the product, for either signedness.
    friend constexpr Integer128 operator*(Integer128 a, Integer128 b) {
        const integer128_detail::Product p = integer128_detail::product(a.low(), b.low());
        return {p.high + a.high() * b.low() + a.low() * b.high(), p.low};
    }
    friend constexpr Integer128 operator/(Integer128 n, std::uint64_t d) requires(!Signed) {
        std::uint64_t remainder = 0;
        return quotient(n, d, remainder);
    }
    friend constexpr Integer128 operator%(Integer128 n, std::uint64_t d) requires(!Signed) {
        std::uint64_t remainder = 0;
        quotient(n, d, remainder);
        return remainder;
    }

    friend constexpr Integer128 operator&(Integer128 a, Integer128 b) {
        return {a.high() & b.high(), a.low() & b.low()};
    }
    friend constexpr Integer128 operator|(Integer128 a, Integer128 b) {
        return {a.high() | b.high(), a.low() | b.low()};
    }
    friend constexpr Integer128 operator^(Integer128 a, Integer128 b) {
        return {a.high() ^ b.high(), a.low() ^ b.low()};
    }
    friend constexpr Integer128 operator~(Integer128 a) { return {~a.high(), ~a.low()}; }

    // Shifts by 0 ... 127; the signed form shifts right arithmetically.
    friend constexpr Integer128 operator<<(Integer128 a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {a.low() << (n - 64), 0};
        return {a.high() << n | a.low() >> (64 - n), a.low() << n};
    }
    friend constexpr Integer128 operator>>(Integer128 a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {Signed ? shiftedRight(a.high(), 63) : 0, shiftedRight(a.high(), n - 64)};
        return {shiftedRight(a.high(), n), a.high() << (64 - n) | a.low() >> n};
    }

    friend constexpr Integer128& operator+=(Integer128& a, Integer128 b) { return a = a + b; }
    friend constexpr Integer128& operator|=(Integer128& a, Integer128 b) { return a = a | b; }
    friend constexpr Integer128& operator<<=(Integer128& a, int n) { return a = a << n; }
    friend constexpr Integer128& operator>>=(Integer128& a, int n) { return a = a >> n; }
    friend constexpr Integer128& operator++(Integer128& a) { return a = a + 1; }

    friend constexpr bool operator==(Integer128 a, Integer128 b) = default;
    friend constexpr std::strong_ordering operator<=>(Integer128 a, Integer128 b) {
        if (a.high() != b.high()) {
            if constexpr (Signed) return static_cast<std::int64_t>(a.high()) <=> static_cast<std::int64_t>(b.high());
            return a.high() <=> b.high();
        }
        return a.low() <=> b.low();
    }

private:
    constexpr Integer128(std::uint64_t high, std::uint64_t low) {
        halves_.high = high;
        halves_.low = low;
    }

    // All ones for a negative value of a signed type, else zero.
    template <std::integral T>
    static constexpr std::uint64_t signFill(T v) {
        if constexpr (std::is_signed_v<T>) return v < 0 ? ~0ULL : 0;
        return 0;
    }

    // The high half shifted right by 0 ... 63: arithmetically for the
    // signed form, so that a shift by 63 gives its sign in every bit.
    static constexpr std::uint64_t shiftedRight(std::uint64_t high, int n) {
        if constexpr (Signed) return static_cast<std::uint64_t>(static_cast<std::int64_t>(high) >> n);
        return high >> n;
    }

    // Long division by 64-bit digits: the high half's own quotient, then
    // the rest with the low half.
    static constexpr Integer128 quotient(Integer128 n, std::uint64_t d, std::uint64_t& remainder) {
        const std::uint64_t high = n.high() / d;
        const std::uint64_t low = integer128_detail::dividedWithin(n.high() % d, n.low(), d, remainder);
        return {high, low};
    }

    integer128_detail::Halves halves_;
};

using Unsigned128 = Integer128<false>;
using Signed128 = Integer128<true>;

}  // namespace prismola
