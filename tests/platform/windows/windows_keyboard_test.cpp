// Alt with the keypad's digits must enter the code the PC entered: the
// number modulo 256 as its CP437 character, whatever character Windows made
// of it through a code page and reported with Alt's release. The records
// are those the console gives, as Microsoft documents them (Alt as VK_MENU,
// scan 0x38; the keypad's digits by their positions, without ENHANCED_KEY,
// as VK_NUMPAD* with Num Lock on and as the cursor keys without), and as
// wine's console was measured to give them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/windows_keyboard.hpp"
#include "platform/windows/key_records.hpp"

namespace prismola {
namespace {

constexpr DWORD alt = LEFT_ALT_PRESSED;
constexpr DWORD numLock = NUMLOCK_ON;

using testing::pressed;
using testing::released;

KEY_EVENT_RECORD altDown(DWORD state = alt | numLock) { return pressed(VK_MENU, 0x38, 0, state); }
KEY_EVENT_RECORD altUp(wchar_t character, DWORD state = numLock) { return released(VK_MENU, 0x38, character, state); }

// A keypad digit pressed and let go with Alt held, as Windows reports it with
// Num Lock on: VK_NUMPAD0 + digit at the digit's position, no character.
std::vector<KEY_EVENT_RECORD> keypadDigit(int digit) {
    constexpr WORD scans[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    const auto key = static_cast<WORD>(VK_NUMPAD0 + digit);
    return {pressed(key, scans[digit], 0, alt | numLock), released(key, scans[digit], 0, alt | numLock)};
}

std::string shown(const std::vector<PcKey>& keys) {
    std::string text;
    for (const PcKey& key : keys) text += "(" + std::to_string(key.character) + "," + std::to_string(key.scan) + ")";
    return text.empty() ? "nothing" : text;
}

// The keys a run of records gives, through one keyboard.
std::vector<PcKey> keysOf(std::initializer_list<std::vector<KEY_EVENT_RECORD>> records) {
    WindowsKeyboard keyboard;
    std::vector<PcKey> keys;
    for (const std::vector<KEY_EVENT_RECORD>& run : records)
        for (const KEY_EVENT_RECORD& event : run)
            if (const std::optional<PcKey> key = keyboard.keyOf(event)) keys.push_back(*key);
    return keys;
}

struct Case {
    const char* name;
    std::vector<PcKey> keys;
    std::vector<PcKey> expected;
};

TEST(WindowsKeyboard, AltWithTheKeypadsDigitsEntersTheCodeAsThePcDid) {
    const Case cases[] = {
        // Windows makes 189 the OEM page 850's ¢ (U+00A2); the PC's 189 is ╜.
        {"Alt, keypad 1, 8, 9: 0xBD, not the ¢ Alt's release carries",
         keysOf({{altDown()}, keypadDigit(1), keypadDigit(8), keypadDigit(9), {altUp(L'\u00A2')}}),
         {characterKey(0xBD)}},
        // With a leading 0 Windows takes the ANSI page: ä; the PC's 228 is Σ.
        {"Alt, keypad 0, 2, 2, 8: Σ (228), not ä",
         keysOf({{altDown()}, keypadDigit(0), keypadDigit(2), keypadDigit(2), keypadDigit(8), {altUp(L'\u00E4')}}),
         {characterKey(228)}},
        // 181 is Á in page 850, which CP437 has not: Windows' character would be lost.
        {"Alt, keypad 1, 8, 1: ╡ (181)",
         keysOf({{altDown()}, keypadDigit(1), keypadDigit(8), keypadDigit(1), {altUp(L'\u00C1')}}),
         {characterKey(181)}},
        {"Alt, keypad 3, 0, 0: modulo 256, 44 (a comma)",
         keysOf({{altDown()}, keypadDigit(3), keypadDigit(0), keypadDigit(0), {altUp(L',')}}),
         {characterKey(44)}},
        {"Alt, keypad 2, 5, 6: 0 enters nothing",
         keysOf({{altDown()}, keypadDigit(2), keypadDigit(5), keypadDigit(6), {altUp(0)}}),
         {}},
        // Without Num Lock the digits come as the cursor keys, at the same places.
        {"Alt, keypad 5, 3 without Num Lock: 53 is 5",
         keysOf({{altDown(alt), pressed(VK_CLEAR, 0x4C, 0, alt), pressed(VK_NEXT, 0x51, 0, alt)}, {altUp(L'5', 0)}}),
         {characterKey('5')}},
        {"the grey block's Home is no digit: Alt-Home",
         keysOf({{altDown(), pressed(VK_HOME, 0x47, 0, alt | numLock | ENHANCED_KEY)}, {altUp(0)}}),
         {extendedKey(0x97)}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.keys), shown(c.expected)) << c.name;
}

TEST(WindowsKeyboard, AltsReleaseGivesItsCharacterOnlyWhereNoKeyCame) {
    const Case cases[] = {
        // wine's console repeats the letter with Alt's release.
        {"Alt, A, Alt up carrying 'a': Alt-A alone",
         keysOf({{altDown(), pressed('A', 0x1E, L'a', alt | numLock)},
                 {released('A', 0x1E, L'a', alt | numLock), altUp(L'a')}}),
         {extendedKey(0x1E)}},
        {"Alt, A, Alt up before A up, carrying 'a'",
         keysOf(
             {{altDown(), pressed('A', 0x1E, L'a', alt | numLock), altUp(L'a')}, {released('A', 0x1E, L'a', numLock)}}),
         {extendedKey(0x1E)}},
        // A pasted character no key types comes with Alt's release alone.
        {"a paste: Alt down and up carrying é", keysOf({{altDown(), altUp(L'\u00E9')}}), {characterKey(0x82)}},
        {"a paste: Alt's release carrying é without its press", keysOf({{altUp(L'\u00E9')}}), {characterKey(0x82)}},
        // A key after the digits ends the number, as on the PC.
        {"Alt, keypad 6, then B: Alt-B alone",
         keysOf({{altDown()}, keypadDigit(6), {pressed('B', 0x30, L'b', alt | numLock)}, {altUp(0)}}),
         {extendedKey(0x30)}},
        // Shift, the locks and Alt's own repeated press leave the number as it is.
        {"Alt held (repeating), Num Lock, Shift between the digits: 65 is A",
         keysOf({{altDown()},
                 keypadDigit(6),
                 {altDown(), pressed(VK_NUMLOCK, 0x45, 0, alt | numLock | ENHANCED_KEY),
                  pressed(VK_SHIFT, 0x2A, 0, alt | numLock | SHIFT_PRESSED)},
                 keypadDigit(5),
                 {altUp(L'A')}}),
         {characterKey('A')}},
        {"Alt pressed and let go alone: nothing", keysOf({{altDown(), altUp(0)}}), {}},
        {"the next number starts afresh",
         keysOf({{altDown()},
                 keypadDigit(4),
                 keypadDigit(9),
                 {altUp(L'1')},
                 {altDown()},
                 keypadDigit(5),
                 keypadDigit(0),
                 {altUp(L'2')}}),
         {characterKey('1'), characterKey('2')}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.keys), shown(c.expected)) << c.name;
}

}  // namespace
}  // namespace prismola
