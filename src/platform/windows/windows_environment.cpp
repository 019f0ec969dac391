#include "platform/windows/windows_environment.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/toolkit/cp437.hpp"

namespace prismola {
namespace {

// An environment string as the PC's text: its CP437 bytes, ? where CP437
// has no glyph for a character.
std::string cp437String(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t c : text) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            bytes += static_cast<char>(cp437FromCodePoint(static_cast<char32_t>(c)).value_or('?'));
        }
    }
    return bytes;
}

// The names the program looks up are ASCII: upper-casing the ASCII letters
// is all the matching needs, and leaves the rest of a name as it was.
void upperCaseName(std::string& entry) {
    const std::size_t end = std::min(entry.find('=', 1), entry.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (entry[i] >= 'a' && entry[i] <= 'z') entry[i] = static_cast<char>(entry[i] - 'a' + 'A');
    }
}

}  // namespace

Environment environmentOf(const wchar_t* block) {
    std::vector<std::string> strings;
    for (const wchar_t* entry = block; *entry != 0;) {
        const std::wstring_view text(entry);
        strings.push_back(cp437String(text));
        upperCaseName(strings.back());
        entry += text.size() + 1;
    }
    return Environment(std::move(strings));
}

}  // namespace prismola
