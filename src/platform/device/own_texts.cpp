/*
 * Builds the German messages as CP437 bytes, with umlauts and sharp s as hex escapes. Functions
 * named Line return a finished line with its line end; those named Text return a piece without
 * one, so that a sentence can be passed to refusedGeometryLine as whyTried. Sizes are worded by
 * sizeText, error numbers by withError.
 */
#include "platform/device/own_texts.hpp"

namespace prismola {
namespace {

// CP437: ä 0x84, ö 0x94, ü 0x81, ß 0xE1.
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view redirectedWay = "mit umgeleiteter Ein- und Ausgabe (prismola < Eingabe > Ausgabe)";

// The leading blank lets the result follow a word directly: "Fehler" and 5 give " (Fehler 5)".
std::string withError(std::string_view word, int error) {
    return " (" + std::string(word) + " " + std::to_string(error) + ")";
}

}  // namespace

std::string sizeText(int rows, int columns) {
    return std::to_string(rows) + " Zeilen zu " + std::to_string(columns) + " Spalten";
}

// Sizes arrive columns first but sizeText takes rows first, hence the swapped arguments: 80, 50,
// 80, 25 reads as 25 rows shown and 50 needed.
std::string refusedGeometryLine(int columns, int rows, int shownColumns, int shownRows, std::string_view whyTried) {
    std::string line =
        "Das Terminal zeigt " + sizeText(shownRows, shownColumns) + "; n\x94tig sind " + sizeText(rows, columns) + ".";
    if (!whyTried.empty()) line.append(" ").append(whyTried);
    return line.append(lineEnd);
}

std::string cannotDrawLine(bool termSet) {
    return std::string("Das Terminal kann keinen Bildschirm zeichnen (") +
           (termSet ? "TERM=dumb" : "TERM ist nicht gesetzt") +
           "); es geht in einem echten Terminal (etwa xterm) oder " + std::string(redirectedWay) + "." +
           std::string(lineEnd);
}

std::string noScreenBufferLine(unsigned long windowsError) {
    return "Die Konsole gibt dem Programm keinen eigenen Bildschirmpuffer (Windows-Fehler " +
           std::to_string(windowsError) + "); es geht " + std::string(redirectedWay) + "." + std::string(lineEnd);
}

std::string consoleFontLimitText(int rows, int columns) {
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, \x94
    // would swallow the c.
    return "Mit ihrer Schrift zeigt die Konsole h\x94"
           "chstens " +
           sizeText(rows, columns) + "; eine kleinere Schrift (Eigenschaften des Fensters) hilft.";
}

std::string fontStillTooSmallText(int rows, int columns) {
    return "Auch mit dem 8x8-Zeichensatz zeigt die Konsole nur " + sizeText(rows, columns) + ".";
}

// Error 0 adds no bracket, so the sentence then ends straight after "lesen".
std::string fontSizeUnreadText(int error) {
    return "Mit dem 8x8-Zeichensatz lie\xE1 sich die Gr\x94\xE1"
           "e der Konsole nicht lesen" +
           (error != 0 ? withError("Fehler", error) : std::string()) + ".";
}

std::string fontNotPermittedText() {
    return "Den 8x8-Zeichensatz f\x81r mehr Zeilen darf nur laden, wem die Konsole geh\x94rt (keine Berechtigung).";
}

std::string fontNotSavedText(int error) {
    return "Der Zeichensatz der Konsole lie\xE1 sich nicht sichern" + withError("Fehler", error) +
           "; ohne Sicherung wird der 8x8-Zeichensatz nicht geladen.";
}

std::string fontDriverCannotText() {
    return "Der Treiber der Konsole kann den 8x8-Zeichensatz f\x81r mehr Zeilen nicht laden.";
}

std::string fontNotLoadedText(int error) {
    return "Der 8x8-Zeichensatz f\x81r mehr Zeilen lie\xE1 sich nicht laden" + withError("Fehler", error) + ".";
}

// The view refers to a string literal, so it stays valid after the call and needs no allocation.
std::string_view terminalNotRestoredLine() {
    return "Die Einstellungen des Terminals konnten nicht wiederhergestellt werden; \"stty sane\" stellt sie "
           "zur\x81"
           "ck.\n";
}

}  // namespace prismola
