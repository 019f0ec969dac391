#include "platform/windows/console_text.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/toolkit/cp437.hpp"

namespace prismola {
namespace {

// A console writes at most this many characters at a time on older Windows
// (its buffer is a 64 KiB heap); the text goes in pieces well below it.
constexpr std::size_t consolePiece = 8192;

}  // namespace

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

bool writeConsoleText(HANDLE console, std::wstring_view text) {
    for (std::size_t at = 0; at < text.size();) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min(text.size() - at, consolePiece));
        if (!WriteConsoleW(console, text.data() + at, piece, &written, nullptr) || written == 0) return false;
        at += written;
    }
    return true;
}

}  // namespace prismola
