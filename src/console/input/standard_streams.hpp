// Standard input and output as the console parts use them: a failed read or
// write is the numbered error that fits it, never silence.
#pragma once

#include <cstdint>
#include <optional>

namespace prismola {

class OsServices;

// The next byte of standard input; nothing at its end. Before a read that
// may wait, what is held for standard output goes out.
std::optional<std::uint8_t> readStandardInput(OsServices& os);
// What is held for standard output goes out now (before a wait for a key).
void flushStandardOutput(OsServices& os);

}  // namespace prismola
