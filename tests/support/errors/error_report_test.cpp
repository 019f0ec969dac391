// The message table in its stored form, and the report of every class of
// error, byte for byte.
#include <gtest/gtest.h>

#include "support/errors/error_report.hpp"
#include "support/errors/message_table.hpp"

namespace prismola {
namespace {

using namespace std::string_literals;

TEST(MessageTable, StoredForm) {
    const std::string_view bytes = messageTableBytes();
    EXPECT_TRUE(bytes.starts_with("<<FMSG>>"));
    EXPECT_TRUE(bytes.ends_with("\xFF\xFF"));
    // The first record: 0x1002 little-endian, its text, a NUL.
    EXPECT_EQ(bytes.substr(8, 15), "\x02\x10Syntaxfehler\0"s);
    // Walked as a reader of the stored form would: 74 records, the last 0x9AFF.
    std::size_t at = 8, records = 0;
    unsigned number = 0, last = 0;
    while ((number = static_cast<unsigned>(static_cast<std::uint8_t>(bytes[at]) |
                                           static_cast<std::uint8_t>(bytes[at + 1]) << 8)) != 0xFFFF) {
        at = bytes.find('\0', at + 2) + 1;
        last = number;
        ++records;
    }
    EXPECT_EQ(records, 74u);
    EXPECT_EQ(last, 0x9AFFu);
    EXPECT_EQ(at + 2, bytes.size());
}

TEST(MessageTable, Lookup) {
    EXPECT_EQ(lookupMessage(0x1006),
              "\x9A"
              "berlauf");
    EXPECT_EQ(lookupMessage(0x8007),
              "Beliebige Taste zum Fortsetzen dr\x81"
              "cken");
    EXPECT_EQ(lookupMessage(0x9A02), "R6002\r\n- Gleitkomma nicht geladen\r\n");
    EXPECT_EQ(lookupMessage(0x8001), "Bytes frei\r");
    EXPECT_EQ(lookupMessage(0x1001), std::nullopt);
    EXPECT_EQ(lookupMessage(0xFFFF), std::nullopt);  // the end mark has no text
    // Numbers without a text of their own are reported with a fixed one.
    for (const ErrorNumber n : {ErrorNumber{1}, ErrorNumber{8}, ErrorNumber{0x9999}}) {
        EXPECT_EQ(errorText(n), "Fehler kann nicht ausgegeben werden") << n;
    }
    EXPECT_EQ(errorText(62), "Eingabe nach Dateiende");
}

TEST(ErrorReport, EveryClass) {
    const CodeLocation at{0x0E4B, 0x00A7};
    const struct {
        ErrorNumber number;
        std::string report;
    } cases[] = {
        {5, "\r\nUnzul\x84ssiger Funktionsaufruf in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {6,
         "\r\n\x9A"
         "berlauf in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {11, "\r\nDivision durch Null in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {62, "\r\nEingabe nach Dateiende in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {1, "\r\nFehler kann nicht ausgegeben werden in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {0x8000, "\r\nKorrigieren Sie die Eingabe in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {0x9007,
         "\r\nAu\xE1"
         "erhalb des Stapelbereichs in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {0x9400, "\r\nKeine Zeilennummer in Modul PRISMOLA an Adresse 0E4B:00A7\r\n"},
        {0x9802, "\r\nSpeicherkapazit\x84t reicht nicht aus\r\n"},
        {0x9800, "\r\nDOS 2.10 oder h\x94here Version erforderlich\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorReport(c.number, at), c.report) << c.number;
    EXPECT_TRUE(errorReport(6, {0xABCD, 0x0F00}).ends_with(" an Adresse ABCD:0F00\r\n"));
}

TEST(ErrorReport, SystemFault) {
    EXPECT_EQ(systemFaultReport(2), "\r\nLaufzeitfehler R6002\r\n- Gleitkomma nicht geladen\r\n");
    EXPECT_EQ(systemFaultReport(0),
              "\r\nLaufzeitfehler R6000\r\n- Stapel\x81"
              "berlauf\r\n");
}

}  // namespace
}  // namespace prismola
