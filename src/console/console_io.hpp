// The run's console as the dialogue sees it: where print output goes, the
// screen with its set-up, the keyboard, the device both are shown on and
// read from, and which of standard input and output are redirected (decided
// once at start-up).
#pragma once

#include "console/print_target.hpp"

namespace prismola {

class OsServices;
class ConsoleDevice;
class TextScreen;
class ScreenControl;
class KeyboardSource;

struct ConsoleIo {
    OsServices& os;
    PrintTarget& output;  // the screen, or standard output when redirected
    TextScreen& screen;
    ScreenControl& screenControl;
    KeyboardSource& keyboard;
    ConsoleDevice& device;  // the bell, and how pasted text arrives
    bool inputRedirected = true;
    bool outputRedirected = true;
};

}  // namespace prismola
