/*
 * Decodes one character from the front of a buffer and encodes code points back. leadByte gives
 * the length and the second byte's range, and decodeUtf8 checks and gathers the rest. Length 0
 * asks for more bytes, while a length without a code point says how many to drop.
 */
#include "platform/toolkit/utf8.hpp"

#include <string>

namespace prismola {
namespace {

struct LeadByte {
    std::size_t length;
    std::uint8_t low, high;  // the range of the second byte: no overlong forms, no surrogates
};

std::optional<LeadByte> leadByte(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return LeadByte{2, 0x80, 0xBF};
    if (b == 0xE0) return LeadByte{3, 0xA0, 0xBF};
    if (b == 0xED) return LeadByte{3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return LeadByte{3, 0x80, 0xBF};
    if (b == 0xF0) return LeadByte{4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return LeadByte{4, 0x80, 0xBF};
    if (b == 0xF4) return LeadByte{4, 0x80, 0x8F};
    // Continuation bytes (80 to BF), C0, C1 and everything from F5 on cannot start a character.
    return std::nullopt;
}

}  // namespace

Utf8Step decodeUtf8(std::span<const std::uint8_t> bytes) {
    const std::uint8_t first = bytes[0];
    if (first < 0x80) return {1, first};
    const auto lead = leadByte(first);
    if (!lead) return {1, std::nullopt};
    // Keeps the lead byte's payload: for E2 82 AC the mask is 0x0F, leaving 2, and the loop makes
    // it 0x82, then 0x20AC.
    char32_t codePoint = first & (0x7Fu >> lead->length);
    for (std::size_t i = 1; i < lead->length; ++i) {
        if (i >= bytes.size()) return {0, std::nullopt};
        const std::uint8_t b = bytes[i];
        const std::uint8_t low = i == 1 ? lead->low : 0x80;
        const std::uint8_t high = i == 1 ? lead->high : 0xBF;
        // E2 41 gives length 1, so 41 is decoded next as 'A'.
        if (b < low || b > high) return {i, std::nullopt};
        codePoint = (codePoint << 6) | (b & 0x3Fu);
    }
    return {lead->length, codePoint};
}

std::string encodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        // 0xE9 becomes C3 A9.
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace prismola
