// The key wait after the table and the short strings the dialogue compares.
#include <gtest/gtest.h>

#include "app/program_io.hpp"
#include "console/input/key_poll.hpp"
#include "error_capture.hpp"
#include "fake_os_services.hpp"
#include "scripted_device.hpp"
#include "program_run.hpp"
#include "support/run/end_of_run.hpp"

namespace prismola {
namespace {

using namespace std::string_literals;
using testing::ProgramRun;

struct Poll : ProgramRun {
    using ProgramRun::ProgramRun;
    std::string poll() { return pollKey(io()); }
};

TEST(KeyPoll, KeysFromTheKeyboard) {
    const struct {
        PcKey key;
        std::string polled;
    } cases[] = {
        // clang-format off
        {characterKey(27), "\x1B"},        {characterKey('x'), "x"},     {characterKey(13), "\r"},
        {characterKey(3), "\x03"},         {extendedKey(0x4B), "\0\x4B"s}, {extendedKey(0x3B), "\0\x3B"s},
        {extendedKey(0x86), "\0\x86"s},    {extendedKey(0x2D), "\0\x2D"s}, {extendedKey(0x54), "\0\x54"s},
        {extendedKey(0x8D), ""},           {characterKey(253), ""},      {ctrlBreakKey, ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        Poll p;
        p.device->keyboardEnds = false;
        p.device->keys = {c.key};
        EXPECT_EQ(p.poll(), c.polled) << int(c.key.character) << "/" << int(c.key.scan);
    }
    Poll breakThenKey;
    breakThenKey.device->keys = {ctrlBreakKey, characterKey('a')};
    EXPECT_EQ(breakThenKey.poll(), "a");
}

TEST(KeyPoll, RedirectedInputGivesEveryByte) {
    Poll p("\0\xFD\xFE"s, true);
    EXPECT_EQ(p.poll(), "\0"s);
    EXPECT_EQ(p.poll(), "\xFD");
    EXPECT_EQ(p.poll(), "\xFE");
    EXPECT_THROW(p.poll(), RunEnded);  // the end of the input is the normal end
}

TEST(KeyPoll, Strings) {
    EXPECT_EQ(charString(0), "\0"s);
    EXPECT_EQ(charString(27), "\x1B");
    EXPECT_EQ(testing::raisedError([] { charString(256); }), 5);
    EXPECT_EQ(testing::raisedError([] { charString(-1); }), 5);
    EXPECT_FALSE(stringsEqual("\0\x1B"s, charString(27)));
    std::string key = "old";
    assignString(key, charString(65));
    EXPECT_EQ(key, "A");
}

TEST(KeyPoll, TheDialogueOnRedirectedInput) {
    // 5, Enter: the n = 5 table; Esc at the poll ends the run.
    ProgramRun esc("5\r\x1B", true);
    EXPECT_EQ(esc.start(), 0);
    EXPECT_EQ(esc.row(48), " Weiter mit beliebiger Taste, Abbruch mit Esc");
    // A line feed at the poll starts a new pass, whose line meets the end.
    ProgramRun lf("5\r\n", true);
    EXPECT_EQ(lf.start(), 62);
    EXPECT_EQ(lf.row(3), " Gib die Winkelaufl\x94sung n ein?");
}

}  // namespace
}  // namespace prismola
