#include "app/dialogue.hpp"

#include "app/cosine_table.hpp"
#include "console/input/text_io.hpp"
#include "console/input/key_poll.hpp"
#include "console/input/line_input.hpp"
#include "console/output/print_item.hpp"
#include "console/output/text_screen.hpp"
#include "screen/screen_control.hpp"
#include "support/run/end_of_run.hpp"
#include "support/errors/error_report.hpp"

namespace prismola {
namespace {

using namespace std::string_view_literals;
using enum Separator;

// CP437: 0x84 a-umlaut, 0x94 o-umlaut, 0xF8 degree sign.
constexpr auto heading1 = " ------======== Anzeige einer Cosinus-Tabelle ========------"sv;
constexpr auto heading2 = " Der minimale Winkel (Schrittweite) betr\x84gt 60\xF8/2^n"sv;
constexpr auto prompt = " Gib die Winkelaufl\x94sung n ein"sv;
constexpr auto firstRow = " cos 0\xF8"sv;
constexpr auto firstValue = "     = 1.0000000000000000"sv;
constexpr auto cosText = " cos"sv;
constexpr auto degree = "\xF8"sv;
constexpr auto secondEquals = "     = "sv;
constexpr auto rowEquals = "= "sv;
constexpr auto lastLine = " Weiter mit beliebiger Taste, Abbruch mit Esc"sv;

// The fixed places a report names for the statements that can fail: the
// dialogue's code segment and the offset after each statement.
enum class Statement { ScreenSize, Input, StepAngle, RowCount, Rows };
constexpr CodeLocation statementLocations[] = {
    {0x0E4B, 0x0033},  // setColor and setScreenSize
    {0x0E4B, 0x0079},  // the line input
    {0x0E4B, 0x00A7},  // the step angle
    {0x0E4B, 0x0161},  // the row count
    {0x0E4B, 0x01D2},  // the rows and the key wait
};

CodeLocation locationOf(Statement statement) { return statementLocations[static_cast<int>(statement)]; }

}  // namespace

void runDialogue(TextIo& io, ScreenControl& screenControl, CodeLocation& statement) {
    PrintTarget& out = io.output;
    const auto at = [&statement](Statement next) { statement = locationOf(next); };
    // Black on light grey, 80 x 50; the screen is cleared on every pass.
    at(Statement::ScreenSize);
    screenControl.setColor(0, 7);
    screenControl.setScreenSize(80, 50);
    for (;;) {
        screenControl.clearScreen();
        printItem(out, heading1, EndOfLine);
        printItem(out, heading2, EndOfLine);
        at(Statement::Input);
        const std::int16_t n = inputInteger(io, prompt);

        const double c = stepCosine(n);
        at(Statement::StepAngle);
        const double w = stepAngle(n);

        printItem(out, ""sv, EndOfLine);
        printItem(out, firstRow, Comma);
        printItem(out, firstValue, EndOfLine);
        printItem(out, cosText, Semicolon);
        printItem(out, w, Semicolon);
        printItem(out, degree, Comma);
        printItem(out, secondEquals, Semicolon);
        printItem(out, c, EndOfLine);

        double ck = c;
        at(Statement::RowCount);
        const std::int16_t m = rowCount(w);
        at(Statement::Rows);
        const StepSine step = stepSine(c);
        for (int k = 2; k <= m; ++k) {
            ck = nextCosine(ck, c, step);
            printItem(out, cosText, Semicolon);
            printItem(out, rowAngle(static_cast<std::int16_t>(k), w), Semicolon);
            printItem(out, degree, Semicolon);
            // Only the screen cursor moves: a redirected output has "= " right after the angle.
            io.screen.setCursor(std::nullopt, 20);
            printItem(out, rowEquals, Semicolon);
            printItem(out, ck, EndOfLine);
        }
        printItem(out, ""sv, EndOfLine);
        printItem(out, lastLine, EndOfLine);

        std::string key;
        do assignString(key, pollKey(io));
        while (stringsEqual(key, ""));
        if (stringsEqual(key, charString(27))) normalEnd();
    }
}

}  // namespace prismola
