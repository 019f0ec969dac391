// CP437 text as the Windows console shows it: UTF-16, each byte from 0x80 on
// as its glyph; ASCII and the control bytes (CR, LF, the bell) as they are,
// for the console to act on.
#pragma once

#include <string>
#include <string_view>

namespace prismola {

std::wstring consoleText(std::string_view cp437Text);

}  // namespace prismola
