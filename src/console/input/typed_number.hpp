// A number as it stands on an input line, read far enough for the type
// marks and the value rules to decide on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace prismola {

struct TypedNumber {
    std::size_t end = 0;                  // the first character after the number
    bool integerForm = false;             // at least one digit, no point, no exponent
    std::optional<std::int32_t> integer;  // its integer reading, when integerForm and it fits 32 bits
    double reading = 0;                   // the nearest double
};

// Letters count as capitals everywhere in the line.
constexpr char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What is skipped before a number and at the end of the line.
constexpr bool isLineBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

constexpr bool fitsInteger16(std::int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// at is the index of the "&". Raises 6 for a number that does not fit.
TypedNumber scanRadixNumber(std::string_view line, std::size_t at);

// at is the first character after the leading blanks. Raises 6 for a
// magnitude at or beyond the largest double.
TypedNumber scanDecimalNumber(std::string_view line, std::size_t at);

}  // namespace prismola
