#include "platform/windows/windows_keys.hpp"

#include <cstdint>

#include "platform/device/cp437.hpp"

namespace prismola {
namespace {

// The PC's scan codes (set 1, which the console reports) of the keys this
// translation tells apart by position.
constexpr std::uint16_t spaceScan = 0x39;
constexpr std::uint16_t keypadStarScan = 0x37;
constexpr std::uint16_t keypadMinusScan = 0x4A;
constexpr std::uint16_t keypadFiveScan = 0x4C;
constexpr std::uint16_t keypadPlusScan = 0x4E;

Modifiers modifiersOf(DWORD state) {
    return {(state & SHIFT_PRESSED) != 0, (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
            (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
}

// A character the key types, as the PC's CP437 byte; nothing for none, and
// for a character CP437 has no glyph of.
std::optional<PcKey> typed(char16_t c) {
    if (c == 0) return std::nullopt;
    if (c < 0x80) return characterKey(static_cast<std::uint8_t>(c));
    const std::optional<std::uint8_t> b = cp437FromCodePoint(c);
    if (!b) return std::nullopt;
    return characterKey(*b);
}

// The keys that are named rather than typed, by virtual-key code.
std::optional<NamedKey> namedKeyOf(WORD virtualKey) {
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return static_cast<NamedKey>(virtualKey - VK_F1);
    switch (virtualKey) {
        case VK_HOME: return NamedKey::Home;
        case VK_UP: return NamedKey::Up;
        case VK_PRIOR: return NamedKey::PgUp;
        case VK_LEFT: return NamedKey::Left;
        case VK_RIGHT: return NamedKey::Right;
        case VK_END: return NamedKey::End;
        case VK_DOWN: return NamedKey::Down;
        case VK_NEXT: return NamedKey::PgDn;
        case VK_INSERT: return NamedKey::Ins;
        case VK_DELETE: return NamedKey::Del;
        case VK_TAB: return NamedKey::Tab;
        default: return std::nullopt;
    }
}

// The cursor key each key of the numeric keypad is without Num Lock, by
// its scan code from 0x47 (7) to 0x53 (the point); the minus, 5 and plus
// have none.
std::optional<NamedKey> keypadCursorKey(std::uint16_t scan) {
    constexpr std::optional<NamedKey> keys[] = {
        NamedKey::Home, NamedKey::Up,  NamedKey::PgUp, std::nullopt,   NamedKey::Left, std::nullopt, NamedKey::Right,
        std::nullopt,   NamedKey::End, NamedKey::Down, NamedKey::PgDn, NamedKey::Ins,  NamedKey::Del};
    if (scan < 0x47 || scan > 0x53) return std::nullopt;
    return keys[scan - 0x47];
}

// The PC's keypad: Alt with a digit is part of a character code
// (WindowsKeyboard enters it), Alt with an operator is its scan code; Ctrl
// gives the Ctrl forms of the cursor keys and of the operators; otherwise
// what Num Lock makes of the key: the character it types, or the cursor key.
std::optional<PcKey> keypadKeyOf(const KEY_EVENT_RECORD& event, Modifiers modifiers) {
    const std::uint16_t scan = event.wVirtualScanCode;
    const std::optional<NamedKey> cursorKey = keypadCursorKey(scan);
    const bool isOperator = scan == keypadStarScan || scan == keypadMinusScan || scan == keypadPlusScan;
    if (modifiers.alt) return isOperator ? std::optional(extendedKey(static_cast<std::uint8_t>(scan))) : std::nullopt;
    if (modifiers.ctrl) {
        if (cursorKey) return namedKey(*cursorKey, ctrlModifier);
        switch (scan) {
            case keypadStarScan: return extendedKey(0x96);
            case keypadMinusScan: return extendedKey(0x8E);
            case keypadFiveScan: return extendedKey(0x8F);
            default: return extendedKey(0x90);  // the plus
        }
    }
    if (const std::optional<PcKey> key = typed(event.uChar.UnicodeChar)) return key;
    if (cursorKey) return namedKey(*cursorKey, modifiers);
    if (scan == keypadFiveScan) return extendedKey(keypadFiveScan);
    return std::nullopt;
}

// Alt with a key of the typewriter block is reported by the key's position:
// its own scan code, the digit row's moved up to 0x78 ... 0x83.
std::optional<PcKey> altTypewriterKey(std::uint16_t scan) {
    if (scan >= 0x02 && scan <= 0x0D) return extendedKey(static_cast<std::uint8_t>(scan + 0x76));
    const bool letterOrMark =
        (scan >= 0x10 && scan <= 0x1B) || (scan >= 0x1E && scan <= 0x29) || (scan >= 0x2B && scan <= 0x35);
    if (letterOrMark) return extendedKey(static_cast<std::uint8_t>(scan));
    return std::nullopt;
}

// Ctrl with a key whose Ctrl form the console reports as no character.
std::optional<PcKey> ctrlWithoutCharacter(WORD virtualKey) {
    switch (virtualKey) {
        case '2': return extendedKey(0x03);  // Ctrl-2, Ctrl-@: the PC's NUL key
        case '6': return characterKey(30);   // Ctrl-^
        case VK_OEM_MINUS: return characterKey(31);
        case VK_SPACE: return characterKey(' ');
        default: return std::nullopt;  // the PC has no Ctrl form of the key
    }
}

// The keys that type: letters, digits and marks on the user's layout, Space.
std::optional<PcKey> typewriterKeyOf(const KEY_EVENT_RECORD& event, Modifiers modifiers) {
    const char16_t c = event.uChar.UnicodeChar;
    // AltGr, which the console reports as the left Ctrl with the right Alt:
    // the character it types is what counts.
    const bool altGraph = modifiers.ctrl && modifiers.alt && c >= 0x20;
    if (modifiers.alt && !altGraph) {
        if (event.wVirtualScanCode == spaceScan) return characterKey(' ');  // the PC's Alt-Space is a blank
        if (const std::optional<PcKey> key = altTypewriterKey(event.wVirtualScanCode)) return key;
        // A key that came without a position (the console made it up from
        // a character): by the character.
        return c < 0x80 && c != 0 ? altKey(static_cast<std::uint8_t>(c)) : std::nullopt;
    }
    if (modifiers.ctrl && !altGraph && c == 0) return ctrlWithoutCharacter(event.wVirtualKeyCode);
    return typed(c);
}

// The numeric keypad's own keys: not ENHANCED_KEY (the grey block's copies
// and the keypad's Enter and slash are), scan codes 0x37 and 0x47 to 0x53.
bool isKeypadKey(const KEY_EVENT_RECORD& event) {
    if (event.dwControlKeyState & ENHANCED_KEY) return false;
    const WORD scan = event.wVirtualScanCode;
    return scan == keypadStarScan || (scan >= 0x47 && scan <= 0x53);
}

}  // namespace

bool isShiftOrLock(WORD virtualKey) {
    switch (virtualKey) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL: return true;
        default: return false;
    }
}

// By position, scan codes 0x47 to 0x53 as keypadCursorKey has them.
std::optional<int> keypadDigitOf(const KEY_EVENT_RECORD& event) {
    constexpr int none = -1;
    constexpr int digits[] = {7, 8, 9, none, 4, 5, 6, none, 1, 2, 3, 0, none};
    const WORD scan = event.wVirtualScanCode;
    if (!isKeypadKey(event) || scan < 0x47 || digits[scan - 0x47] == none) return std::nullopt;
    return digits[scan - 0x47];
}

std::optional<PcKey> pcKeyOf(const KEY_EVENT_RECORD& event) {
    const WORD virtualKey = event.wVirtualKeyCode;
    const Modifiers modifiers = modifiersOf(event.dwControlKeyState);
    const bool enhanced = (event.dwControlKeyState & ENHANCED_KEY) != 0;
    if (!event.bKeyDown) {
        // A character that comes with Alt's release alone: what the console
        // makes of a pasted character no key types.
        return virtualKey == VK_MENU ? typed(event.uChar.UnicodeChar) : std::nullopt;
    }
    if (isShiftOrLock(virtualKey)) return std::nullopt;
    switch (virtualKey) {
        case VK_LWIN:
        case VK_RWIN:
        case VK_PAUSE:
        case VK_CANCEL: return std::nullopt;  // Ctrl-Break is the control event, not this key
        default: break;
    }
    if (isKeypadKey(event)) return keypadKeyOf(event, modifiers);
    if (const std::optional<NamedKey> named = namedKeyOf(virtualKey)) return namedKey(*named, modifiers);
    switch (virtualKey) {
        case VK_ESCAPE: return modifiers.alt ? extendedKey(0x01) : characterKey(27);
        case VK_BACK:
            if (modifiers.alt) return extendedKey(0x0E);
            return characterKey(modifiers.ctrl ? 127 : 8);
        case VK_RETURN:
            // The keypad's Enter is the enhanced one; only its Alt form differs.
            if (modifiers.alt) return extendedKey(enhanced ? 0xA6 : 0x1C);
            return characterKey(modifiers.ctrl ? 10 : 13);
        case VK_DIVIDE:
            if (modifiers.alt) return extendedKey(0xA4);
            if (modifiers.ctrl) return extendedKey(0x95);
            return characterKey('/');
        default: return typewriterKeyOf(event, modifiers);
    }
}

}  // namespace prismola
