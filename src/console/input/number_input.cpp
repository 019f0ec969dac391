#include "console/input/number_input.hpp"

#include "console/input/typed_number.hpp"
#include "support/arithmetic/arithmetic.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

// A type mark and the condition the number before it has to meet; a
// number that does not is ErrorNumber 13.
struct TypeMark {
    char mark;
    bool (*admits)(const TypedNumber&);
};

constexpr TypeMark typeMarks[] = {
    {'%', [](const TypedNumber& n) { return n.integerForm && n.integer && fitsInteger16(*n.integer); }},
    {'&', [](const TypedNumber& n) { return n.integerForm && n.integer.has_value(); }},
    {'!', [](const TypedNumber&) { return true; }},
    {'#', [](const TypedNumber&) { return true; }},
};

const TypeMark* typeMarkAt(std::string_view line, std::size_t at) {
    if (at == line.size()) return nullptr;
    for (const TypeMark& mark : typeMarks)
        if (line[at] == mark.mark) return &mark;
    return nullptr;
}

std::size_t skipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && isLineBlank(line[at])) ++at;
    return at;
}

// An integer as written is taken as it is; anything else is the double
// rounded by the program's own arithmetic, which raises 6 out of range.
std::int16_t valueOf(const TypedNumber& number) {
    if (number.integerForm && number.integer && fitsInteger16(*number.integer))
        return static_cast<std::int16_t>(*number.integer);
    return toInteger16(fromDouble(number.reading));
}

}  // namespace

std::optional<std::int16_t> parseInputNumber(std::string_view line) {
    std::size_t at = skipBlanks(line, 0);
    const TypedNumber number =
        at < line.size() && line[at] == '&' ? scanRadixNumber(line, at) : scanDecimalNumber(line, at);
    at = number.end;
    if (const TypeMark* mark = typeMarkAt(line, at)) {
        if (!mark->admits(number)) raiseError(typeMismatch);
        ++at;
    }
    const std::int16_t value = valueOf(number);
    if (skipBlanks(line, at) != line.size()) return std::nullopt;
    return value;
}

}  // namespace prismola
