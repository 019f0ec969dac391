// The start of the process and the one end sequence every run goes through.
#pragma once

#include <functional>

namespace prismola {

class OsServices;

// Starts the arithmetic, runs the program (which takes over the console and
// runs the dialogue), and ends the run whatever ended it: the normal end, or
// a RunTimeError with its report. Returns the exit status.
int startUp(OsServices& os, const std::function<void()>& program);

}  // namespace prismola
