/*
 * Checks how the program's arguments become an optional answer (exit status, text for standard
 * output, text for standard error) and how that answer is then written. The tests pass argument
 * lists straight to answerCommandLine, so no process is started; an empty optional means that the
 * program itself should run. The last test hands such answers to giveAnswer with fake OS services
 * that record both streams and can fail a write.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/version.hpp"
#include "fake_os_services.hpp"

namespace prismola {
namespace {

std::optional<CommandLineAnswer> answer(std::vector<std::string_view> arguments) {
    return answerCommandLine(arguments);
}

TEST(CommandLine, NoArgumentsRunTheProgram) { EXPECT_FALSE(answer({}).has_value()); }

TEST(CommandLine, TheTwoOptionsAnswerOnStandardOutput) {
    // The table below holds only a view of this text, so the string must have a name and outlive
    // the loop.
    const std::string version = std::string("prismola ") + programVersion + "\n";
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view firstLine;
    };
    // With both options given, the first one decides.
    for (const auto& [arguments, firstLine] : std::vector<Case>{
             {{"--help"}, "Usage: prismola\n"},
             {{"--version"}, version},
             {{"--help", "--version"}, "Usage: prismola\n"},
             {{"--version", "--help"}, version},
         }) {
        const auto got = answer(arguments);
        // Ends the test here on an empty optional, before the lines below dereference it.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->status, 0);
        // substr stops at the end of a shorter output, so a truncated answer shows up as a
        // mismatch.
        EXPECT_EQ(got->standardOutput.substr(0, firstLine.size()), firstLine) << arguments.front();
        EXPECT_EQ(got->standardError, "");
    }
}

// The Windows program reads neither TERM nor COLORTERM and has no signals
// and no man page; its help says so by leaving them out.
TEST(CommandLine, HelpNamesWhatAUserNeeds) {
    const std::string help = answer({"--help"})->standardOutput;
#if defined(_WIN32)
    const std::vector<std::string_view> named{"--version", "no others", "NO87", "130", "129", "255", "README.txt"};
    const std::vector<std::string_view> absent{"TERM", "SIGHUP", "SIGTERM", "man prismola"};
#else
    // The three blanks before SIGHUP belong to the searched text: realigning that row of the help
    // breaks the match.
    const std::vector<std::string_view> named{
        "--version", "no others",   "NO87", "TERM", "COLORTERM", "130", "129, 143   SIGHUP or SIGTERM",
        "255",       "man prismola"};
    const std::vector<std::string_view> absent{"README.txt"};
#endif
    for (const std::string_view part : named) EXPECT_NE(help.find(part), std::string::npos) << part;
    for (const std::string_view part : absent) EXPECT_EQ(help.find(part), std::string::npos) << part;
}

// Every other argument is refused in one line on standard error, the first
// unknown one named, with no byte in it that a terminal would act on.
TEST(CommandLine, OtherArgumentsAreRefused) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string_view shown;
    };
    // Options match whole and in exact case, and an unknown argument wins even behind a valid one:
    // --help -x is refused for -x. An empty argument is refused too, unlike no argument. Escaping
    // goes byte by byte, so the two bytes C3 A4 come out as \xC3\xA4.
    for (const auto& [arguments, shown] : std::vector<Case>{
             {{"-x"}, "-x"},
             {{"14"}, "14"},
             {{"-h"}, "-h"},
             {{"--HELP"}, "--HELP"},
             {{"--help="}, "--help="},
             {{"--"}, "--"},
             {{""}, ""},
             {{"--help", "-x"}, "-x"},
             {{"a", "b"}, "a"},
             {{"\x1b[?1049h"}, "\\x1B[?1049h"},
             {{"tab\there\x7f"}, "tab\\x09here\\x7F"},
             {{"\xc3\xa4"}, "\\xC3\\xA4"},
         }) {
        const auto got = answer(arguments);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->status, 2);
        EXPECT_EQ(got->standardOutput, "");
        EXPECT_EQ(got->standardError, "prismola: unknown option '" + std::string(shown) + "'; try 'prismola --help'\n");
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatus1) {
    testing::FakeOsServices os;
    EXPECT_EQ(giveAnswer(os, *answer({"--version"})), 0);
    EXPECT_EQ(os.output, answer({"--version"})->standardOutput);

    testing::FakeOsServices full;
    // Not even the first byte is accepted, so the status 0 of the help answer gives way to 1.
    full.outputLimit = 0;
    full.writeErrorBeyondLimit = 28;  // ENOSPC
    EXPECT_EQ(giveAnswer(full, *answer({"--help"})), 1);

    testing::FakeOsServices refused;
    // A refusal that could be written keeps its own status, 2.
    EXPECT_EQ(giveAnswer(refused, *answer({"-x"})), 2);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errorOutput, "prismola: unknown option '-x'; try 'prismola --help'\n");
}

}  // namespace
}  // namespace prismola
