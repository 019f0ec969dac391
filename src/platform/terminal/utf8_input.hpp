// Characters arriving as UTF-8 from the terminal, and the CP437 byte whose
// glyph each one is, so that typed text reaches the program as PC text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace prismola {

struct Utf8Step {
    std::size_t length = 0;             // bytes taken; 0: the character is not complete yet
    std::optional<char32_t> codePoint;  // nothing: invalid bytes, to be dropped
};

// The character at the front of bytes (at least one byte). Invalid bytes are
// taken up to the first one that cannot continue them, so that byte starts
// anew: a bad sequence never swallows the key after it.
Utf8Step decodeUtf8(std::span<const std::uint8_t> bytes);

// The CP437 byte that shows the code point; nothing when no byte does.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint);

}  // namespace prismola
