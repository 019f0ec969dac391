// The Windows API as this folder includes it: without the parts of
// <windows.h> it does not use, and without its min and max macros, which
// would break std::min and std::max.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
