// CP437 text as the Windows console shows it: UTF-16, each byte from 0x80 on
// as its glyph; ASCII and the control bytes (CR, LF, the bell) as they are,
// for the console to act on. And the one way this folder writes text to a
// console.
#pragma once

#include <string>
#include <string_view>

#include "platform/windows/windows_api.hpp"

namespace prismola {

std::wstring consoleText(std::string_view cp437Text);

// Writes all of text, in pieces the console takes, going on after a write
// that took only part of its piece. False when a write failed or took
// nothing (the console has gone): GetLastError then says why.
bool writeConsoleText(HANDLE console, std::wstring_view text);

}  // namespace prismola
