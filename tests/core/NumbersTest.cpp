/*
 * Checks parseInt, which accepts only a whole signed decimal text that fits in 32 bits, and the
 * fallback of parseIntOr. It also checks toHex, which writes upper-case hex padded to at least the
 * asked width and never cut shorter.
 */
#include "core/Numbers.h"

#include <gtest/gtest.h>

namespace vx::numbers {
namespace {

TEST(Numbers, ParseIntAcceptsOnlyWholeDecimalNumbersThatFit) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},          {"-1", -1},        {"+7", 7},        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},           {"2147483648", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"12a", std::nullopt}, {" 1", std::nullopt},
        {"1.5", std::nullopt}, {"x", std::nullopt},
    };
    // A leading space, a fraction, a lone sign and INT32_MAX plus one all give nullopt.
    for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << c.text;
    EXPECT_EQ(parseIntOr("junk", -1), -1);
}

TEST(Numbers, HexHasAtLeastTheAskedDigits) {
    EXPECT_EQ(toHex(10, 2), "0A");
    EXPECT_EQ(toHex(0x1AB, 2), "1AB");
    EXPECT_EQ(toHex(0xFFFFFFFF, 2), "FFFFFFFF");
}

}  // namespace
}  // namespace vx::numbers
