// Key events as the Windows console reports them must become the keys the
// PC reported. The events below are written from Microsoft's documentation
// (the virtual-key codes of the "Virtual-Key Codes" reference, the scan
// codes of scan code set 1 as the "Keyboard Input" overview lists them, and
// KEY_EVENT_RECORD's control-key states, ENHANCED_KEY marking the keys of
// the 101-key keyboard's grey blocks), and from what wine's console was
// measured to send where it differs from Windows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/windows/windows_keys.hpp"
#include "platform/windows/key_records.hpp"

namespace prismola {
namespace {

// Control-key states for the tables below, joined with | where an event needs several. A bit left
// out means that key is not held or that lock is off, so none stands for a bare key press.
constexpr DWORD none = 0;
constexpr DWORD shift = SHIFT_PRESSED;
// Ctrl and Alt are given by their left-hand bits. The right Alt bit occurs here only as part of
// altGraph.
constexpr DWORD ctrl = LEFT_CTRL_PRESSED;
constexpr DWORD alt = LEFT_ALT_PRESSED;
// Windows reports AltGr as left Ctrl together with right Alt. The pair has to be told from a real
// Alt: AltGr-Q must give the layout's @, while Alt with a letter gives an extended key by
// position.
constexpr DWORD altGraph = LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED;
// This bit also marks the keypad's / and Enter. It alone separates the two Enter keys under Alt:
// scan 0x1C gives extended 0x1C without it and 0xA6 with it.
constexpr DWORD grey = ENHANCED_KEY;
constexpr DWORD numLock = NUMLOCK_ON;

using testing::pressed;
using testing::released;

// One table row: an event and the key it must become.
struct Case {
    // Printed when the row fails, so it should identify the key without the numbers.
    const char* name;
    // Built by pressed or released from the virtual key, the scan code, the character and the
    // control-key state, in that order.
    KEY_EVENT_RECORD event;
    // Empty means the event must give no key at all. That differs from a key without a character,
    // such as Ctrl-2, which is expected as extended key 0x03.
    std::optional<PcKey> key;
};

// Turns a key into text so that one string comparison checks both character and scan, and a
// failure shows them readably. The numbers are decimal: the German ä, 0x84, appears as character
// 132.
std::string shown(const std::optional<PcKey>& key) {
    // An empty optional must not be dereferenced. The word cannot be mistaken for a key, whose
    // text starts with "character".
    if (!key) return "nothing";
    return "character " + std::to_string(key->character) + ", scan " + std::to_string(key->scan);
}

// Converts each event by itself and compares the texts. EXPECT_EQ rather than ASSERT_EQ lets the
// remaining rows run after a mismatch, so one run lists every wrong key of a table.
void expectKeys(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(shown(pcKeyOf(c.event)), shown(c.key)) << c.name;
}

// Without Alt the event's character decides, turned into its CP437 code: U+00E4 becomes 0x84, and
// the euro sign gives nothing. With Alt the scan code decides: X keeps 0x2D with or without Shift,
// while the digit row moves up by 0x76, so 0x02 becomes 0x78 and 0x0D becomes 0x83.
TEST(WindowsKeys, TypewriterKeysAndTheirCtrlAndAltForms) {
    expectKeys({
        {"a", pressed('A', 0x1E, L'a', none), characterKey('a')},
        {"Shift-A", pressed('A', 0x1E, L'A', shift), characterKey('A')},
        {"Space", pressed(VK_SPACE, 0x39, L' ', none), characterKey(' ')},
        {"ä on a German layout", pressed(VK_OEM_7, 0x28, L'\u00E4', none), characterKey(0x84)},
        {"AltGr-Q, the German @", pressed('Q', 0x10, L'@', altGraph), characterKey('@')},
        {"the euro sign, which CP437 has not", pressed('E', 0x12, L'\u20AC', altGraph), std::nullopt},
        {"Ctrl-A", pressed('A', 0x1E, 0x01, ctrl), characterKey(1)},
        {"Ctrl-C, a key with processed input off", pressed('C', 0x2E, 0x03, ctrl), characterKey(3)},
        {"Ctrl-[", pressed(VK_OEM_4, 0x1A, 0x1B, ctrl), characterKey(27)},
        {"Ctrl-2, the PC's NUL key", pressed('2', 0x03, 0, ctrl), extendedKey(0x03)},
        {"Ctrl-1, which the PC has no Ctrl form of", pressed('1', 0x02, 0, ctrl), std::nullopt},
        {"Alt-X, by its position", pressed('X', 0x2D, L'x', alt), extendedKey(0x2D)},
        {"Alt-Shift-X", pressed('X', 0x2D, L'X', alt | shift), extendedKey(0x2D)},
        {"Alt-1", pressed('1', 0x02, L'1', alt), extendedKey(0x78)},
        {"Alt-=", pressed(VK_OEM_PLUS, 0x0D, L'=', alt), extendedKey(0x83)},
        {"Alt-Space, a blank", pressed(VK_SPACE, 0x39, L' ', alt), characterKey(' ')},
    });
}

// Modifiers change the extended code by key group. F12 has scan 0x58 but gives 0x86 plain, 0x8A
// with Ctrl and 0x8C with Alt. Left is 0x4B plain, 0x73 with Ctrl and 0x9B with Alt.
TEST(WindowsKeys, NamedKeysWithTheirModifiers) {
    expectKeys({
        {"Esc", pressed(VK_ESCAPE, 0x01, 0x1B, none), characterKey(27)},
        {"Alt-Esc", pressed(VK_ESCAPE, 0x01, 0x1B, alt), extendedKey(0x01)},
        {"Enter", pressed(VK_RETURN, 0x1C, L'\r', none), characterKey(13)},
        {"Ctrl-Enter", pressed(VK_RETURN, 0x1C, L'\n', ctrl), characterKey(10)},
        {"Alt-Enter", pressed(VK_RETURN, 0x1C, L'\r', alt), extendedKey(0x1C)},
        {"Backspace", pressed(VK_BACK, 0x0E, L'\b', none), characterKey(8)},
        {"Ctrl-Backspace", pressed(VK_BACK, 0x0E, 0x7F, ctrl), characterKey(127)},
        {"Alt-Backspace", pressed(VK_BACK, 0x0E, L'\b', alt), extendedKey(0x0E)},
        {"Tab", pressed(VK_TAB, 0x0F, L'\t', none), characterKey(9)},
        {"Shift-Tab", pressed(VK_TAB, 0x0F, L'\t', shift), extendedKey(0x0F)},
        {"F1", pressed(VK_F1, 0x3B, 0, none), extendedKey(0x3B)},
        {"Shift-F1", pressed(VK_F1, 0x3B, 0, shift), extendedKey(0x54)},
        {"F11", pressed(VK_F11, 0x57, 0, none), extendedKey(0x85)},
        {"F12", pressed(VK_F12, 0x58, 0, none), extendedKey(0x86)},
        {"Ctrl-F12", pressed(VK_F12, 0x58, 0, ctrl), extendedKey(0x8A)},
        {"Alt-F12", pressed(VK_F12, 0x58, 0, alt), extendedKey(0x8C)},
        {"grey Left", pressed(VK_LEFT, 0x4B, 0, grey), extendedKey(0x4B)},
        {"Ctrl-grey Left", pressed(VK_LEFT, 0x4B, 0, grey | ctrl), extendedKey(0x73)},
        {"Alt-grey Left", pressed(VK_LEFT, 0x4B, 0, grey | alt), extendedKey(0x9B)},
        {"grey Home", pressed(VK_HOME, 0x47, 0, grey), extendedKey(0x47)},
        {"Ctrl-grey End", pressed(VK_END, 0x4F, 0, grey | ctrl), extendedKey(0x75)},
        {"grey Ins", pressed(VK_INSERT, 0x52, 0, grey), extendedKey(0x52)},
        {"grey Del", pressed(VK_DELETE, 0x53, 0, grey), extendedKey(0x53)},
        {"grey PgDn", pressed(VK_NEXT, 0x51, 0, grey), extendedKey(0x51)},
    });
}

// The keypad: its own virtual keys with Num Lock, the cursor keys without
// (not ENHANCED_KEY, unlike the grey block's), and Alt with its digits
// composing a character code.
TEST(WindowsKeys, TheNumericKeypad) {
    // The keypad's arrows differ from the grey ones just in the missing grey bit, which matters
    // under Alt: grey Left gives 0x9B, but keypad 6 as VK_RIGHT must give nothing, since it
    // belongs to a code being composed. The composed character then comes with the release of Alt.
    expectKeys({
        {"keypad 4 with Num Lock", pressed(VK_NUMPAD4, 0x4B, L'4', numLock), characterKey('4')},
        // Without Num Lock each digit key and the point are the cursor key
        // printed under them, by the PC's scan codes (set 1) for those keys.
        {"keypad 7 without Num Lock", pressed(VK_HOME, 0x47, 0, none), extendedKey(0x47)},
        {"keypad 8 without Num Lock", pressed(VK_UP, 0x48, 0, none), extendedKey(0x48)},
        {"keypad 9 without Num Lock", pressed(VK_PRIOR, 0x49, 0, none), extendedKey(0x49)},
        {"keypad 4 without Num Lock", pressed(VK_LEFT, 0x4B, 0, none), extendedKey(0x4B)},
        {"keypad 6 without Num Lock", pressed(VK_RIGHT, 0x4D, 0, none), extendedKey(0x4D)},
        {"keypad 1 without Num Lock", pressed(VK_END, 0x4F, 0, none), extendedKey(0x4F)},
        {"keypad 2 without Num Lock", pressed(VK_DOWN, 0x50, 0, none), extendedKey(0x50)},
        {"keypad 3 without Num Lock", pressed(VK_NEXT, 0x51, 0, none), extendedKey(0x51)},
        {"keypad 0 without Num Lock", pressed(VK_INSERT, 0x52, 0, none), extendedKey(0x52)},
        {"keypad point without Num Lock", pressed(VK_DELETE, 0x53, 0, none), extendedKey(0x53)},
        {"Ctrl-keypad 1 without Num Lock", pressed(VK_END, 0x4F, 0, ctrl), extendedKey(0x75)},
        {"Ctrl-keypad 4", pressed(VK_NUMPAD4, 0x4B, 0, numLock | ctrl), extendedKey(0x73)},
        {"keypad 5 without Num Lock", pressed(VK_CLEAR, 0x4C, 0, none), extendedKey(0x4C)},
        {"keypad point on a German layout", pressed(VK_DECIMAL, 0x53, L',', numLock), characterKey(',')},
        {"keypad *", pressed(VK_MULTIPLY, 0x37, L'*', none), characterKey('*')},
        {"Alt-keypad *", pressed(VK_MULTIPLY, 0x37, L'*', alt), extendedKey(0x37)},
        {"Ctrl-keypad *", pressed(VK_MULTIPLY, 0x37, L'*', ctrl), extendedKey(0x96)},
        {"Ctrl-keypad -", pressed(VK_SUBTRACT, 0x4A, L'-', ctrl), extendedKey(0x8E)},
        {"keypad /", pressed(VK_DIVIDE, 0x35, L'/', grey), characterKey('/')},
        {"Alt-keypad /", pressed(VK_DIVIDE, 0x35, L'/', grey | alt), extendedKey(0xA4)},
        {"keypad Enter", pressed(VK_RETURN, 0x1C, L'\r', grey), characterKey(13)},
        {"Alt-keypad Enter", pressed(VK_RETURN, 0x1C, L'\r', grey | alt), extendedKey(0xA6)},
        {"Alt with keypad 6, composing", pressed(VK_NUMPAD6, 0x4D, 0, numLock | alt), std::nullopt},
        {"Alt with keypad 6 without Num Lock", pressed(VK_RIGHT, 0x4D, 0, alt), std::nullopt},
        {"Alt let go: the composed character", released(VK_MENU, 0x38, L'A', numLock), characterKey('A')},
    });
}

// A release counts only when it is Alt's and carries a character; the released a has one and still
// gives nothing. The Ctrl-Break event carries 0x03 just as Ctrl-C does, so the character alone
// cannot decide.
TEST(WindowsKeys, EventsThatAreNoKey) {
    expectKeys({
        {"a key let go", released('A', 0x1E, L'a', none), std::nullopt},
        {"Shift alone", pressed(VK_SHIFT, 0x2A, 0, shift), std::nullopt},
        {"Ctrl alone", pressed(VK_CONTROL, 0x1D, 0, ctrl), std::nullopt},
        {"Alt let go without a character", released(VK_MENU, 0x38, 0, none), std::nullopt},
        {"Caps Lock", pressed(VK_CAPITAL, 0x3A, 0, none), std::nullopt},
        // Ctrl-Break arrives as the console's control event, which the device takes.
        {"the Ctrl-Break key", pressed(VK_CANCEL, 0x46, 0x03, ctrl | grey), std::nullopt},
    });
}

// wine's console makes its key events from the bytes a terminal sends.
TEST(WindowsKeys, WhatWineSends) {
    // These rows keep the conversion from relying on details wine leaves out. Esc comes with
    // character 0 and must still give 27, and Ctrl-Left without the grey bit must give the same
    // 0x73 as the grey key. An event with no virtual key, scan code or character gives nothing.
    expectKeys({
        {"Esc, without its character", pressed(VK_ESCAPE, 0x01, 0, none), characterKey(27)},
        {"Home as ESC [ H, not enhanced", pressed(VK_HOME, 0x47, 0, none), extendedKey(0x47)},
        {"Home as ESC [ 1 ~, which wine cannot place", pressed(0, 0, 0, none), std::nullopt},
        {"Ctrl-Left", pressed(VK_LEFT, 0x4B, 0, ctrl), extendedKey(0x73)},
        {"the keypad's 7, a plain 7", pressed('7', 0x08, L'7', none), characterKey('7')},
        {"the keypad's Enter, as Ctrl-Enter", pressed(VK_RETURN, 0x1C, L'\n', ctrl), characterKey(10)},
        {"Esc and x in one write, as Alt-X", pressed('X', 0x2D, L'x', alt), extendedKey(0x2D)},
    });
}

}  // namespace
}  // namespace prismola
