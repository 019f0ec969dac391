// UTF-8, as terminals and the browser send and show text: characters
// decoded one at a time as they arrive, and the glyphs encoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace prismola {

struct Utf8Step {
    std::size_t length = 0;             // bytes taken; 0: the character is not complete yet
    std::optional<char32_t> codePoint;  // nothing: invalid bytes, to be dropped
};

// The character at the front of bytes (at least one byte). Invalid bytes are
// taken up to the first one that cannot continue them, so that byte starts
// anew: a bad sequence never swallows the key after it.
Utf8Step decodeUtf8(std::span<const std::uint8_t> bytes);

// The UTF-8 bytes of a code point below 0x10000 (every CP437 glyph is one).
std::string encodeUtf8(char32_t codePoint);

}  // namespace prismola
