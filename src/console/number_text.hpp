// The text of a double as the program shows it: a sign position, at most 16
// significant digits cut (not rounded correctly) from an 80-bit scaling, and
// either a plain form or an exponent form with the letter D.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace prismola {

struct DecimalDigits {
    char sign = ' ';
    char digits[16] = {};
    std::uint8_t count = 0;     // 1 ... 16 (5 for the special strings)
    std::int16_t exponent = 0;  // value = 0.d1d2...dn * 10^exponent
};

// A number text held in place (at most 23 bytes), so that printing a
// number needs no allocation.
class NumberText {
public:
    std::string_view view() const { return {bytes_, size_}; }
    std::size_t size() const { return size_; }

    void push(char ch) { bytes_[size_++] = ch; }
    void append(const char* bytes, std::size_t count) {
        std::memcpy(bytes_ + size_, bytes, count);
        size_ = static_cast<std::uint8_t>(size_ + count);
    }
    void appendZeros(std::size_t count) {
        std::memset(bytes_ + size_, '0', count);
        size_ = static_cast<std::uint8_t>(size_ + count);
    }

private:
    char bytes_[24];
    std::uint8_t size_ = 0;
};

DecimalDigits decimalDigits(double value);
NumberText numberText(double value);

}  // namespace prismola
