/*
 * Builds the report of a raised error from fixed pieces of the message table, looked up by number
 * and dereferenced unchecked, so those records must exist.
 */
#include "support/error_report.hpp"

#include "support/message_table.hpp"

namespace prismola {
namespace {

// Writes four digits, highest first and leading zeros kept: 0x01AF gives "01AF".
void appendHex4(std::string& out, std::uint16_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(v >> shift) & 0xF];
}

}  // namespace

std::string errorReport(const RunTimeError& error) {
    std::string report = "\r\n";
    report += errorText(error.number);
    if (error.number < 0x9800) {
        if (error.number < 0x9400) report += *lookupMessage(0x8008);
        report += *lookupMessage(0x800B);
        report += moduleName;
        report += *lookupMessage(0x800C);
        appendHex4(report, error.location.segment);
        report += ':';
        appendHex4(report, error.location.offset);
    }
    report += "\r\n";
    return report;
}

}  // namespace prismola
