#include "platform/windows/console_text.hpp"

#include <cstdint>

#include "platform/device/cp437.hpp"

namespace prismola {

std::wstring consoleText(std::string_view cp437Text) {
    std::wstring text;
    text.reserve(cp437Text.size());
    for (const char c : cp437Text) {
        const auto b = static_cast<std::uint8_t>(c);
        // Every CP437 glyph is in the Basic Multilingual Plane: one UTF-16 unit.
        text += static_cast<wchar_t>(b < 0x80 ? b : cp437CodePoint(b));
    }
    return text;
}

}  // namespace prismola
