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

// A saved size is held to the least size and to the span of the screens' available areas
// (one screen of 1920 by 1040 above a task bar, two side by side, none reported).
TEST(CorrectSizeTest, HoldsASavedSizeToWhatTheScreensShow)
{
    const QSize least(210, 175);
    const QSize most(32000, 32000);
    const std::vector<ScreenArea> aboveTaskBar{{0, 0, 1920, 1040}};
    const std::vector<ScreenArea> twoAvailable{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    const struct {
        const char* what;
        QSize saved;
        std::vector<ScreenArea> available;
        QSize corrected;
    } cases[] = {
        {"a size that fits", {600, 400}, aboveTaskBar, {600, 400}},
        {"the whole available area", {1920, 1040}, aboveTaskBar, {1920, 1040}},
        {"the largest stored size", {32767, 32767}, aboveTaskBar, {1920, 1040}},
        {"taller than the area", {800, 1080}, aboveTaskBar, {800, 1040}},
        {"nothing", {0, 0}, aboveTaskBar, least},
        {"under the least size", {100, 400}, aboveTaskBar, {210, 400}},
        {"across two screens", {3000, 1030}, twoAvailable, {3000, 1030}},
        {"past two screens", {5000, 2000}, twoAvailable, {3200, 1040}},
        {"no screen reported", {32767, 50}, {}, {32000, 175}},
        {"an area under the least size", {400, 400}, {{0, 0, 100, 100}}, least},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenBounds::CorrectSize(c.saved, least, most, c.available), c.corrected) << c.what;
}

} // namespace
