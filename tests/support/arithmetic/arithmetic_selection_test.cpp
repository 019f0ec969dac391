// startArithmetic: which environment entries select our own arithmetic and
// which NO87 text it hands back for the start-up to write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/arithmetic/arithmetic.hpp"

namespace prismola {
namespace {

TEST(ArithmeticSelection, No87SelectsTheSoftwareArithmeticAndGivesItsText) {
    // With no processor unit in the build, the software arithmetic runs even without NO87, so the
    // choice expected below also depends on this.
    const bool noProcessor = processorArithmetic() == nullptr;
    struct Case {
        std::vector<std::string> environment;
        bool software;
        std::string text;
    };
    // Blanks after the equals sign are dropped and trailing ones kept, so "  some text " comes
    // back as "some text ". The name must match whole and in capitals, and of two NO87 entries the
    // first counts.
    const Case cases[] = {
        {{}, false, ""},
        {{"NO87="}, true, ""},
        {{"NO87=   "}, true, ""},
        {{"NO87=  some text "}, true, "some text "},
        {{"HOME=/root", "NO87=  Kein Koprozessor"}, true, "Kein Koprozessor"},
        {{"PATH=/bin", "NO87=first", "NO87=second"}, true, "first"},
        {{"NO87X=text"}, false, ""},
        {{"no87=text"}, false, ""},
        {{"XNO87=text"}, false, ""},
        {{"NO87X=text", "no87=text"}, false, ""},
    };
    for (const Case& c : cases) {
        const std::string context = c.environment.empty() ? "(none)" : c.environment.back();
        EXPECT_EQ(startArithmetic(Environment(c.environment)), c.text) << context;
        EXPECT_EQ(softwareArithmetic(), c.software || noProcessor) << context;
        // The unit's own name must agree with the choice reported, so a flag set without changing
        // the unit would show.
        EXPECT_STREQ(arithmeticUnit().name, softwareArithmetic() ? "software" : "processor") << context;
    }
    (void)startArithmetic({});
}

// Where the processor has the x87 (x86-64, and i386 as on the PC), its unit
// is there and runs unless NO87 asks for ours.
TEST(ArithmeticSelection, TheX87RunsWhereThereIsOne) {
#if (defined(__x86_64__) || defined(__i386__)) && !PRISMOLA_FORCE_SOFTWARE_ARITHMETIC
    ASSERT_NE(processorArithmetic(), nullptr);
    (void)startArithmetic({});
    EXPECT_FALSE(softwareArithmetic());
#else
    GTEST_SKIP() << "no x87 on this machine";
#endif
}

}  // namespace
}  // namespace prismola
