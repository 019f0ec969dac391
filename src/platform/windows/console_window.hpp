// The size of a console screen buffer's window: what the console shows of
// the buffer, in cells. The console reports the window's edges inclusive.
#pragma once

#include <utility>

#include "platform/windows/windows_api.hpp"

namespace prismola {

// Columns and rows of the window given by its edges.
std::pair<int, int> windowSizeOf(const SMALL_RECT& window);
// Columns and rows of the buffer's window now; 0 x 0 when the console does
// not answer.
std::pair<int, int> windowSizeOf(HANDLE buffer);

}  // namespace prismola
