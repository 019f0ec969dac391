#include "platform/web/browser_keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace prismola {
namespace {

constexpr bool S = true;  // for the modifier columns

struct Case {
    const char* code;
    const char* key;
    bool shift, ctrl, alt, altGraph;
    std::optional<PcKey> expected;
};

TEST(BrowserKeys, EventsAsPcKeys) {
    const Case cases[] = {
        // Typed characters, through what the layout types.
        {"KeyA", "a", false, false, false, false, characterKey('a')},
        {"KeyA", "A", S, false, false, false, characterKey('A')},
        {"Digit5", "%", S, false, false, false, characterKey('%')},
        {"Space", " ", false, false, false, false, characterKey(' ')},
        {"Quote", "\xC3\xA4", false, false, false, false, characterKey(0x84)},  // ä on a German layout
        {"Numpad7", "7", false, false, false, false, characterKey('7')},        // keypad, NumLock on
        {"KeyQ", "@", false, S, S, S, characterKey('@')},                       // AltGr-Q on a German layout
        {"KeyE", "\xE2\x82\xAC", false, false, false, S, std::nullopt},         // € has no CP437 glyph
        // Control characters and their Ctrl and Alt forms.
        {"Enter", "Enter", false, false, false, false, characterKey(13)},
        {"NumpadEnter", "Enter", false, false, false, false, characterKey(13)},
        {"Enter", "Enter", false, S, false, false, characterKey(10)},
        {"Enter", "Enter", false, false, S, false, extendedKey(0x1C)},
        {"Backspace", "Backspace", false, false, false, false, characterKey(8)},
        {"Backspace", "Backspace", false, S, false, false, characterKey(127)},
        {"Escape", "Escape", false, false, false, false, characterKey(27)},
        {"Escape", "Escape", false, false, S, false, extendedKey(0x01)},
        {"Tab", "Tab", false, false, false, false, characterKey(9)},
        {"Tab", "Tab", S, false, false, false, extendedKey(0x0F)},
        // Ctrl with a letter: the letter the layout types; Alt: the key's position.
        {"KeyC", "c", false, S, false, false, characterKey(3)},
        {"KeyT", "t", false, S, false, false, characterKey(20)},
        {"KeyY", "z", false, S, false, false, characterKey(26)},  // Z of a German layout
        {"KeyY", "z", false, false, S, false, extendedKey(0x15)},
        {"KeyX", "x", false, false, S, false, extendedKey(0x2D)},
        {"Digit1", "1", false, false, S, false, extendedKey(0x78)},
        {"Digit2", "2", false, S, false, false, extendedKey(0x03)},
        {"BracketLeft", "\xC3\xBC", false, S, false, false, characterKey(27)},  // ü where [ is
        // The named keys with Shift, Ctrl and Alt.
        {"F1", "F1", false, false, false, false, extendedKey(0x3B)},
        {"F1", "F1", S, false, false, false, extendedKey(0x54)},
        {"F1", "F1", false, S, false, false, extendedKey(0x5E)},
        {"F1", "F1", false, false, S, false, extendedKey(0x68)},
        {"F12", "F12", false, false, false, false, extendedKey(0x86)},
        {"ArrowLeft", "ArrowLeft", false, false, false, false, extendedKey(0x4B)},
        {"ArrowLeft", "ArrowLeft", false, S, false, false, extendedKey(0x73)},
        {"Numpad4", "ArrowLeft", false, false, false, false, extendedKey(0x4B)},  // keypad, NumLock off
        {"Home", "Home", false, false, false, false, extendedKey(0x47)},
        {"End", "End", false, S, false, false, extendedKey(0x75)},
        {"Insert", "Insert", false, false, false, false, extendedKey(0x52)},
        {"Delete", "Delete", false, false, false, false, extendedKey(0x53)},
        {"PageUp", "PageUp", false, S, false, false, extendedKey(0x84)},
        // Ctrl-Break, and keys the PC has no code for.
        {"Pause", "Cancel", false, S, false, false, ctrlBreakKey},
        {"Pause", "Pause", false, false, false, false, std::nullopt},
        {"ShiftLeft", "Shift", S, false, false, false, std::nullopt},
        {"BracketRight", "Dead", false, false, false, false, std::nullopt},
        {"Numpad5", "Clear", false, false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const BrowserKey event{c.code, c.key, c.shift, c.ctrl, c.alt, c.altGraph};
        EXPECT_EQ(pcKeyOf(event), c.expected)
            << c.code << " " << c.key << " shift " << c.shift << " ctrl " << c.ctrl << " alt " << c.alt;
    }
}

std::vector<int> characters(const std::vector<PcKey>& keys) {
    std::vector<int> result;
    result.reserve(keys.size());
    for (const PcKey key : keys) result.push_back(key.scan ? -key.scan : key.character);
    return result;
}

TEST(BrowserKeys, PastedTextAsTypedCharacters) {
    // Every form of line end is one Enter; tabs stay; glyphs go through CP437.
    EXPECT_EQ(characters(pastedKeys("1\r\n2\n3\r4")), (std::vector<int>{'1', 13, '2', 13, '3', 13, '4'}));
    EXPECT_EQ(characters(pastedKeys("\xC3\xA4\t\xC2\xB0x")), (std::vector<int>{0x84, 9, 0xF8, 'x'}));
    // Control characters, DEL and characters without a glyph are left out.
    EXPECT_EQ(characters(pastedKeys("a\x01\x1b\x7f\xE2\x82\xAC\xE2\x98\xBA"
                                    "b")),
              (std::vector<int>{'a', 'b'}));
    EXPECT_TRUE(pastedKeys("").empty());
}

}  // namespace
}  // namespace prismola
