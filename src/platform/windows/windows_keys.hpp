// The PC key a Windows console key event stands for. The console reports
// each key with what the PC keyboard service reported: the key's scan code
// (its position), a virtual-key code (what the key is on the user's layout),
// the character it types and the state of Shift, Ctrl, Alt and the locks,
// ENHANCED_KEY marking the keys of the 101-key keyboard's grey blocks.
#pragma once

#include <optional>

#include "platform/device/pc_key.hpp"
#include "platform/windows/windows_api.hpp"

namespace prismola {

// The key one event stands for. Nothing for an event that is no key of the
// PC's: a release (but Alt's with a character, which a paste gives), a
// modifier or lock key alone, Ctrl-Break (which comes as a control event
// instead), a keypad digit with Alt (part of a character code, which
// WindowsKeyboard follows), a key without a PC code. A held key comes as one
// event with a repeat count: the caller repeats the key.
std::optional<PcKey> pcKeyOf(const KEY_EVENT_RECORD& event);

// Shift, Ctrl, Alt and the lock keys: the keys that change how others are
// read and are no key of their own.
bool isShiftOrLock(WORD virtualKey);
// The digit of a key of the numeric keypad itself (not of the grey block
// beside it), by its position, whatever Num Lock makes of it.
std::optional<int> keypadDigitOf(const KEY_EVENT_RECORD& event);

}  // namespace prismola
