/*
 * Assembles the closing texts of a run: errorText supplies the message and fixed table records go
 * around it. Those pieces are dereferenced unchecked, so their records must stay in the table.
 */
#include "support/errors/error_report.hpp"

#include "support/errors/message_table.hpp"

namespace prismola {
namespace {

constexpr ErrorNumber inPiece = 0x8008;
constexpr ErrorNumber modulePiece = 0x800B;
constexpr ErrorNumber addressPiece = 0x800C;
constexpr ErrorNumber runTimeFaultPiece = 0x9AFF;

void appendHex4(std::string& out, std::uint16_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(v >> shift) & 0xF];
}

}  // namespace

std::string errorReport(ErrorNumber number, CodeLocation location) {
    std::string report = "\r\n";
    report += errorText(number);
    // Number 61 at 0:0x1F takes every piece: "Diskette/Festplatte voll in Modul PRISMOLA an
    // Adresse 0000:001F".
    if (number < 0x9800) {
        // The module has no line-number table, so no "Zeile " piece is written.
        if (number < 0x9400) report += *lookupMessage(inPiece);
        report += *lookupMessage(modulePiece);
        report += moduleName;
        report += *lookupMessage(addressPiece);
        appendHex4(report, location.segment);
        report += ':';
        appendHex4(report, location.offset);
    }
    report += "\r\n";
    return report;
}

std::string systemFaultReport(int n) {
    std::string report(*lookupMessage(runTimeFaultPiece));
    // n = 3 finds 0x9A03, the "R6003" record, which brings its own closing CR LF.
    report += errorText(static_cast<ErrorNumber>(0x9A00 + n));
    return report;
}

}  // namespace prismola
