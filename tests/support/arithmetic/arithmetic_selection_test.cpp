// startArithmetic: which environment entries select our own arithmetic and
// what the NO87 text writes.
#include <gtest/gtest.h>

#include "fake_os_services.hpp"
#include "support/arithmetic/arithmetic.hpp"

namespace prismola {
namespace {

TEST(ArithmeticSelection, No87SelectsTheSoftwareArithmeticAndWritesItsText) {
    const bool noProcessor = processorArithmetic() == nullptr;
    struct Case {
        std::vector<std::string> environment;
        bool software;
        std::string written;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"NO87="}, true, ""},
        {{"NO87=   "}, true, ""},
        {{"NO87=  some text "}, true, "some text \r\n"},
        {{"PATH=/bin", "NO87=first", "NO87=second"}, true, "first\r\n"},
        {{"NO87X=text"}, false, ""},
        {{"no87=text"}, false, ""},
        {{"XNO87=text"}, false, ""},
    };
    for (const Case& c : cases) {
        testing::FakeOsServices os({}, c.environment);
        startArithmetic(os);
        const std::string context = c.environment.empty() ? "(none)" : c.environment.back();
        EXPECT_EQ(softwareArithmetic(), c.software || noProcessor) << context;
        EXPECT_STREQ(arithmeticUnit().name, softwareArithmetic() ? "software" : "processor") << context;
        EXPECT_EQ(os.output, c.written) << context;
    }
    testing::FakeOsServices os;
    startArithmetic(os);
}

}  // namespace
}  // namespace prismola
