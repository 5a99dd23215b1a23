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

// The whole window, the window manager's frame (4 pixels at the sides and bottom, a title bar
// of 24) included, is held within the screens' available areas: on one screen of 1280 by 900,
// on two side by side (the second 1024 by 768), and on a screen left of the primary one.
TEST(HoldOnScreenTest, TheWholeWindowWithItsFrameLiesWithinTheAvailableAreas)
{
    const QMargins frame(4, 24, 4, 4);
    const QSize least(210, 175);
    const std::vector<ScreenArea> small{{0, 0, 1280, 900}};
    const std::vector<ScreenArea> pair{{0, 0, 1280, 900}, {1280, 0, 1024, 768}};
    const std::vector<ScreenArea> leftOfIt{{0, 0, 1280, 900}, {-1024, 100, 1024, 768}};
    const struct {
        const char* what;
        QRect saved;
        std::vector<ScreenArea> available;
        QRect held;
    } cases[] = {
        {"a window that fits", {50, 50, 600, 400}, small, {50, 50, 600, 400}},
        {"as large as the screen at 50, 50", {50, 50, 1280, 900}, small, {4, 24, 1272, 872}},
        {"largest stored size", {50, 50, 32767, 32767}, small, {4, 24, 1272, 872}},
        {"wider than the screen", {50, 50, 16000, 300}, small, {4, 50, 1272, 300}},
        {"past the bottom right", {1000, 800, 600, 400}, small, {676, 496, 600, 400}},
        {"a negative place", {-300, -200, 600, 400}, small, {4, 24, 600, 400}},
        {"its title bar above the screen", {100, 10, 600, 400}, small, {100, 24, 600, 400}},
        {"off every screen, far right", {9000, 300, 600, 400}, small, {676, 300, 600, 400}},
        {"off every screen, far above", {100, -5000, 600, 400}, small, {100, 24, 600, 400}},
        {"on the second screen", {1400, 100, 600, 400}, pair, {1400, 100, 600, 400}},
        {"spread over both, covered whole", {1000, 100, 600, 400}, pair, {1000, 100, 600, 400}},
        {"mostly on the second, past its bottom", {1200, 500, 600, 400}, pair, {1284, 364, 600, 400}},
        {"too large for the second", {1400, 50, 5000, 5000}, pair, {1284, 24, 1016, 740}},
        {"beyond the second, nearest to it", {3000, 200, 600, 400}, pair, {1700, 200, 600, 400}},
        {"on the screen left of the primary", {-900, 300, 600, 400}, leftOfIt, {-900, 300, 600, 400}},
        {"left of everything, nearest the left one", {-3000, 150, 600, 400}, leftOfIt, {-1020, 150, 600, 400}},
        {"an area under the least size", {10, 10, 600, 400}, {{0, 0, 100, 100}}, {4, 24, 210, 175}},
        {"no area reported", {9000, 9000, 600, 400}, {}, {9000, 9000, 600, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenBounds::HoldOnScreen(c.saved, frame, least, c.available), c.held) << c.what;
}

} // namespace
