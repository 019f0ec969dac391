#include "console/output/redirected_output.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "console/output/print_item.hpp"
#include "fake_os_services.hpp"

namespace prismola {
namespace {

using enum Separator;

struct Printed {
    testing::FakeOsServices os;
    RedirectedOutput out{os};
};

TEST(RedirectedOutput, LineEndsBecomeCrLfAndColumnsFollowTheBytes) {
    Printed p;
    p.out.putText("ab\ncd\re");
    EXPECT_EQ(p.os.output, "ab\r\ncd\r\ne");
    EXPECT_EQ(p.out.outputColumn(), 2);
    p.out.putText("\t");
    EXPECT_EQ(p.out.outputColumn(), 9);
    p.out.putText("x\t");
    EXPECT_EQ(p.out.outputColumn(), 17);
    p.out.putText("\f");
    EXPECT_EQ(p.out.outputColumn(), 1);
    EXPECT_EQ(p.os.output, "ab\r\ncd\r\ne\tx\t\f");  // other control bytes go out unchanged

    // Control bytes anywhere in longer text, and bytes above 127 beside them.
    Printed q;
    q.out.putText(
        "12345678\x80\x9A\xF8"
        "abcdefgh\n");
    EXPECT_EQ(q.os.output,
              "12345678\x80\x9A\xF8"
              "abcdefgh\r\n");
    q.out.putText(
        "0123456789abcdef\x0B"
        "xy");
    EXPECT_EQ(q.out.outputColumn(), 3);
    q.out.putText(std::string(300, '\xDB'));
    EXPECT_EQ(q.out.outputColumn(), static_cast<std::uint8_t>(3 + 300));  // the column counts in 8 bits
}

// A comma moves to the next zone of 14 columns while a whole zone still
// fits after it; otherwise it starts a new line.
TEST(RedirectedOutput, CommaZones) {
    const struct {
        int column;  // 1-based column before the comma
        int after;   // column after it; 1 means a new line was started
        bool newLine;
    } cases[] = {
        // clang-format off
        {1, 15, false}, {8, 15, false}, {14, 15, false}, {15, 29, false}, {28, 29, false},
        {43, 57, false}, {56, 57, false}, {57, 1, true}, {80, 1, true},
        // clang-format on
    };
    for (const auto& c : cases) {
        Printed p;
        printItem(p.out, std::string(static_cast<std::size_t>(c.column - 1), 'x'), Comma);
        EXPECT_EQ(p.out.outputColumn(), c.after) << "from column " << c.column;
        EXPECT_EQ(p.os.output.ends_with("\r\n"), c.newLine) << "from column " << c.column;
    }
}

TEST(RedirectedOutput, FitRuleStartsANewLineOnlyAfterText) {
    Printed p;
    printItem(p.out, std::string(70, 'a'), Semicolon);
    printItem(p.out, std::string(10, 'b'), Semicolon);  // ends exactly in column 80
    EXPECT_EQ(p.os.output, std::string(70, 'a') + std::string(10, 'b'));
    printItem(p.out, "c", Semicolon);  // nothing is left of the line
    EXPECT_EQ(p.os.output.substr(80), "\r\nc");

    Printed q;
    printItem(q.out, std::string(100, 'z'), EndOfLine);  // too long, but at column 1
    EXPECT_EQ(q.os.output, std::string(100, 'z') + "\r\n");
    printItem(q.out, std::string(300, 'y'), Semicolon);
    EXPECT_EQ(q.os.output.size(), 102u + 300u);
}

TEST(RedirectedOutput, NumbersAreFollowedByABlankAndObeyTheFitRule) {
    Printed p;
    printItem(p.out, std::string(60, ' '), Semicolon);
    printItem(p.out, std::bit_cast<double>(0x3FB0BE426D1977EAULL), Semicolon);  // 23 columns with its blank
    EXPECT_EQ(p.os.output, std::string(60, ' ') + "\r\n 6.540312923013372D-02 ");
    printItem(p.out, "", EndOfLine);
    EXPECT_EQ(p.out.outputColumn(), 1);
}

// Texts of every length up to beyond a short print item with one byte of
// each kind at each place, through the output buffer (which then and again
// has too little room) and through writeBytes alone: the bytes and the
// column as the rules give them, byte by byte.
TEST(RedirectedOutput, BufferedAndPlainWritesAgreeWithTheRules) {
    testing::FakeOsServices buffered;
    buffered.bufferOutput(45);
    RedirectedOutput throughRoom(buffered);
    Printed plain;
    std::string expected;
    unsigned column = 1;
    const auto put = [&](const std::string& text) {
        throughRoom.putText(text);
        plain.out.putText(text);
        for (const char ch : text) {
            const auto b = static_cast<std::uint8_t>(ch);
            expected += b == 10 || b == 13 ? std::string("\r\n") : std::string(1, ch);
            column = b == 9 ? ((column - 1) / 8 + 1) * 8 + 1 : b >= 10 && b <= 13 ? 1 : column + 1;
            column &= 0xFF;
        }
        ASSERT_EQ(throughRoom.outputColumn(), column) << "after " << ::testing::PrintToString(text);
        ASSERT_EQ(plain.out.outputColumn(), column) << "after " << ::testing::PrintToString(text);
    };
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string text(size, 'a');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + (size + i) % 26);
        put(text);
        for (std::size_t at = 0; at < size; ++at) {
            for (const int b : {0, 8, 9, 10, 11, 12, 13, 14, 31, 0x7F, 0x80, 0x8D, 0xF8, 0xFF}) {
                std::string marked = text;
                marked[at] = static_cast<char>(b);
                put(marked);
            }
        }
    }
    ASSERT_EQ(buffered.flushOutput(), 0);
    EXPECT_EQ(buffered.output, expected);
    EXPECT_EQ(plain.os.output, expected);
}

}  // namespace
}  // namespace prismola
