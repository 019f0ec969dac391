// A second, slow reading of the rules for typed numbers, kept apart from the
// product's code to check it: the line is first cut into its pieces as
// text (signs, digit strings, points, exponent), and each rule is then
// decided on those pieces, with the C library's strtod for the nearest
// double and a plain floor-based rounding to the integer.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/input/number_input_outcome.hpp"

namespace prismola::testing::reference {

constexpr std::size_t npos = std::string::npos;

inline std::string upperCased(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

inline bool isLineBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// What the marks and the value rules look at.
struct Reading {
    std::size_t end = 0;                 // where a type mark would stand
    std::optional<long long> asInteger;  // set when written as an integer
    double real = 0;
};

// ---- &H, &O and & numbers

inline std::optional<Outcome> readRadix(const std::string& line, std::size_t at, Reading& r) {
    std::size_t k = at + 1;
    std::string_view allowed = "01234567";
    if (k < line.size() && line[k] == 'H') {
        allowed = "0123456789ABCDEF";
        ++k;
    } else if (k < line.size() && line[k] == 'O') {
        ++k;
    }
    bool minus = false;
    if (k < line.size() && (line[k] == '+' || line[k] == '-')) minus = line[k++] == '-';
    const std::size_t stop = std::min(line.find_first_not_of(allowed, k), line.size());
    const std::string written = line.substr(k, stop - k);
    r.end = stop;

    std::string digits = written;
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.size() > 11) return fault(6);
    const unsigned long long magnitude =
        digits.empty() ? 0 : std::stoull(digits, nullptr, static_cast<int>(allowed.size()));
    if (magnitude > 0xFFFFFFFFull) return fault(6);
    const unsigned long long pattern = minus ? (0x100000000ull - magnitude) % 0x100000000ull : magnitude;
    long long v = 0;
    if (pattern <= 0xFFFF) {
        v = pattern >= 0x8000 ? static_cast<long long>(pattern) - 0x10000 : static_cast<long long>(pattern);
    } else {
        v = pattern >= 0x80000000ull ? static_cast<long long>(pattern) - 0x100000000ll
                                     : static_cast<long long>(pattern);
        if (v < -32768 || v > 32767) return fault(6);
    }
    if (!written.empty()) r.asInteger = v;
    r.real = static_cast<double>(v);
    return std::nullopt;
}

// ---- decimal numbers

struct DecimalPieces {
    bool minus = false;
    std::string mantissa;  // digits and points as taken
    bool exponentLetter = false;
    bool exponentMinus = false;
    std::string exponentDigits;
    std::size_t end = 0;
};

inline DecimalPieces cutDecimal(const std::string& line, std::size_t start) {
    // The number with its blanks taken out, and where each character stood.
    std::string s;
    std::vector<std::size_t> where;
    for (std::size_t i = start; i < line.size(); ++i) {
        if (isLineBlank(line[i]) || line[i] == '\r') continue;
        s += line[i];
        where.push_back(i);
    }
    where.push_back(line.size());

    DecimalPieces p;
    std::size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) p.minus = s[k++] == '-';
    const std::size_t bodyEnd = std::min(s.find_first_not_of("0123456789.", k), s.size());
    const std::string body = s.substr(k, bodyEnd - k);
    // Points before any digit are all taken; after a digit the second one ends it.
    const std::size_t leadingPoints = std::min(body.find_first_not_of('.'), body.size());
    std::size_t cut = npos;
    if (leadingPoints > 0) {
        cut = body.find('.', leadingPoints);
    } else if (const std::size_t first = body.find('.'); first != npos) {
        cut = body.find('.', first + 1);
    }
    p.mantissa = body.substr(0, cut);
    k += p.mantissa.size();
    if (k < s.size() && (s[k] == 'E' || s[k] == 'D')) {
        p.exponentLetter = true;
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) p.exponentMinus = s[k++] == '-';
        const std::size_t stop = std::min(s.find_first_not_of("0123456789", k), s.size());
        p.exponentDigits = s.substr(k, stop - k);
        k = stop;
    }
    p.end = where[k];
    return p;
}

inline long long writtenExponent(const DecimalPieces& p) {
    std::string e = p.exponentDigits;
    e.erase(0, e.find_first_not_of('0'));
    const long long magnitude = e.size() > 5 ? 32767 : std::min(32767ll, e.empty() ? 0 : std::stoll(e));
    return p.exponentMinus ? -magnitude : magnitude;
}

inline std::optional<Outcome> readDecimal(const std::string& line, std::size_t start, Reading& r) {
    const DecimalPieces p = cutDecimal(line, start);
    r.end = p.end;
    const std::size_t point = p.mantissa.find('.');
    const std::string whole = p.mantissa.substr(0, point);
    std::string fraction = point == npos ? "" : p.mantissa.substr(point);
    std::erase(fraction, '.');
    const std::string all = whole + fraction;
    const std::size_t zeros = std::min(all.find_first_not_of('0'), all.size());
    const std::string significant = all.substr(zeros);

    double magnitude = 0;
    if (!significant.empty()) {
        // 0.ddd...e(position of the point), only 18 digits of it written out.
        const long long pointAt = static_cast<long long>(whole.size()) - static_cast<long long>(zeros);
        const std::string text = "0." + significant.substr(0, 18) + "e" + std::to_string(pointAt + writtenExponent(p));
        magnitude = std::strtod(text.c_str(), nullptr);
        if (magnitude >= DBL_MAX) return fault(6);
    }
    r.real = p.minus ? -magnitude : magnitude;
    if (!all.empty() && point == npos && !p.exponentLetter) {
        const long long v =
            significant.size() > 12 ? 10'000'000'000'000ll : (significant.empty() ? 0 : std::stoll(significant));
        r.asInteger = p.minus ? -v : v;
    }
    return std::nullopt;
}

// ---- the rules after the number

inline double roundHalfEven(double x) {
    const double below = std::floor(x);
    const double rest = x - below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0)) return below + 1;
    return below;
}

inline bool within(std::optional<long long> v, long long low, long long high) { return v && *v >= low && *v <= high; }

inline Outcome convert(std::string_view text) {
    const std::string line = upperCased(text);
    std::size_t k = 0;
    while (k < line.size() && isLineBlank(line[k])) ++k;
    Reading r;
    const std::optional<Outcome> failed =
        k < line.size() && line[k] == '&' ? readRadix(line, k, r) : readDecimal(line, k, r);
    if (failed) return *failed;

    k = r.end;
    if (k < line.size() && std::string_view("%&!#").find(line[k]) != npos) {
        const char mark = line[k++];
        if (mark == '%' && !within(r.asInteger, -32768, 32767)) return fault(13);
        if (mark == '&' && !within(r.asInteger, -2147483648ll, 2147483647ll)) return fault(13);
    }
    long long v = 0;
    if (within(r.asInteger, -32768, 32767)) {
        v = *r.asInteger;
    } else {
        const double rounded = roundHalfEven(r.real);
        if (!(rounded >= -32768 && rounded <= 32767)) return fault(6);
        v = static_cast<long long>(rounded);
    }
    while (k < line.size() && isLineBlank(line[k])) ++k;
    if (k != line.size()) return unusable;
    return value(static_cast<int>(v));
}

}  // namespace prismola::testing::reference
