// What each CP437 byte looks like, from sources that are not the program's:
// the C library's CP437 converter (iconv) for the printable bytes, and the
// PC font's pictures for the control bytes written out below. Tests compare
// the program's glyphs with this table.
#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace prismola::testing {

// Bytes converted by iconv from one encoding into another.
inline std::string iconvBytes(const char* to, const char* from, std::string in) {
    const iconv_t converter = ::iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    std::string out(in.size() * 4 + 16, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t result = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        throw std::runtime_error(std::string("iconv failed from ") + from + " to " + to);
    out.resize(out.size() - outLeft);
    return out;
}

// The code point of each byte's glyph.
inline std::array<char32_t, 256> cp437Reference() {
    std::array<char32_t, 256> table{};
    // The PC draws byte 0 as an empty cell, and 1-31 and 127 as pictures.
    constexpr std::u32string_view pictures = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    static_assert(pictures.size() == 32);
    for (std::size_t b = 0; b < 32; ++b) table[b] = pictures[b];
    std::string printable;
    for (int b = 32; b < 256; ++b) printable.push_back(static_cast<char>(b));
    const std::string utf32 = iconvBytes("UTF-32LE", "CP437", printable);
    if (utf32.size() != 4 * printable.size()) throw std::runtime_error("iconv gave other than one code point a byte");
    for (std::size_t i = 0; i < printable.size(); ++i) {
        const auto byte = [&](std::size_t k) {
            return static_cast<char32_t>(static_cast<unsigned char>(utf32[4 * i + k]));
        };
        table[32 + i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    }
    table[0x7F] = U'⌂';  // iconv keeps DEL a control character
    return table;
}

// The UTF-8 of a code point, as iconv writes it.
inline std::string utf8Reference(char32_t codePoint) {
    std::string utf32(4, '\0');
    for (int k = 0; k < 4; ++k) utf32[static_cast<std::size_t>(k)] = static_cast<char>((codePoint >> (8 * k)) & 0xFF);
    return iconvBytes("UTF-8", "UTF-32LE", utf32);
}

}  // namespace prismola::testing
