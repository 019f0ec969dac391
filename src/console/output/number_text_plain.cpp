#include "console/output/number_text_plain.hpp"

#include <bit>
#include <cstdint>

#include "console/output/number_text.hpp"

namespace prismola {
namespace {

// The first digits of the text with the decimal point p digits after the
// first one (p <= 0: zeros before them), as the plain form lays them out:
// up to 16 places either side of the point.
std::string plainForm(const std::string& digits, int p) {
    const int n = static_cast<int>(digits.size());
    std::string text;
    if (p <= 0) {
        text.append(".").append(static_cast<std::size_t>(-p), '0').append(digits);
    } else if (p < n) {
        text.append(digits, 0, static_cast<std::size_t>(p)).append(".").append(digits, static_cast<std::size_t>(p));
    } else {
        text.append(digits).append(static_cast<std::size_t>(p - n), '0');
    }
    return text;
}

// d.ddd D+qq, with a third digit of the exponent only where it has one.
std::string exponentForm(const std::string& digits, int p) {
    std::string text(1, digits.front());
    if (digits.size() > 1) text.append(".").append(digits, 1);
    const int q = p - 1;
    const int magnitude = q >= 0 ? q : -q;
    text.append(q >= 0 ? "D+" : "D-");
    if (magnitude >= 100) text.push_back(static_cast<char>('0' + magnitude / 100));
    text.push_back(static_cast<char>('0' + magnitude / 10 % 10));
    text.push_back(static_cast<char>('0' + magnitude % 10));
    return text;
}

}  // namespace

std::string plainNumberText(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t magnitude = bits & ~(1ULL << 63);
    if (magnitude == 0) return " 0";  // either zero, with a blank for its sign
    const std::string sign = negative ? "-" : " ";
    if ((magnitude >> 52) == 0x7FF) {
        const bool infinity = (magnitude & ((1ULL << 52) - 1)) == 0;
        std::string text = sign;
        text.append(infinity ? "1.#INF" : bits == 0xFFF8000000000000ULL ? "1.#IND" : "1.#NAN");
        return text;
    }
    DigitFraction d = digitFraction(value);
    std::string digits;
    for (int i = 0; i < 16; ++i) {
        d.fraction = d.fraction * 10;
        digits += static_cast<char>('0' + static_cast<int>(d.fraction >> 72));
        d.fraction = d.fraction & digitFractionMask;
    }
    digits.erase(digits.find_last_not_of('0') + 1);  // the first digit is never "0"
    const int n = static_cast<int>(digits.size()), p = d.exponent;
    std::string text = sign;
    text.append(p <= 16 && n - p <= 16 ? plainForm(digits, p) : exponentForm(digits, p));
    return text;
}

}  // namespace prismola
