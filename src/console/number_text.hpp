// The text of a double as the program shows it: a sign position, at most 16
// significant digits cut (not rounded correctly) from an 80-bit scaling, and
// either a plain form or an exponent form with the letter D.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "support/arithmetic/wide_integer.hpp"

namespace prismola {

struct DecimalDigits {
    char sign = ' ';
    char digits[16] = {};       // after the count, "0" up to the sixteenth
    std::uint8_t count = 0;     // 1 ... 16 (5 for the special strings)
    std::int16_t exponent = 0;  // value = 0.d1d2...dn * 10^exponent
};

// A number text held in place (at most 23 bytes), so that printing a
// number needs no allocation. Pieces of up to 16 bytes are copied as 16
// fixed bytes, past the end where they are shorter, which the room behind
// the text allows: no copy of a varying length.
class NumberText {
public:
    std::string_view view() const { return {bytes_, size_}; }
    std::size_t size() const { return size_; }

    void push(char ch) { bytes_[size_++] = ch; }
    void append(const char* bytes, std::size_t count) {
        std::memcpy(bytes_ + size_, bytes, count);
        size_ = static_cast<std::uint8_t>(size_ + count);
    }
    // The first count <= 16 bytes of 16 bytes held in a word (in memory
    // order).
    void appendPiece(uint128 bytes, std::size_t count) {
        std::memcpy(bytes_ + size_, &bytes, 16);
        size_ = static_cast<std::uint8_t>(size_ + count);
    }

private:
    char bytes_[40];  // 23 bytes of text and room for the last piece
    std::uint8_t size_ = 0;
};

DecimalDigits decimalDigits(double value);
NumberText numberText(double value);

}  // namespace prismola
