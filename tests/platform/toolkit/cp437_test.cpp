// Every CP437 byte's glyph, both ways, against the reference table: a byte
// drawn as the wrong character (µ for the micro sign's look-alike, say) and
// a typed character taken for the wrong byte both show here.
#include "platform/toolkit/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/cp437_reference.hpp"

namespace prismola {
namespace {

using testing::cp437Reference;
using testing::utf8Reference;

TEST(Cp437, EveryByteHasItsGlyph) {
    const auto reference = cp437Reference();
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(cp437CodePoint(byte), reference[byte]) << "byte " << std::hex << b;
        EXPECT_EQ(cp437Glyph(byte), utf8Reference(reference[byte])) << "byte " << std::hex << b;
    }
}

TEST(Cp437, EveryGlyphGivesItsByteBack) {
    const auto reference = cp437Reference();
    // A blank is byte 32, never the byte 0 drawn like it.
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(cp437FromCodePoint(reference[static_cast<std::size_t>(b)]), b) << "byte " << std::hex << b;
    // Look-alikes and characters the PC has not: the Greek mu beside the
    // micro sign, the German sharp s beside the Greek beta, the euro sign.
    for (const char32_t other : {U'\u03BC', U'\u03B2', U'\u20AC', U'\u00C0', U'\U0001F600'})
        EXPECT_EQ(cp437FromCodePoint(other), std::nullopt) << std::hex << static_cast<unsigned>(other);
}

TEST(Cp437, TextShowsItsBytesFrom128AsGlyphs) {
    std::string bytes, expected;
    const auto reference = cp437Reference();
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
        expected +=
            b < 0x80 ? std::string(1, static_cast<char>(b)) : utf8Reference(reference[static_cast<std::size_t>(b)]);
    }
    EXPECT_EQ(glyphText(bytes), expected);
}

}  // namespace
}  // namespace prismola
