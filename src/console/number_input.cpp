/*
 * Converts a line in one left-to-right scan: blanks, sign, digits, an optional "%", blanks. Any
 * other remainder gives nullopt, and an empty line gives 0.
 */
#include "console/number_input.hpp"

#include "support/run_time_error.hpp"

namespace prismola {
namespace {

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }
bool isInsideBlank(char ch) { return isBlank(ch) || ch == '\r'; }

}  // namespace

std::optional<std::int16_t> parseInputNumber(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    long long value = 0;
    bool tooLarge = false;
    for (; i < line.size(); ++i) {
        if (isInsideBlank(line[i])) continue;
        if (line[i] < '0' || line[i] > '9') break;
        value = value * 10 + (line[i] - '0');
        // Holding the value at 1'000'000 keeps a long run of digits from overflowing.
        if (value > 1'000'000) tooLarge = true, value = 1'000'000;
    }
    if (negative) value = -value;
    // Tested after the sign, so -32768 passes and 32768 raises; tested before the remainder, so
    // "40000x" raises too.
    if (tooLarge || value < -32768 || value > 32767) raiseError(6);
    if (i < line.size() && line[i] == '%') ++i;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i != line.size()) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace prismola
