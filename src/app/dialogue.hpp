// The program itself: the pass loop that asks for n and prints its table.
#pragma once

namespace prismola {

struct TextIo;
class ScreenControl;
struct CodeLocation;

// Keeps `statement` at the statement now running, which a report names.
// Returns only by ending the run (normalEnd or a RunTimeError).
[[noreturn]] void runDialogue(TextIo& io, ScreenControl& screenControl, CodeLocation& statement);

}  // namespace prismola
