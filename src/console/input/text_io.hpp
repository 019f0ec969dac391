// The text input and output the line input and the key poll work with:
// where print output goes, the screen, the keyboard, the device both are
// shown on and read from, and which of standard input and output are
// redirected (decided once at start-up).
#pragma once

#include "console/output/print_target.hpp"

namespace prismola {

class OsServices;
class ConsoleDevice;
class TextScreen;
class KeyboardSource;

struct TextIo {
    OsServices& os;
    PrintTarget& output;  // the screen, or standard output when redirected
    TextScreen& screen;
    KeyboardSource& keyboard;
    ConsoleDevice& device;  // the bell, and how pasted text arrives
    bool inputRedirected = true;
    bool outputRedirected = true;
};

}  // namespace prismola
