// A key as the PC keyboard service delivers it: a character code and a scan
// code. Character 0 with a scan code is an extended key (F1, Left, Alt-X...);
// character 0 with scan code 0 is Ctrl-Break; anything else is a character.
// Below it, the PC keys every back-end's keyboard is translated to: each
// named key with its Shift, Ctrl and Alt forms as the PC keyboard service
// reports them, and the Alt and Ctrl forms of the typewriter keys.
#pragma once

#include <cstdint>
#include <optional>

namespace prismola {

struct PcKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const PcKey&, const PcKey&) = default;
};

constexpr PcKey characterKey(std::uint8_t c) { return {c, 0}; }
constexpr PcKey extendedKey(std::uint8_t scan) { return {0, scan}; }
inline constexpr PcKey ctrlBreakKey{0, 0};

// The keys that have their own sequences rather than a character.
// clang-format off
enum class NamedKey : std::uint8_t {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del,
    Tab,
};
// clang-format on

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend Modifiers operator|(Modifiers a, Modifiers b) {
        return {a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
    }
};
constexpr Modifiers noModifiers{};
constexpr Modifiers shiftModifier{true, false, false};
constexpr Modifiers ctrlModifier{false, true, false};
constexpr Modifiers altModifier{false, false, true};

// The modifier parameter of xterm-style sequences: 1 + a bit mask of
// Shift 1, Alt 2, Ctrl 4, Meta 8 (Meta counts as Alt). Absent or 0: none.
Modifiers modifiersFromParameter(int parameter);

// The key with the modifiers held; with several, Alt wins over Ctrl over
// Shift, as the PC keyboard service has it.
PcKey namedKey(NamedKey key, Modifiers modifiers);

// A byte below 128 typed on its own: NUL is Ctrl-2, DEL is Backspace.
PcKey asciiKey(std::uint8_t b);

// Alt with a typewriter key given by the ASCII byte it types (a letter in
// either case, a digit, a punctuation mark or a control byte); nothing for
// a key the PC reports no Alt form of.
std::optional<PcKey> altKey(std::uint8_t ascii);

// A key of the numeric keypad, by the character it types, with modifiers:
// as the typewriter key of that character, except Alt with the keypad's
// Enter, which the PC tells apart from Alt-Enter.
std::optional<PcKey> keypadKey(std::uint8_t typed, Modifiers modifiers);

// A character key reported with its modifiers (xterm's modifyOtherKeys and
// the CSI u form): the code point of the unmodified key.
std::optional<PcKey> modifiedCharacter(std::uint32_t codePoint, Modifiers modifiers);

}  // namespace prismola
