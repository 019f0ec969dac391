/*
 * Finds message texts by number in a small constant array and maps error numbers onto its keys.
 * The returned views point at string literals, so they stay valid for the whole run.
 */
#include "support/message_table.hpp"

#include <array>
#include <utility>

namespace prismola {
namespace {

using namespace std::string_view_literals;

// CP437: 0x84 a-umlaut, 0x94 o-umlaut, 0x9A U-umlaut.
constexpr std::array messages{
    std::pair{ErrorNumber{0x1005}, "Unzul\x84ssiger Funktionsaufruf"sv},
    std::pair{ErrorNumber{0x1006}, "\x9A" "berlauf"sv},
    std::pair{ErrorNumber{0x1007}, "Speicherkapazit\x84t reicht nicht aus"sv},
    std::pair{ErrorNumber{0x100B}, "Division durch Null"sv},
    std::pair{ErrorNumber{0x100D}, "Unvertr\x84gliche Datentypen"sv},
    std::pair{ErrorNumber{0x1033}, "Interner Fehler"sv},
    std::pair{ErrorNumber{0x103E}, "Eingabe nach Dateiende"sv},
    std::pair{ErrorNumber{0x10FF}, "Fehler kann nicht ausgegeben werden"sv},
    std::pair{ErrorNumber{0x8000}, "Korrigieren Sie die Eingabe"sv},
    std::pair{ErrorNumber{0x8008}, " in "sv},
    std::pair{ErrorNumber{0x800B}, "Modul "sv},
    std::pair{ErrorNumber{0x800C}, " an Adresse "sv},
    std::pair{ErrorNumber{0x800D}, "*Unterbrochen*"sv},
};

}  // namespace

std::optional<std::string_view> lookupMessage(ErrorNumber number) {
    for (const auto& [key, text] : messages)
        if (key == number) return text;
    return std::nullopt;
}

// The fallback is looked up and dereferenced on every call, even when the entry exists, so the
// 0x10FF record must stay in the table.
std::string_view errorText(ErrorNumber number) {
    // 11 becomes 0x100B, "Division durch Null"; 0 and 0x8000 are looked up unchanged, and 0 then
    // gets the fallback text.
    const ErrorNumber entry = number >= 1 && number <= 255 ? static_cast<ErrorNumber>(0x1000 + number) : number;
    return lookupMessage(entry).value_or(*lookupMessage(0x10FF));
}

}  // namespace prismola
