#include "platform/web/browser_keys.hpp"

#include <array>
#include <span>
#include <utility>

#include "platform/device/pc_key.hpp"
#include "platform/toolkit/cp437.hpp"
#include "platform/toolkit/key_translation.hpp"
#include "platform/toolkit/utf8.hpp"

namespace prismola {
namespace {

// The keys that do something rather than type, by KeyboardEvent.key, so that
// the keypad's keys without NumLock count as the cursor keys they are.
constexpr std::pair<std::string_view, NamedKey> namedKeys[] = {
    // clang-format off
    {"F1", NamedKey::F1},       {"F2", NamedKey::F2},           {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},       {"F5", NamedKey::F5},           {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},       {"F8", NamedKey::F8},           {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},     {"F11", NamedKey::F11},         {"F12", NamedKey::F12},
    {"Home", NamedKey::Home},   {"ArrowUp", NamedKey::Up},      {"PageUp", NamedKey::PgUp},
    {"ArrowLeft", NamedKey::Left}, {"ArrowRight", NamedKey::Right}, {"End", NamedKey::End},
    {"ArrowDown", NamedKey::Down}, {"PageDown", NamedKey::PgDn}, {"Insert", NamedKey::Ins},
    {"Delete", NamedKey::Del},  {"Tab", NamedKey::Tab},
    // clang-format on
};

// Keys that type a control character, by KeyboardEvent.key.
constexpr std::pair<std::string_view, std::uint8_t> controlKeys[] = {
    // clang-format off
    {"Enter", 13}, {"Backspace", 8}, {"Escape", 27},
    // clang-format on
};

// What each key of the typewriter block and the keypad types unshifted on
// the US layout, by KeyboardEvent.code: the key the PC's Ctrl and Alt forms
// are made from, whatever the user's layout prints on it.
constexpr std::pair<std::string_view, char> physicalKeys[] = {
    // clang-format off
    {"Minus", '-'},       {"Equal", '='},        {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Backslash", '\\'},  {"Semicolon", ';'},    {"Quote", '\''},      {"Backquote", '`'},
    {"Comma", ','},       {"Period", '.'},       {"Slash", '/'},       {"Space", ' '},
    {"NumpadAdd", '+'},   {"NumpadSubtract", '-'}, {"NumpadMultiply", '*'}, {"NumpadDivide", '/'},
    {"NumpadDecimal", '.'},
    // clang-format on
};

std::optional<char> physicalKey(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') return code[6];
    for (const auto& [name, c] : physicalKeys)
        if (name == code) return c;
    return std::nullopt;
}

// The one character a key's text holds; nothing for names like "Shift".
std::optional<char32_t> singleCharacter(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
    const Utf8Step step = decodeUtf8(bytes);
    if (step.length != utf8.size()) return std::nullopt;
    return step.codePoint;
}

}  // namespace

std::optional<PcKey> pcKeyOf(const BrowserKey& event) {
    const Modifiers modifiers{event.shift, event.ctrl && !event.altGraph, event.alt && !event.altGraph};
    // Ctrl with Pause is Ctrl-Break (browsers name it "Cancel" then).
    if (event.code == "Pause" || event.key == "Cancel") {
        if (modifiers.ctrl) return ctrlBreakKey;
        return std::nullopt;
    }
    for (const auto& [name, key] : namedKeys)
        if (name == event.key) return namedKey(key, modifiers);
    for (const auto& [name, c] : controlKeys)
        if (name == event.key) return modifiedCharacter(c, modifiers);

    const std::optional<char32_t> typed = singleCharacter(event.key);
    if (!typed) return std::nullopt;
    if (modifiers.ctrl || modifiers.alt) {
        // The Alt forms are scan codes, positions on the keyboard; Ctrl with a
        // letter is the control character of the letter the layout puts there.
        const bool letter = (*typed >= 'a' && *typed <= 'z') || (*typed >= 'A' && *typed <= 'Z');
        const std::optional<char> beneath = physicalKey(event.code);
        const char32_t base =
            (modifiers.ctrl && !modifiers.alt && letter) || !beneath ? *typed : static_cast<char32_t>(*beneath);
        return modifiedCharacter(base, modifiers);
    }
    // Shift is in what the key types already.
    return modifiedCharacter(*typed, noModifiers);
}

std::vector<PcKey> pastedKeys(std::string_view utf8) {
    std::vector<PcKey> keys;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
    bool afterCarriageReturn = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Step step = decodeUtf8(bytes.subspan(at));
        at += step.length ? step.length : bytes.size() - at;
        if (!step.codePoint) continue;
        const char32_t c = *step.codePoint;
        const bool lineFeedAfterReturn = c == '\n' && afterCarriageReturn;
        afterCarriageReturn = c == '\r';
        if (lineFeedAfterReturn) continue;  // CR LF is one line end
        if (c == '\r' || c == '\n') {
            keys.push_back(characterKey(13));
        } else if (c == '\t') {
            keys.push_back(characterKey(9));
        } else if (c >= 0x20 && c != 0x7F) {
            if (const auto b = cp437FromCodePoint(c); b && *b >= 0x20) keys.push_back(characterKey(*b));
        }
    }
    return keys;
}

}  // namespace prismola
