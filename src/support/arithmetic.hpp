// The floating-point environment the whole program computes in: the control
// word with its masks, the sticky exception flags, and the checked
// operations. An exception whose mask bit is clear is a fault: it is raised
// as a RunTimeError right after the operation that caused it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/extended.hpp"
#include "support/arithmetic_unit.hpp"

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

// Chooses the arithmetic from the environment (NO87) and starts it. The
// NO87 text, when there is one, is handed to writeText followed by CR LF.
class OsServices;
void startArithmetic(OsServices& os);
void resetArithmetic();
void stopArithmetic();

bool softwareArithmetic();
const ArithmeticUnit& arithmeticUnit();

std::uint16_t controlWord();
void setControlWord(std::uint16_t word);
std::uint8_t exceptionFlags();
void clearExceptionFlags();

// Checked operations: results rounded to nearest-even at 64 bits; unmasked
// exceptions raise.
Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
Extended squareRoot(Extended a);
Extended roundToInteger(Extended a);
Extended scale(Extended a, std::int32_t i);
Ordering compare(Extended a, Extended b);

Extended fromInteger16(std::int16_t v);
Extended fromInteger32(std::int32_t v);
Extended fromSingle(float v);
Extended fromDouble(double v);
double toDouble(Extended x);
std::int16_t toInteger16(Extended x);
std::int32_t toInteger32(Extended x);

}  // namespace prismola
