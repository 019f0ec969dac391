// The text of a double as the program shows it: a sign position, at most 16
// significant digits cut (not rounded correctly) from an 80-bit scaling, and
// either a plain form or an exponent form with the letter D.
#pragma once

#include <cstdint>
#include <string>

namespace prismola {

struct DecimalDigits {
    char sign = ' ';
    char digits[16] = {};
    std::uint8_t count = 0;     // 1 ... 16 (5 for the special strings)
    std::int16_t exponent = 0;  // value = 0.d1d2...dn * 10^exponent
};

DecimalDigits decimalDigits(double value);
std::string numberText(double value);

}  // namespace prismola
