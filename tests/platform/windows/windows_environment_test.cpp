// The environment a Windows process is given must be read with each name
// upper-cased, as Windows matches names regardless of case, and each string
// as the PC's text.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/windows/windows_environment.hpp"

namespace prismola {
namespace {

using namespace std::string_view_literals;

TEST(WindowsEnvironment, NamesInAnyCaseAreFound) {
    // As GetEnvironmentStringsW gives it: each string ends in a 0, the last
    // is followed by another. The value keeps its case; the hidden entry of
    // a drive's directory keeps its form, the first '=' part of its name.
    const wchar_t block[] =
        L"=C:=C:\\users\\x\0no87=1\0ColorTerm=truecolor\0WT_Session=ab=Cd\0PATH=C:\\\u00e4\u20ac\0\0";
    const Environment environment = environmentOf(block);
    EXPECT_EQ(environment.value("NO87"), "1"sv);
    EXPECT_EQ(environment.value("COLORTERM"), "truecolor"sv);
    EXPECT_EQ(environment.value("WT_SESSION"), "ab=Cd"sv);
    EXPECT_EQ(environment.value("=C:"), "C:\\users\\x"sv);
    // CP437's byte for an umlaut, ? for a character CP437 has no glyph for.
    EXPECT_EQ(environment.value("PATH"), "C:\\\x84?"sv);
    EXPECT_EQ(environment.value("no87"), std::nullopt);
}

TEST(WindowsEnvironment, AnEmptyBlockHasNoEntries) {
    const wchar_t block[] = L"\0";
    EXPECT_EQ(environmentOf(block).value("NO87"), std::nullopt);
}

}  // namespace
}  // namespace prismola
