/*
 * Packs the message records at compile time into one byte image and answers lookups by walking
 * that image, not the record array. The image is the header, then for each record a 16-bit number,
 * low byte first, its text and a NUL, and last an end marker. storedSize, storedTable and
 * lookupMessage each spell out this layout, so a change to it has to be made in all three.
 * errorText sits on top and replaces an unknown number with a general message.
 */
#include "support/errors/message_table.hpp"

#include <array>

namespace prismola {
namespace {

using namespace std::string_view_literals;

// A text must not contain a NUL: the lookup would end it there and read what follows as the next
// record number.
struct Record {
    ErrorNumber number;
    std::string_view text;
};

// CP437: 0x81 u-umlaut, 0x84 a-umlaut, 0x94 o-umlaut, 0x9A U-umlaut,
// 0xE1 sharp s. A string is split where an escape would run into a letter
// that is a hexadecimal digit.
// clang-format off
constexpr Record records[] = {
    {0x1002, "Syntaxfehler"sv},
    {0x1003, "RETURN ohne GOSUB"sv},
    {0x1004, "Au\xE1" "erhalb von DATA"sv},
    {0x1005, "Unzul\x84ssiger Funktionsaufruf"sv},
    {0x1006, "\x9A" "berlauf"sv},
    {0x1007, "Speicherkapazit\x84t reicht nicht aus"sv},
    {0x1009, "Index au\xE1" "erhalb des Bereichs"sv},
    {0x100A, "Doppelte Definition"sv},
    {0x100B, "Division durch Null"sv},
    {0x100D, "Unvertr\x84gliche Datentypen"sv},
    {0x100E, "Platz f\x81r Zeichenkette nicht ausreichend"sv},
    {0x1010, "Zeichenkettenformel zu umfangreich"sv},
    {0x1013, "RESUME fehlt"sv},
    {0x1014, "RESUME ohne Fehler"sv},
    {0x1018, "Laufzeitfehler am Ger\x84t"sv},
    {0x1019, "Ger\x84tefehler"sv},
    {0x101B, "Papier zu Ende"sv},
    {0x1027, "CASE ELSE erwartet"sv},
    {0x1028, "Variable erforderlich"sv},
    {0x1032, "FIELD \x9A" "berlauf"sv},
    {0x1033, "Interner Fehler"sv},
    {0x1034, "Falscher Dateiname oder Dateinummer"sv},
    {0x1035, "Datei nicht gefunden"sv},
    {0x1036, "Falscher Dateimodus"sv},
    {0x1037, "Datei bereits ge\x94" "ffnet"sv},
    {0x1038, "FIELD-Anweisung aktiv"sv},
    {0x1039, "Ger\x84te-E/A-Fehler"sv},
    {0x103A, "Datei existiert bereits"sv},
    {0x103B, "Falsche Satzl\x84nge"sv},
    {0x103D, "Diskette/Festplatte voll"sv},
    {0x103E, "Eingabe nach Dateiende"sv},
    {0x103F, "Falsche Datensatznummer"sv},
    {0x1040, "Unzul\x84ssiger Dateiname"sv},
    {0x1043, "Zu viele Dateien"sv},
    {0x1044, "Ger\x84t nicht verf\x81gbar"sv},
    {0x1045, "\x9A" "berlauf des Kommunikationspuffers"sv},
    {0x1046, "Zugriff nicht gestattet"sv},
    {0x1047, "Diskette nicht bereit"sv},
    {0x1048, "Datentr\x84gerfehler"sv},
    {0x1049, "Erweiterte Eigenschaft nicht verf\x81gbar"sv},
    {0x104A, "Umbenennen zwischen Disketten/Festplatte"sv},
    {0x104B, "Pfad-/Datei-Zugriffsfehler"sv},
    {0x104C, "Pfad nicht gefunden"sv},
    {0x10FF, "Fehler kann nicht ausgegeben werden"sv},
    {0x8000, "Korrigieren Sie die Eingabe"sv},
    {0x8001, "Bytes frei\r"sv},
    {0x8006, "Zufallszahl setzen (-32768 to 32767)"sv},
    {0x8007, "Beliebige Taste zum Fortsetzen dr\x81" "cken"sv},
    {0x8008, " in "sv},
    {0x8009, " von "sv},
    {0x800A, "Zeile "sv},
    {0x800B, "Modul "sv},
    {0x800C, " an Adresse "sv},
    {0x800D, "*Unterbrochen*"sv},
    {0x9000, "Zeichenkettenbereich besch\x84" "digt"sv},
    {0x9005, "Fehler in EXE-Datei"sv},
    {0x9006, "STOP"sv},
    {0x9007, "Au\xE1" "erhalb des Stapelbereichs"sv},
    {0x9400, "Keine Zeilennummer in "sv},
    {0x9800, "DOS 2.10 oder h\x94here Version erforderlich"sv},
    {0x9801, "Fehler w\x84hrend der Laufzeitinitialisierung"sv},
    {0x9802, "Speicherkapazit\x84t reicht nicht aus"sv},
    {0x9803, "DOS-Speicherbereich Fehler"sv},
    {0x9804, "Far Heap besch\x84" "digt"sv},
    {0x9A00, "R6000\r\n- Stapel\x81" "berlauf\r\n"sv},
    {0x9A02, "R6002\r\n- Gleitkomma nicht geladen\r\n"sv},
    {0x9A03, "R6003\r\n- Ganzzahl dividiert durch 0\r\n"sv},
    {0x9A08, "R6008\r\n- Nicht gen\x81gend Speicher f\x81r Argumente\r\n"sv},
    {0x9A09, "R6009\r\n- Nicht gen\x81gend Speicher f\x81r Umgebung\r\n"sv},
    {0x9A0C, "R6012\r\n- Unzul\x84ssige Verwendung des Near Pointers\r\n"sv},
    {0x9A0D, "R6013\r\n- Unzul\x84ssige Verwendung des Far Pointers\r\n"sv},
    {0x9A0E, "R6014\r\n- STRG-UNTBR eingetreten\r\n"sv},
    {0x9A0F, "R6015\r\n- Unerwarteter Interrupt\r\n"sv},
    {0x9AFF, "\r\nLaufzeitfehler "sv},
};
// clang-format on

constexpr std::string_view header = "<<FMSG>>"sv;
// Stands where a record number would, so no record may use it: the walk would stop there and miss
// everything after it.
constexpr ErrorNumber endOfTable = 0xFFFF;

// Header and end marker, then 3 bytes beyond the text for each record: "Syntaxfehler" takes 2 + 12
// + 1 = 15. Too small a size would fail to compile, since storedTable would write past its array
// during constant evaluation.
constexpr std::size_t storedSize() {
    std::size_t size = header.size() + 2;
    for (const Record& r : records) size += 2 + r.text.size() + 1;
    return size;
}

constexpr std::array<char, storedSize()> storedTable() {
    std::array<char, storedSize()> bytes{};
    std::size_t at = 0;
    // Splits the number by hand, so the byte order does not depend on the machine: 0x1002 is
    // stored as 02 10.
    const auto put16 = [&](ErrorNumber n) {
        bytes[at++] = static_cast<char>(n & 0xFF);
        bytes[at++] = static_cast<char>(n >> 8);
    };
    for (const char c : header) bytes[at++] = c;
    for (const Record& r : records) {
        put16(r.number);
        for (const char c : r.text) bytes[at++] = c;
        bytes[at++] = '\0';
    }
    // Without this marker the walk in lookupMessage would run past the end for a number that is
    // not in the table.
    put16(endOfTable);
    return bytes;
}

constexpr auto stored = storedTable();

}  // namespace

// The length is given explicitly because the image is full of NULs. The views point into static
// storage and stay valid for the whole run.
std::string_view messageTableBytes() { return {stored.data(), stored.size()}; }

// A linear walk, so records may stand in any order, and the first of two with the same number
// wins. The first number is at offset 8, its text at 10 to 21, its NUL at 22 and the next record
// at 23.
std::optional<std::string_view> lookupMessage(ErrorNumber number) {
    const std::string_view table = messageTableBytes();
    std::size_t at = header.size();
    for (;;) {
        // Through uint8_t because plain char may be signed: the high byte of 0x9A00 would
        // otherwise extend its sign and spoil the number.
        const auto record = static_cast<ErrorNumber>(static_cast<std::uint8_t>(table[at]) |
                                                     static_cast<std::uint8_t>(table[at + 1]) << 8);
        // Tested before the text is sought, as no text or NUL follows the marker.
        if (record == endOfTable) return std::nullopt;
        const std::size_t start = at + 2;
        const std::size_t end = table.find('\0', start);
        if (record == number) return table.substr(start, end - start);
        at = end + 1;
    }
}

// Numbers 1 to 255 are moved up to the records at 0x1000, so 61 finds 0x103D; others, 0 included,
// are looked up as they are.
std::string_view errorText(ErrorNumber number) {
    const ErrorNumber entry = number >= 1 && number <= 255 ? static_cast<ErrorNumber>(0x1000 + number) : number;
    // The fallback is looked up and dereferenced on every call, even when the entry is found, so
    // record 0x10FF must exist.
    return lookupMessage(entry).value_or(*lookupMessage(0x10FF));
}

}  // namespace prismola
