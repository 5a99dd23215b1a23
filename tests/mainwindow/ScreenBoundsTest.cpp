#include "mainwindow/ScreenBounds.h"

#include <gtest/gtest.h>

using platform::ScreenArea;

namespace {

struct BoundsCase {
    const char* what;
    std::vector<ScreenArea> screens;
    qint64 saved;
    qint64 corrected;
};

// A saved left edge on one screen of 1920 pixels, side by side screens, a screen left of the
// primary one, and no screen at all. The corner stays at least the margin (100) inside the
// far edge, so some of the window always shows.
class CorrectLeftTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(CorrectLeftTest, KeepsTheLeftEdgeWhereTheWindowCanBeReached)
{
    EXPECT_EQ(ScreenBounds::CorrectLeft(GetParam().saved, GetParam().screens), GetParam().corrected);
}

const std::vector<ScreenArea> one{{0, 0, 1920, 1080}};
const std::vector<ScreenArea> sideBySide{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
const std::vector<ScreenArea> leftOfPrimary{{0, 0, 1920, 1080}, {-1920, 0, 1920, 1080}};
const std::vector<ScreenArea> stacked{{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}};

INSTANTIATE_TEST_SUITE_P(Screens, CorrectLeftTest,
    ::testing::Values(BoundsCase{"far left of one screen", one, -3000, 0},
                      BoundsCase{"far right of one screen", one, 5000, 1820},
                      BoundsCase{"on the right edge", one, 1920, 1820},
                      BoundsCase{"just inside the margin", one, 1820, 1820},
                      BoundsCase{"on the screen", one, 50, 50},
                      BoundsCase{"on the second screen", sideBySide, 3000, 3000},
                      BoundsCase{"past the second screen", sideBySide, 4000, 3740},
                      BoundsCase{"on the left screen", leftOfPrimary, -1000, -1000},
                      BoundsCase{"past the left screen", leftOfPrimary, -2500, -1920},
                      BoundsCase{"no screen", {}, 300, 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(CorrectTopTest, KeepsTheTopEdgeWhereTheWindowCanBeReached)
{
    EXPECT_EQ(ScreenBounds::CorrectTop(1500, stacked), 1500);
    EXPECT_EQ(ScreenBounds::CorrectTop(2500, stacked), 2060);
    EXPECT_EQ(ScreenBounds::CorrectTop(-40, stacked), 0);
    EXPECT_EQ(ScreenBounds::CorrectTop(-40, {{0, -1080, 1920, 1080}, {0, 0, 1920, 1080}}), -40);
    EXPECT_EQ(ScreenBounds::CorrectTop(900, one), 900);
    EXPECT_EQ(ScreenBounds::CorrectTop(1000, one), 980);
}

TEST(CorrectTopTest, AScreenSmallerThanTheMarginKeepsItsOwnEdge)
{
    EXPECT_EQ(ScreenBounds::CorrectLeft(70, {{0, 0, 60, 60}}), 0);
    EXPECT_EQ(ScreenBounds::CorrectTop(-5, {{0, 0, 60, 60}}), 0);
}

} // namespace
