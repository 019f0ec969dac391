// The extended keys the program knows, taken from the PC's key table, are
// exactly the scan codes 03, 0F-19, 1E-26, 2C-32, 3B-44, 47-49, 4B, 4D and
// 4F-8C; every other one is read and dropped.
#include "console/input/keyboard_source.hpp"

#include <gtest/gtest.h>

namespace prismola {
namespace {

TEST(KeyboardSource, TheKnownExtendedKeys) {
    const auto listed = [](int s) {
        return s == 0x03 || (s >= 0x0F && s <= 0x19) || (s >= 0x1E && s <= 0x26) || (s >= 0x2C && s <= 0x32) ||
               (s >= 0x3B && s <= 0x44) || (s >= 0x47 && s <= 0x49) || s == 0x4B || s == 0x4D ||
               (s >= 0x4F && s <= 0x8C);
    };
    for (int scan = 0; scan < 256; ++scan)
        EXPECT_EQ(isKnownExtendedKey(static_cast<std::uint8_t>(scan)), listed(scan)) << std::hex << scan;
}

}  // namespace
}  // namespace prismola
