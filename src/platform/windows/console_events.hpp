// The console's control events and the faults no one handles. Ctrl-C and
// Ctrl-Break reach a console program as events on a thread of their own
// (Ctrl-Break always; Ctrl-C where the console's processed input is on, and
// under wine, whose console raises it from the terminal's interrupt key).
// While the keyboard is read they are left as requests for the device to
// take; otherwise they end the run, as the window closed and a fault do:
// each gives the console back first, as the terminal program's signal
// handlers give the terminal back.
#pragma once

#include "platform/windows/windows_api.hpp"

namespace prismola {

// How the console is given back; run at most once, by the first of the
// ends, with the console lock held.
using GiveBack = void (*)(void* context);

// With keysRead false, Ctrl-C and Ctrl-Break end the run (status 130). The
// wake event is set whenever a request is left.
void installConsoleEvents(GiveBack giveBack, void* context, bool keysRead, HANDLE wake);
// For a run that neither reads nor shows the console (both streams
// redirected): Ctrl-C and Ctrl-Break end it with 130 and the window closed
// with 129, as a run on the console, not with the status Windows' own
// handler gives. Stays for the rest of the process.
void endRunOnConsoleEvents();
// Puts the handlers found back; the console is given back by then.
void removeConsoleEvents();

// The requests left since they were last taken.
bool takeBreakRequest();
bool takeInterruptRequest();

// Held while the console is written or given back, so that an event on its
// own thread never gives it back in the middle of a frame, nor draws after.
class ConsoleLock {
public:
    ConsoleLock();
    ~ConsoleLock();
    ConsoleLock(const ConsoleLock&) = delete;
    ConsoleLock& operator=(const ConsoleLock&) = delete;
};

}  // namespace prismola
