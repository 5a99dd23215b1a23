/*
 * Checks how numbers are read from free text. The leading numeric part counts, and text without
 * one, or with a value that is not finite, gives 0 instead of an error. The integer forms drop the
 * fraction.
 */
#include "core/settings/ValueText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ValTest, ReadsTheLeadingNumberLeniently)
{
    // Reading stops where the number does: 1e has no exponent digits and stays 1, and 1.2.3 ends
    // at its second point.
    const std::pair<const char*, double> cases[] = {
        {"12", 12},         {"12000.9", 12000.9}, {"  42abc", 42},    {"-3.5", -3.5},
        {"+7", 7},          {".5", 0.5},          {"1e3", 1000},      {"1e", 1},
        {"abc", 0},         {"", 0},              {"-", 0},           {"1.2.3", 1.2},
        {"1e999", 0},       {"nan", 0},           {"inf", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(core::settings::Val(QString::fromLatin1(text)), expected) << '"' << text << '"';
}

TEST(ValTest, IntegersTruncateTowardZero)
{
    EXPECT_EQ(core::settings::ValInteger("12000.9"), 12000);
    EXPECT_EQ(core::settings::ValInteger("-2.7"), -2);
    EXPECT_EQ(core::settings::ValInteger("9223372036854775807"), std::numeric_limits<qint64>::max());
    // Above 2^53 a double cannot hold each integer; by way of one this would end in 680 instead of
    // 678.
    EXPECT_EQ(core::settings::ValInteger("123456789012345678"), 123456789012345678LL);
    EXPECT_EQ(core::settings::TruncateToInteger(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(core::settings::TruncateToInteger(std::numeric_limits<double>::infinity()), 0);
}

} // namespace
