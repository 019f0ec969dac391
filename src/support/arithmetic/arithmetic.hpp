// The floating-point environment the whole program computes in: the control
// word with its masks and the checked operations. An exception whose mask
// bit is clear is a fault: it is raised as a RunTimeError right after the
// operation that caused it; a masked one changes nothing.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/environment.hpp"
#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/arithmetic_unit.hpp"
#include "support/arithmetic/easy_operands.hpp"

namespace prismola {

inline constexpr std::uint16_t runControlWord = 0x1332;

// Arithmetic fault codes; the fault table maps each to its ErrorNumber.
enum ArithmeticFault : std::uint8_t {
    InvalidOperation = 0x81,
    DenormalOperand = 0x82,
    DivisionByZero = 0x83,
    Overflow = 0x84,
    Underflow = 0x85,
    Inexact = 0x86,
    Unsupported = 0x87,
    SquareRootOfNegative = 0x88,
    StackOverflow = 0x8A,
    StackUnderflow = 0x8B,
};

[[noreturn]] void raiseArithmeticFault(std::uint8_t code);

// Chooses the arithmetic from the environment and starts it: our own
// software arithmetic when a variable named exactly NO87 is there or the machine has no 80-bit unit, else the
// processor's. Returns the text that start-up must write for NO87 (its
// value without the leading blanks; start-up adds CR LF), empty when there
// is none. Before it no operation may run: the arithmetic has no unit yet.
[[nodiscard]] std::string startArithmetic(const Environment& environment);
void resetArithmetic();
void stopArithmetic();

bool softwareArithmetic();
const ArithmeticUnit& arithmeticUnit();

std::uint16_t controlWord();
void setControlWord(std::uint16_t word);

// A control word for the life of the scope: the one found is given back at
// its end, also when a fault or any other exception leaves it.
class ControlWordScope {
public:
    explicit ControlWordScope(std::uint16_t word) : saved_(controlWord()) { setControlWord(word); }
    ~ControlWordScope() { setControlWord(saved_); }
    ControlWordScope(const ControlWordScope&) = delete;
    ControlWordScope& operator=(const ControlWordScope&) = delete;

    std::uint16_t saved() const { return saved_; }

private:
    std::uint16_t saved_;
};

// The checked operations take the exactly defined results of easy operands
// (easy_operands.hpp) right here, for either unit; the rest goes to the unit.
namespace detail {
Extended add(Extended a, Extended b);
Extended subtract(Extended a, Extended b);
Extended multiply(Extended a, Extended b);
Extended divide(Extended a, Extended b);
Extended squareRoot(Extended a);
Ordering compare(Extended a, Extended b);
Extended roundToInteger(Extended a);
Extended scale(Extended a, std::int32_t i);
Extended fromDouble(double v);
double toDouble(Extended x);
std::int16_t toInteger16(Extended x);
std::int32_t toInteger32(Extended x);
}  // namespace detail

// Checked operations: results rounded to nearest-even at 64 bits; unmasked
// exceptions raise.
inline Extended operator+(Extended a, Extended b) {
    if (const auto r = easy::sum(a, b, false)) return *r;
    return detail::add(a, b);
}

inline Extended operator-(Extended a, Extended b) {
    if (const auto r = easy::sum(a, b, true)) return *r;
    return detail::subtract(a, b);
}

inline Extended operator*(Extended a, Extended b) {
    if (const auto r = easy::product(a, b)) return *r;
    return detail::multiply(a, b);
}

inline Extended operator/(Extended a, Extended b) {
    if (const auto r = easy::quotient(a, b)) return *r;
    return detail::divide(a, b);
}

inline Extended squareRoot(Extended a) {
    if (const auto r = easy::squareRoot(a)) return *r;
    return detail::squareRoot(a);
}

inline Extended roundToInteger(Extended a) {
    if (const auto r = easy::roundToInteger(a)) return *r;
    return detail::roundToInteger(a);
}

inline Extended scale(Extended a, std::int32_t i) {
    if (const auto r = easy::scale(a, i)) return *r;
    return detail::scale(a, i);
}

inline Ordering compare(Extended a, Extended b) {
    if (const auto r = easy::order(a, b)) return *r;
    return detail::compare(a, b);
}

inline Extended fromInteger16(std::int16_t v) { return easy::fromInteger16(v); }
inline Extended fromInteger32(std::int32_t v) { return easy::fromInteger32(v); }

// toDouble(a * b - squareRoot((1 - s) * d)) with the same results and
// faults, in one sequence on a unit that has one (the table's row step).
double productMinusRoot(double a, double b, Extended s, Extended d);

inline Extended fromDouble(double v) {
    if (const auto r = easy::fromDouble(std::bit_cast<std::uint64_t>(v))) return *r;
    return detail::fromDouble(v);
}

inline double toDouble(Extended x) {
    if (const auto r = easy::toDouble(x)) return std::bit_cast<double>(*r);
    return detail::toDouble(x);
}

// toDouble(fromInteger16(k) * fromDouble(w)), in integers where they can.
inline double integerTimesDouble(std::int16_t k, double w) {
    if (const auto r = easy::integerTimesDouble(k, std::bit_cast<std::uint64_t>(w))) return std::bit_cast<double>(*r);
    return toDouble(fromInteger16(k) * fromDouble(w));
}

inline std::int16_t toInteger16(Extended x) {
    if (const auto r = easy::toInteger<std::int16_t>(x)) return *r;
    return detail::toInteger16(x);
}

inline std::int32_t toInteger32(Extended x) {
    if (const auto r = easy::toInteger<std::int32_t>(x)) return *r;
    return detail::toInteger32(x);
}

}  // namespace prismola
