// Decimal numbers: sign, digits with a point, exponent E or D. Blanks,
// tabs, line feeds and carriage returns anywhere inside are passed over.
#include <algorithm>
#include <array>
#include <cstdint>

#include "console/input/nearest_double.hpp"
#include "console/input/typed_number.hpp"

namespace prismola {
namespace {

constexpr std::size_t keptDigits = 18;
constexpr std::int32_t largestExponent = 32767;

constexpr bool isIgnored(char c) { return isLineBlank(c) || c == '\r'; }

// The next character that counts; '\0' at the end of the line, which no
// part of a number accepts either.
struct Cursor {
    std::string_view line;
    std::size_t at;

    char peek() {
        while (at < line.size() && isIgnored(line[at])) ++at;
        return at < line.size() ? line[at] : '\0';
    }
};

// The digits and point before the exponent: the first 18 significant
// digits kept, the power of ten that places them, and the integer reading.
class Mantissa {
public:
    void addPoint() { point_ = true; }

    void addDigit(char digit) {
        anyDigit_ = true;
        if (!point_) integer_ = std::min(integer_ * 10 + (digit - '0'), beyond32Bits);
        if (count_ == 0 && digit == '0') {  // a leading zero places the point only
            if (point_) --scale_;
            return;
        }
        if (count_ < keptDigits) {
            digits_[count_++] = digit;
            if (point_) --scale_;
        } else if (!point_) {
            ++scale_;  // dropped, but still moves the point
        }
    }

    bool anyDigit() const { return anyDigit_; }
    bool hasPoint() const { return point_; }
    std::string_view digits() const { return {digits_.data(), count_}; }
    std::int64_t scale() const { return scale_; }

    std::optional<std::int32_t> integer(bool negative) const {
        const std::int64_t value = negative ? -integer_ : integer_;
        if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }

private:
    static constexpr std::int64_t beyond32Bits = std::int64_t{1} << 32;

    std::array<char, keptDigits> digits_{};
    std::size_t count_ = 0;
    std::int64_t scale_ = 0;
    std::int64_t integer_ = 0;
    bool anyDigit_ = false;
    bool point_ = false;
};

bool takeSign(Cursor& cursor) {
    const char c = cursor.peek();
    if (c != '+' && c != '-') return false;
    ++cursor.at;
    return c == '-';
}

// A second point ends the number unless no digit came before it.
void readMantissa(Cursor& cursor, Mantissa& mantissa) {
    for (char c = cursor.peek();; c = cursor.peek()) {
        if (isDigit(c))
            mantissa.addDigit(c);
        else if (c == '.' && (!mantissa.hasPoint() || !mantissa.anyDigit()))
            mantissa.addPoint();
        else
            return;
        ++cursor.at;
    }
}

// Written exponents above 32767 count as 32767.
std::int32_t readExponentDigits(Cursor& cursor) {
    std::int32_t exponent = 0;
    for (char c = cursor.peek(); isDigit(c); c = cursor.peek()) {
        exponent = std::min(exponent * 10 + (c - '0'), largestExponent);
        ++cursor.at;
    }
    return exponent;
}

bool isExponentLetter(char c) { return upperCase(c) == 'E' || upperCase(c) == 'D'; }

}  // namespace

TypedNumber scanDecimalNumber(std::string_view line, std::size_t at) {
    Cursor cursor{line, at};
    const bool negative = takeSign(cursor);
    Mantissa mantissa;
    readMantissa(cursor, mantissa);

    std::int32_t exponent = 0;
    const bool hasExponent = isExponentLetter(cursor.peek());
    if (hasExponent) {  // taken even with no digits after it
        ++cursor.at;
        const bool negativeExponent = takeSign(cursor);
        exponent = readExponentDigits(cursor);
        if (negativeExponent) exponent = -exponent;
    }
    cursor.peek();  // blanks before a type mark belong to the number

    const bool integerForm = mantissa.anyDigit() && !mantissa.hasPoint() && !hasExponent;
    const double magnitude = nearestDouble(mantissa.digits(), mantissa.scale() + exponent);
    return {cursor.at, integerForm, integerForm ? mantissa.integer(negative) : std::nullopt,
            negative ? -magnitude : magnitude};
}

}  // namespace prismola
