// The run's console as the dialogue sees it: where print output goes, where
// typed bytes come from, which of standard input and output are redirected
// (decided once at start-up), and the screen with its set-up.
#pragma once

#include "console/print_target.hpp"

namespace prismola {

class OsServices;
class TextScreen;
class ScreenControl;

struct ConsoleIo {
    OsServices& os;
    PrintTarget& output;
    bool inputRedirected = true;
    bool outputRedirected = true;
    // The console screen; absent only where a dialogue runs on print output alone.
    TextScreen* screen = nullptr;
    ScreenControl* screenControl = nullptr;
};

}  // namespace prismola
