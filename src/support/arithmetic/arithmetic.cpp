#include "support/arithmetic/arithmetic.hpp"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>

#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

// The processor's own floating-point environment, which this state models:
// the unit chosen at start-up and the control word. No record of the sticky
// flags is kept: only an unmasked exception is acted on, right after the
// operation that raised it, and nothing reads the masked ones. Like the
// processor's, it belongs to the process, not to an object: every
// checked operation reaches it, and so does the fault path that turns an
// unmasked exception into the run's error, from whatever the program was
// doing. One thread; the power operation, the number text and the
// conversion of typed numbers save and restore the control word around
// themselves.
struct ArithmeticState {
    const ArithmeticUnit* unit = nullptr;  // set by startArithmetic, before any operation
    bool software = false;
    std::uint16_t controlWord = runControlWord;
};

ArithmeticState state;

constexpr std::uint8_t allFlags = 0x3F;

// ErrorNumber of each fault code, indexed by code - 0x81.
constexpr ErrorNumber faultTable[11] = {
    overflowError,        // InvalidOperation
    illegalFunctionCall,  // DenormalOperand
    divisionByZero,       // DivisionByZero
    overflowError,        // Overflow
    overflowError,        // Underflow
    illegalFunctionCall,  // Inexact
    illegalFunctionCall,  // Unsupported
    illegalFunctionCall,  // SquareRootOfNegative
    overflowError,        // 0x89
    illegalFunctionCall,  // StackOverflow
    illegalFunctionCall,  // StackUnderflow
};

const ArithmeticUnit& unit() { return *state.unit; }

// The lowest unmasked exception decides the fault, as the processor's fault
// handler reads the status word.
std::uint8_t faultCode(std::uint8_t unmasked, bool squareRoot) {
    if (unmasked & InvalidFlag) return squareRoot ? SquareRootOfNegative : InvalidOperation;
    if (unmasked & DenormalFlag) return DenormalOperand;
    if (unmasked & ZeroDivideFlag) return DivisionByZero;
    if (unmasked & OverflowFlag) return Overflow;
    if (unmasked & UnderflowFlag) return Underflow;
    return Inexact;
}

inline void check(std::uint8_t flags, bool squareRoot = false) {
    const std::uint8_t unmasked = flags & static_cast<std::uint8_t>(~state.controlWord) & allFlags;
    if (unmasked != 0) [[unlikely]]
        raiseArithmeticFault(faultCode(unmasked, squareRoot));
}

template <class T>
inline T checked(Flagged<T> result) {
    check(result.flags);
    return result.value;
}

}  // namespace

void raiseArithmeticFault(std::uint8_t code) {
    const unsigned index = code - 0x81u;
    raiseError(index < std::size(faultTable) ? faultTable[index] : illegalFunctionCall);
}

std::string startArithmetic(const Environment& environment) {
    const std::optional<std::string_view> no87 = environment.value("NO87");
    std::string text;
    if (no87) text = no87->substr(std::min(no87->find_first_not_of(' '), no87->size()));
    const ArithmeticUnit* processor = processorRunArithmetic();
    state.software = processor == nullptr || no87.has_value();
    state.unit = state.software ? softwareArithmeticUnit() : processor;
    resetArithmetic();
    return text;
}

void resetArithmetic() {
    unit().start();
    state.controlWord = runControlWord;
}

void stopArithmetic() { unit().stop(); }

bool softwareArithmetic() { return state.software; }
const ArithmeticUnit& arithmeticUnit() { return unit(); }

std::uint16_t controlWord() { return state.controlWord; }
void setControlWord(std::uint16_t word) { state.controlWord = word; }

namespace detail {
Extended add(Extended a, Extended b) { return checked(unit().add(a, b)); }
Extended subtract(Extended a, Extended b) { return checked(unit().subtract(a, b)); }
Extended multiply(Extended a, Extended b) { return checked(unit().multiply(a, b)); }
Extended roundToInteger(Extended a) { return checked(unit().roundToInteger(a)); }
Extended scale(Extended a, std::int32_t i) { return checked(unit().scale(a, i)); }
Ordering compare(Extended a, Extended b) { return checked(unit().compare(a, b)); }
Extended fromDouble(double v) { return checked(unit().fromDouble(std::bit_cast<std::uint64_t>(v))); }
double toDouble(Extended x) { return std::bit_cast<double>(checked(unit().toDouble(x))); }
std::int16_t toInteger16(Extended x) { return checked(unit().toInteger16(x)); }
std::int32_t toInteger32(Extended x) { return checked(unit().toInteger32(x)); }
Extended divide(Extended a, Extended b) { return checked(unit().divide(a, b)); }

Extended squareRoot(Extended a) {
    const Flagged<Extended> result = unit().squareRoot(a);
    check(result.flags, true);
    return result.value;
}
}  // namespace detail

double productMinusRoot(double a, double b, Extended s, Extended d) {
    const auto steps = [&] {
        const Extended product = fromDouble(a) * fromDouble(b);
        return toDouble(product - squareRoot((extendedOne - s) * d));
    };
    const auto fused = unit().productMinusRoot;
    if (fused == nullptr) {
        if (const auto r =
                easy::productMinusRoot(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b), s, d))
            return std::bit_cast<double>(*r);
        return steps();
    }
    const Flagged<std::uint64_t> r = fused(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b), s, d);
    // A faulting flag is raised by the step that caused it: the steps again,
    // one by one, give the same results up to it.
    if (r.flags & static_cast<std::uint8_t>(~state.controlWord) & allFlags) [[unlikely]]
        return steps();
    return std::bit_cast<double>(r.value);
}

}  // namespace prismola
