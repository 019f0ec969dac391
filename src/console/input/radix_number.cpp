// &H hexadecimal and &O octal numbers: an unsigned 32-bit number, negated
// in two's complement for "-", then read as a 16-bit integer.
#include <bit>
#include <cstdint>

#include "console/input/typed_number.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

std::optional<unsigned> digitValue(char c, unsigned radix) {
    const char u = upperCase(c);
    unsigned value = 0;
    if (isDigit(u))
        value = static_cast<unsigned>(u - '0');
    else if (u >= 'A' && u <= 'F')
        value = static_cast<unsigned>(u - 'A') + 10;
    else
        return std::nullopt;
    if (value >= radix) return std::nullopt;
    return value;
}

// Patterns up to FFFF are 16-bit numbers of their own ("&HFFFF" is -1);
// any other pattern is a 32-bit number that has to fit 16 bits.
std::int16_t integer16(std::uint32_t pattern) {
    if (pattern <= 0xFFFF) return std::bit_cast<std::int16_t>(static_cast<std::uint16_t>(pattern));
    const auto value = std::bit_cast<std::int32_t>(pattern);
    if (!fitsInteger16(value)) raiseError(overflowError);
    return static_cast<std::int16_t>(value);
}

}  // namespace

TypedNumber scanRadixNumber(std::string_view line, std::size_t at) {
    auto next = [&] { return at < line.size() ? line[at] : '\0'; };
    ++at;  // the "&"
    unsigned radix = 8;
    if (upperCase(next()) == 'H') {
        radix = 16;
        ++at;
    } else if (upperCase(next()) == 'O') {
        ++at;
    }
    bool negative = false;
    if (next() == '+' || next() == '-') negative = line[at++] == '-';

    // Counted by value, so leading zeros never overflow.
    std::uint64_t magnitude = 0;
    bool anyDigit = false;
    while (const std::optional<unsigned> digit = digitValue(next(), radix)) {
        magnitude = magnitude * radix + *digit;
        if (magnitude > UINT32_MAX) raiseError(overflowError);
        anyDigit = true;
        ++at;
    }
    auto pattern = static_cast<std::uint32_t>(magnitude);
    if (negative) pattern = 0u - pattern;
    const std::int16_t value = integer16(pattern);
    return {at, anyDigit, value, static_cast<double>(value)};
}

}  // namespace prismola
