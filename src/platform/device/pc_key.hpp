// A key as the PC keyboard service delivers it: a character code and a scan
// code. Character 0 with a scan code is an extended key (F1, Left, Alt-X...);
// character 0 with scan code 0 is Ctrl-Break; anything else is a character.
// Below it, the PC's table of keys: each named key with its Shift, Ctrl and
// Alt forms as the PC keyboard service reports them, and the Alt forms of
// the typewriter keys. Every back-end translates its keyboard to these, and
// the console parts name the keys they act on by them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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
    friend constexpr Modifiers operator|(Modifiers a, Modifiers b) {
        return {a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
    }
};
inline constexpr Modifiers noModifiers{};
inline constexpr Modifiers shiftModifier{true, false, false};
inline constexpr Modifiers ctrlModifier{false, true, false};
inline constexpr Modifiers altModifier{false, false, true};

namespace keyTable {

struct NamedRow {
    PcKey plain;
    std::uint8_t shift, ctrl, alt;  // scan codes
};

// In the order of NamedKey.
inline constexpr NamedRow namedRows[] = {
    // clang-format off
    {extendedKey(0x3B), 0x54, 0x5E, 0x68}, {extendedKey(0x3C), 0x55, 0x5F, 0x69},
    {extendedKey(0x3D), 0x56, 0x60, 0x6A}, {extendedKey(0x3E), 0x57, 0x61, 0x6B},
    {extendedKey(0x3F), 0x58, 0x62, 0x6C}, {extendedKey(0x40), 0x59, 0x63, 0x6D},
    {extendedKey(0x41), 0x5A, 0x64, 0x6E}, {extendedKey(0x42), 0x5B, 0x65, 0x6F},
    {extendedKey(0x43), 0x5C, 0x66, 0x70}, {extendedKey(0x44), 0x5D, 0x67, 0x71},
    {extendedKey(0x85), 0x87, 0x89, 0x8B}, {extendedKey(0x86), 0x88, 0x8A, 0x8C},
    // Shift does not change the cursor block's keys.
    {extendedKey(0x47), 0x47, 0x77, 0x97},  // Home
    {extendedKey(0x48), 0x48, 0x8D, 0x98},  // Up
    {extendedKey(0x49), 0x49, 0x84, 0x99},  // PgUp
    {extendedKey(0x4B), 0x4B, 0x73, 0x9B},  // Left
    {extendedKey(0x4D), 0x4D, 0x74, 0x9D},  // Right
    {extendedKey(0x4F), 0x4F, 0x75, 0x9F},  // End
    {extendedKey(0x50), 0x50, 0x91, 0xA0},  // Down
    {extendedKey(0x51), 0x51, 0x76, 0xA1},  // PgDn
    {extendedKey(0x52), 0x52, 0x92, 0xA2},  // Ins
    {extendedKey(0x53), 0x53, 0x93, 0xA3},  // Del
    {characterKey(9), 0x0F, 0x94, 0xA5},    // Tab
    // clang-format on
};
static_assert(std::size(namedRows) == static_cast<std::size_t>(NamedKey::Tab) + 1);

// The scan code of each key of the typewriter block, by the ASCII byte it
// types unshifted; a run of keys has consecutive codes.
struct KeyRun {
    std::string_view keys;
    std::uint8_t firstScan;
};
inline constexpr KeyRun keyRuns[] = {
    // clang-format off
    {"qwertyuiop[]", 0x10}, {"asdfghjkl;'`", 0x1E}, {"\\", 0x2B},
    {"zxcvbnm,./", 0x2C},   {"1234567890-=", 0x78},
    // clang-format on
};

// What the shifted keys type, on the US layout terminals assume: Alt with
// Shift is still the Alt form of the key beneath.
inline constexpr std::string_view shiftedKeys = "!@#$%^&*()_+{}:\"~|<>?QWERTYUIOPASDFGHJKLZXCVBNM";
inline constexpr std::string_view unshiftedKeys = "1234567890-=[];'`\\,./qwertyuiopasdfghjklzxcvbnm";

constexpr std::array<std::uint8_t, 128> makeAltScans() {
    std::array<std::uint8_t, 128> scans{};
    for (const KeyRun& run : keyRuns)
        for (std::size_t i = 0; i < run.keys.size(); ++i)
            scans[static_cast<std::uint8_t>(run.keys[i])] = static_cast<std::uint8_t>(run.firstScan + i);
    for (std::size_t i = 0; i < shiftedKeys.size(); ++i)
        scans[static_cast<std::uint8_t>(shiftedKeys[i])] = scans[static_cast<std::uint8_t>(unshiftedKeys[i])];
    return scans;
}
inline constexpr std::array<std::uint8_t, 128> altScans = makeAltScans();

}  // namespace keyTable

// The modifier parameter of xterm-style sequences: 1 + a bit mask of
// Shift 1, Alt 2, Ctrl 4, Meta 8 (Meta counts as Alt). Absent or 0: none.
constexpr Modifiers modifiersFromParameter(int parameter) {
    if (parameter < 2) return noModifiers;
    const int bits = parameter - 1;
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

// The key with the modifiers held; with several, Alt wins over Ctrl over
// Shift, as the PC keyboard service has it.
constexpr PcKey namedKey(NamedKey key, Modifiers modifiers = noModifiers) {
    const keyTable::NamedRow& row = keyTable::namedRows[static_cast<std::size_t>(key)];
    if (modifiers.alt) return extendedKey(row.alt);
    if (modifiers.ctrl) return extendedKey(row.ctrl);
    if (modifiers.shift) return extendedKey(row.shift);
    return row.plain;
}

// The scan code of a named key's extended form.
constexpr std::uint8_t scanOf(NamedKey key, Modifiers modifiers = noModifiers) { return namedKey(key, modifiers).scan; }

// A byte below 128 typed on its own: NUL is Ctrl-2, DEL is Backspace.
constexpr PcKey asciiKey(std::uint8_t b) {
    if (b == 0) return extendedKey(0x03);  // Ctrl-2 (Ctrl-Space) sends NUL
    if (b == 127) return characterKey(8);  // the Backspace key of most terminals
    return characterKey(b);
}

// Alt with a typewriter key given by the ASCII byte it types (a letter in
// either case, a digit, a punctuation mark or a control byte); nothing for
// a key the PC reports no Alt form of.
constexpr std::optional<PcKey> altKey(std::uint8_t ascii) {
    switch (ascii) {
        case 8:
        case 127: return extendedKey(0x0E);
        case 9: return namedKey(NamedKey::Tab, altModifier);
        case 13: return extendedKey(0x1C);
        case 27: return extendedKey(0x01);
        case ' ': return characterKey(' ');  // the PC's Alt-Space is a plain blank
        default: break;
    }
    // Ctrl with Alt: Alt wins, so the key beneath the control byte.
    if (ascii < 32) return altKey(static_cast<std::uint8_t>(ascii + 0x40));
    if (ascii >= 128 || keyTable::altScans[ascii] == 0) return std::nullopt;
    return extendedKey(keyTable::altScans[ascii]);
}

}  // namespace prismola
