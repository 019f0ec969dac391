// The glyph of every CP437 byte as UTF-8, the way the PC font draws it:
// 0x01-0x1F and 0x7F are the pictures (smileys, suits, arrows, the house).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace prismola {

std::string_view cp437Glyph(std::uint8_t b);

// CP437 text as a terminal shows it: the bytes from 0x80 on as the UTF-8 of
// their glyphs; control bytes and ASCII as they are.
std::string glyphText(std::string_view cp437Text);

// The Unicode code point of the glyph.
char32_t cp437CodePoint(std::uint8_t b);

// The CP437 byte that shows the code point; nothing when no byte does.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint);

}  // namespace prismola
