// Key events as the Windows console reports them, for the tests of their
// translation: one key pressed or let go, once.
#pragma once

#include "platform/windows/windows_api.hpp"

namespace prismola::testing {

inline KEY_EVENT_RECORD pressed(WORD virtualKey, WORD scan, wchar_t character, DWORD state) {
    KEY_EVENT_RECORD event{};
    event.bKeyDown = TRUE;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = virtualKey;
    event.wVirtualScanCode = scan;
    event.uChar.UnicodeChar = character;
    event.dwControlKeyState = state;
    return event;
}

inline KEY_EVENT_RECORD released(WORD virtualKey, WORD scan, wchar_t character, DWORD state) {
    KEY_EVENT_RECORD event = pressed(virtualKey, scan, character, state);
    event.bKeyDown = FALSE;
    return event;
}

}  // namespace prismola::testing
