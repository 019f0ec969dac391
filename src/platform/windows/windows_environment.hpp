// The environment of a Windows process as the program reads it. Windows
// matches the names of its variables regardless of case (set no87=1 in cmd
// keeps the name as typed, and Windows' own getenv("NO87") finds it), while
// Environment::value matches exactly: the names are taken upper-cased here,
// so that NO87 is found however it was set.
#pragma once

#include "platform/device/environment.hpp"

namespace prismola {

// The environment block GetEnvironmentStringsW gives: NAME=VALUE strings,
// each ending in a 0, the last followed by another 0. Each string comes as
// the PC's text (its CP437 bytes, ? where CP437 has no glyph), the ASCII
// letters of its name upper-cased. The name ends at the first '=' after the
// first character: the hidden entries that hold each drive's directory
// ("=C:=C:\...") keep their form.
Environment environmentOf(const wchar_t* block);

}  // namespace prismola
