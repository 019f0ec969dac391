// The Linux virtual console's font: the console's own saved, the VGA 8 x 8
// font in CP437 order loaded with its Unicode map (a VGA console of 25 rows
// then shows 50, as the PC's did with its 8-line font), and the console's
// own font and map put back. One console per process: the state lives here,
// so that a signal handler can put the font back with nothing but ioctl and
// write.
#pragma once

#include <optional>

#include "platform/terminal/console_font_plan.hpp"

namespace prismola {

// Whether fd is a Linux virtual console in text mode (KDGETMODE answers
// KD_TEXT): one whose font the program may try to change.
bool isLinuxTextConsole(int fd);

// Saves the console's font and Unicode map, then loads the 8 x 8 font and
// its map. Nothing when done; otherwise the call the console refused, and
// the console is as it was. Called with the ending signals held back.
std::optional<FontRefusal> loadEightLineFont(int fd);

// Puts the console's own font and map back, if the 8 x 8 font is loaded;
// safe in a signal handler, and harmless when done twice.
void putConsoleFontBack();

// The same as the console is given back, at the end or a stop: then, if the
// font was loaded, its screen emptied with the cursor at the top left, as
// the PC left its screen after going back to 25 rows (and not a remnant of
// the program's 50 rows in grey). Safe in a signal handler.
void putConsoleFontBackAndBlank();

}  // namespace prismola
