// The program's own texts, beside the message table of the PC program: the
// lines that tell the user why no screen could be had, or why the terminal
// was not given back whole. German, in CP437 like every other text of the
// program, and made here only; the back-ends say which one applies.
#pragma once

#include <string>
#include <string_view>

namespace prismola {

// "50 Zeilen zu 80 Spalten".
std::string sizeText(int rows, int columns);

// The display refused columns x rows while it showed shownColumns x
// shownRows, and, where it tried more than its size, why that failed too
// (one sentence): the line for standard error, ending in CR LF.
std::string refusedGeometryLine(int columns, int rows, int shownColumns, int shownRows, std::string_view whyTried = {});

// Lines (ending in CR LF) for a display that cannot show a screen at all:
// a terminal whose TERM says it cannot draw (dumb, or no TERM), a Windows
// console that gives no screen buffer of the program's own.
std::string cannotDrawLine(bool termSet);
std::string noScreenBufferLine(unsigned long windowsError);

// Why a Windows console with its font stays below the size asked for.
std::string consoleFontLimitText(int rows, int columns);

// Why the Linux console did not come to show 50 rows with the 8 x 8 font:
// it still shows too few; its size could not be read with the font loaded
// (error 0: it answered a size of 0); no permission; its own font could not
// be saved; its driver loads no such font; the font was refused otherwise.
std::string fontStillTooSmallText(int rows, int columns);
std::string fontSizeUnreadText(int error);
std::string fontNotPermittedText();
std::string fontNotSavedText(int error);
std::string fontDriverCannotText();
std::string fontNotLoadedText(int error);

// The terminal's settings could not be put back: one line, ending in LF
// (the terminal is cooked by the time it is written).
std::string_view terminalNotRestoredLine();

}  // namespace prismola
