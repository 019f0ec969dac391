/*
 * Turns a character and its modifiers into a PC key, the tests standing in order of precedence:
 * Tab, then Alt, then Ctrl, then plain or shifted characters. keypadKey takes out one combination
 * and leaves the rest to modifiedCharacter.
 */
#include "platform/toolkit/key_translation.hpp"

#include "platform/toolkit/cp437.hpp"

namespace prismola {
namespace {

std::optional<PcKey> ctrlKey(std::uint32_t c) {
    // The low five bits are the same for both cases: 'c' (0x63) and 'C' (0x43) both give 3.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return characterKey(static_cast<std::uint8_t>(c & 0x1F));
    switch (c) {
        case '2':
        case '@':
        case ' ': return asciiKey(0);
        case '[':
        case 27: return characterKey(27);
        case '\\': return characterKey(28);
        case ']': return characterKey(29);
        case '6':
        case '^': return characterKey(30);
        case '-':
        case '_': return characterKey(31);
        case 13: return characterKey(10);
        case 8:
        case 127: return characterKey(127);
        default: return std::nullopt;  // the PC has no Ctrl form of the key
    }
}

}  // namespace

std::optional<PcKey> modifiedCharacter(std::uint32_t codePoint, Modifiers modifiers) {
    if (codePoint == 9) return namedKey(NamedKey::Tab, modifiers);
    // Tested before Ctrl, so a key with both held is an Alt key and never reaches ctrlKey.
    if (modifiers.alt) return codePoint < 128 ? altKey(static_cast<std::uint8_t>(codePoint)) : std::nullopt;
    if (modifiers.ctrl) return ctrlKey(codePoint);
    if (codePoint >= 128) {
        const auto b = cp437FromCodePoint(codePoint);
        return b ? std::optional(characterKey(*b)) : std::nullopt;
    }
    auto c = static_cast<std::uint8_t>(codePoint);
    // Only letters change, 'a' (97) to 'A' (65); a shifted digit stays the digit.
    if (modifiers.shift && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 32);
    return asciiKey(c);
}

std::optional<PcKey> keypadKey(std::uint8_t typed, Modifiers modifiers) {
    if (typed == 13 && modifiers.alt) return extendedKey(0xA6);
    return modifiedCharacter(typed, modifiers);
}

}  // namespace prismola
