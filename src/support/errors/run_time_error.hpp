// A fault the run cannot continue from. raiseError only builds and throws
// it: to the line input, which catches it around its conversion of a typed
// number, or else to the start-up code, which adds where it happened, writes
// the report and runs the end sequence.
#pragma once

#include <cstdint>

namespace prismola {

using ErrorNumber = std::uint16_t;

// The numbered errors raised in more than one room.
inline constexpr ErrorNumber illegalFunctionCall = 5;  // "Unzulässiger Funktionsaufruf"
inline constexpr ErrorNumber overflowError = 6;        // "Überlauf"
inline constexpr ErrorNumber divisionByZero = 11;      // "Division durch Null"
inline constexpr ErrorNumber typeMismatch = 13;        // "Unverträgliche Datentypen"

struct RunTimeError {
    ErrorNumber number;
};

[[noreturn]] void raiseError(ErrorNumber number);

}  // namespace prismola
