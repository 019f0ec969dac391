// The program itself: the pass loop that asks for n and prints its table.
#pragma once

namespace prismola {

struct ConsoleIo;

// Returns only by ending the run (normalEnd or a RunTimeError).
[[noreturn]] void runDialogue(ConsoleIo& io);

}  // namespace prismola
