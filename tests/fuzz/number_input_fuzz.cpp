// The conversion of typed lines against the separate reading of the same
// rules: the result, or the fault number, must agree on every line.
//
// Random bytes almost never form a number, so the input is read through a
// small alphabet: most bytes stand for one of the characters that matter,
// the top 32 for pieces that reach the limits (long digit runs, 16- and
// 32-bit edges, extreme exponents). An input starting with 0xFF is taken
// as raw bytes instead.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/input/number_input_outcome.hpp"
#include "console/input/number_input_reference.hpp"
#include "support/arithmetic/arithmetic.hpp"

namespace {

constexpr std::string_view alphabet = "0123456789012345+-..EeDd&HhOoAF%!# \t\r\n,x";

constexpr std::string_view pieces[32] = {
    // clang-format off
    "0",          "000000000", "999999999",  "5",         "32767",  "32768",  "-32768",         "65535",
    "2147483648", "FFFF",      "FFFFFFFF",   "8000",      "&H",     "&O",     "&H-",            "E",
    "E-",         "D+",        "E32767",     "E-400",     "E308",   ".5",     "..",             "5.5",
    "1797693134", "86231",     "2220446049", "250000000", "E99999", "&HFFFF", "0.000000000000", "49999999",
    // clang-format on
};

std::string lineFrom(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0xFF) return std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b >= 224)
            line += pieces[b - 224];
        else
            line += alphabet[b % alphabet.size()];
    }
    return line;
}

void printEscaped(const std::string& line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127)
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", u);
    }
}

}  // namespace

// The conversion computes: the arithmetic is started first, as at start-up.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)prismola::startArithmetic({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace prismola::testing;
    const std::string line = lineFrom(data, size);
    const Outcome product = outcomeOf(line);
    const Outcome expected = reference::convert(line);
    if (product == expected) return 0;
    std::fprintf(stderr, "line \"");
    printEscaped(line);
    std::fprintf(stderr, "\": product %d/%d, reference %d/%d (kind/number)\n", product.kind, product.number,
                 expected.kind, expected.number);
    std::abort();
}
