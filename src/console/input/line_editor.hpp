// The line editor that reads n: one line typed and edited in place on the
// screen, with insert and overwrite, word moves, the 255-character limit,
// groups of characters typed ahead entered together, and the key-label line.
#pragma once

#include <string>

namespace prismola {

struct TextIo;

// Returns the finished line when Enter is pressed. Ctrl-C and Ctrl-Break end
// the run (interruptionEnd). From redirected standard input every byte is the
// key with that code; its end before Enter is error 62.
std::string editLine(TextIo& io);

}  // namespace prismola
