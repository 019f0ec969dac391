// The run's console as the dialogue sees it: where print output goes, where
// typed bytes come from, and which of standard input and output are
// redirected (decided once at start-up).
#pragma once

#include "console/print_target.hpp"

namespace prismola {

class OsServices;

struct ConsoleIo {
    OsServices& os;
    PrintTarget& output;
    bool inputRedirected = true;
    bool outputRedirected = true;
};

}  // namespace prismola
