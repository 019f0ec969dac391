// The text of a double as the program shows it: a sign position, at most 16
// significant digits cut (not rounded correctly) from an 80-bit scaling, and
// either a plain form or an exponent form with the letter D.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "support/arithmetic/wide_integer.hpp"

namespace prismola {

// The digit generation's result; numberText lays it out.
struct DecimalDigits {
    char sign = ' ';
    // After the count "0" up to the sixteenth (zero bytes after a special
    // string), so that a layout may copy all sixteen.
    char digits[16] = {};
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

// What the digits of a finite non-zero double are cut from: the 72-bit
// fraction F of its scaling s = |value| * 10^-exponent, s in [0.1, 1), with
// the increment that makes the cut round; the digits are the integer parts
// of F * 10, taken sixteen times. numberText makes them sixteen at a time
// (number_text.cpp), the plain form one at a time (number_text_plain.hpp).
struct DigitFraction {
    uint128 fraction;  // below 2^72
    int exponent;      // value = 0.d1d2... * 10^exponent
};
inline constexpr uint128 digitFractionMask = (uint128{1} << 72) - 1;
DigitFraction digitFraction(double value);

// The decimal exponent the digit generation starts from, for a finite
// non-zero double a whose exact extended value has the exponent field e and
// the top significand byte h (128 ... 255): k = floor(t / 2^16) with
//   t = 19728 e + 77 floor(e / 256) + 154 h - 323162868,
// which is floor(log10 a) + 1 or one less, never anything else.
//
// Why: a = m 2^(e - 16383) with m in [h / 128, (h + 1) / 128), so
// log10 a = (e - 16383) log10 2 + log10 m. In units of 2^-16:
//  - 19728 e + 77 floor(e / 256) is e times 19728 + 77/256 = 19728.3008,
//    just below 2^16 log10 2 = 19728.3018;
//  - 154 h takes log10 m along its chord from m = 1 to m = 2
//    (2^16 log10 2 / 128 = 154.13 per step of h), which lies below the
//    curve by at most 0.026, and h / 128 cuts m by at most a factor
//    1 + 1/128;
//  - 323162868 = 2^16 (16383 log10 2 - 0.7004): the constant part of
//    (e - 16383) log10 2 and of the chord (154 * 128 = 2^16 * 0.3008),
//    with the + 1 of the estimate and a margin of 0.0012 for the
//    shortfalls above.
// Together t / 2^16 lies between log10 a + 0.9713 and log10 a + 1.0010 over
// the whole domain; the excess above 1 never meets an a just below a power
// of ten, which the test of every (e, h) shows exactly, so k never exceeds
// floor(log10 a) + 1.
// Domain: e from 15309 (2^-1074, the least subnormal double) to 17406 (the
// binade of the largest double), h from 128 to 255. There t lies in
// -21122661 ... 20267129 (32 bits suffice) and k in -323 ... 309, so |k|
// has at most three octal digits, the last one at most 5: the scaling
// tables cover it.
constexpr int decimalExponentEstimate(int e, int h) {
    const std::int32_t t = 19728 * e + 77 * (e >> 8) + 154 * h - 323162868;
    return t >> 16;  // an arithmetic shift: the floor also for negative t
}

}  // namespace prismola
