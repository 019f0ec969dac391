// Square root: the integer square root of the significand widened to 128
// bits, with the remainder deciding the round and sticky bits (an exact
// halfway case cannot occur).
#include <cmath>

#include "support/arithmetic/software/soft_extended_ops.hpp"

namespace prismola::soft {
namespace {

// floor(sqrt(n)) for 2^126 <= n < 2^128. A double estimate, one Newton step
// in integers and a last correction by one.
std::uint64_t integerSquareRoot(Wide n) {
    const double estimate = std::sqrt(static_cast<double>(n));
    std::uint64_t r = estimate >= 0x1p64 ? ~0ULL : static_cast<std::uint64_t>(estimate);
    const auto error = static_cast<__int128>(n - Wide{r} * r);  // |error| < 2^78
    const double step = static_cast<double>(error) / (2.0 * static_cast<double>(r));
    const __int128 corrected = static_cast<__int128>(r) + std::llround(step);
    const __int128 largest = static_cast<__int128>(~0ULL);
    r = static_cast<std::uint64_t>(corrected > largest ? largest : corrected < 0 ? 0 : corrected);
    while (Wide{r} * r > n) --r;
    while (r != ~0ULL && Wide{r + 1} * (r + 1) <= n) ++r;
    return r;
}

}  // namespace

Flagged<Extended> squareRoot(Extended a) {
    const Operand ua = unpack(a);
    if (const Special s = nanOperand(a, ua); s.taken) return s.result;
    if (ua.kind == Kind::Zero) return {a, 0};
    if (ua.negative) return {defaultNaN, InvalidFlag};
    if (ua.kind == Kind::Infinity) return {a, 0};

    // value = n * 2^(2k) with n the significand shifted left by 63 or 64.
    const bool odd = (ua.exponent & 1) != 0;
    const Wide n = Wide{ua.significand} << (odd ? 64 : 63);
    const std::int32_t k = (ua.exponent - (odd ? 127 : 126)) / 2;
    const std::uint64_t r = integerSquareRoot(n);
    const Wide remainder = n - Wide{r} * r;
    const unsigned tail = remainder == 0 ? 0 : remainder > r ? 3 : 1;
    Flagged<Extended> result = roundExtended(false, ((Wide{r} << 2) | tail) << 62, k + 63);
    if (ua.denormal) result.flags |= DenormalFlag;
    return result;
}

}  // namespace prismola::soft
