// What the conversion of a line comes to, as one comparable value: the
// number, an unusable line, or the ErrorNumber of a fault.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "console/input/number_input.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola::testing {

struct Outcome {
    enum Kind : std::uint8_t { Value, Unusable, Fault };
    Kind kind;
    int number;  // the value, or the ErrorNumber

    bool operator==(const Outcome&) const = default;
};

constexpr Outcome value(int v) { return {Outcome::Value, v}; }
constexpr Outcome fault(int error) { return {Outcome::Fault, error}; }
inline constexpr Outcome unusable{Outcome::Unusable, 0};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    switch (o.kind) {
        case Outcome::Value: return out << "value " << o.number;
        case Outcome::Unusable: return out << "unusable";
        case Outcome::Fault: return out << "fault " << o.number;
    }
    return out;
}

inline Outcome outcomeOf(std::string_view line) {
    try {
        const std::optional<std::int16_t> n = parseInputNumber(line);
        return n ? value(*n) : unusable;
    } catch (const RunTimeError& error) {
        return fault(error.number);
    }
}

}  // namespace prismola::testing
