// The program itself: the pass loop that asks for n and prints its table.
#pragma once

namespace prismola {

struct ConsoleIo;
struct CodeLocation;

// Keeps `statement` at the statement now running, which a report names.
// Returns only by ending the run (normalEnd or a RunTimeError).
[[noreturn]] void runDialogue(ConsoleIo& io, CodeLocation& statement);

}  // namespace prismola
