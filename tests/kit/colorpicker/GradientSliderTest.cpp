/*
 * Checks how the slider turns pointer positions into values from 0 to 255, when it reports them,
 * and what it paints. Presses report at once, while drags pass a ten-tick wait measured on the
 * fake clock and then report when the position changes. The painting tests read pixels at chosen
 * scales, with colours picked so that thumb, gradient and checkerboard can be told apart.
 */
#include "ColourTesting.h"
#include "Pointer.h"
#include "kit/colorpicker/VexlinGradientSlider.h"
#include "platform/Services.h"
#include "platform/fake/FakeClock.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

class GradientSliderTest : public ::testing::Test {
protected:
    GradientSliderTest() { slider.resize(105, 16); }
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    VexlinGradientSlider slider;
    QSignalSpy changes{&slider, &VexlinGradientSlider::ValueChange};

    QList<int> reported() const
    {
        QList<int> values;
        for (const auto& args : changes)
            values << args.at(0).toInt();
        return values;
    }
};

TEST_F(GradientSliderTest, APressReportsItsValueAtOnce)
{
    // The expected values fit x * 255.5 / 105 cut to a whole number: 52 gives 126.5, so 126, and
    // 104 gives 253.07, so 253. Positions beyond either end are held to 0 or 255.
    const std::pair<int, int> presses[] = {{-5, 0}, {0, 0}, {1, 2}, {52, 126}, {104, 253}, {105, 255}, {300, 255}};
    for (const auto& [x, value] : presses) {
        Pointer::press(&slider, QPoint(x, 8));
        Pointer::release(&slider, QPoint(x, 8));
        EXPECT_EQ(slider.Value(), value) << x;
    }
    // A press on the value it already has reports it again.
    EXPECT_EQ(reported(), QList<int>({0, 0, 2, 126, 253, 255, 255}));
}

TEST_F(GradientSliderTest, DragsWaitTenTicksThenReportEachNewPosition)
{
    Pointer::press(&slider, QPoint(10, 8));
    clock->advanceTicks(9);
    // At nine ticks this drag is dropped without being remembered. That is why the later drag to
    // 10 still counts as the press position and stays silent, while the one to 40 reports.
    Pointer::drag(&slider, QPoint(40, 8));
    EXPECT_EQ(reported(), QList<int>({24}));
    clock->advanceTicks(1);
    Pointer::drag(&slider, QPoint(10, 8)); // where the press was: nothing new
    Pointer::drag(&slider, QPoint(40, 8));
    Pointer::drag(&slider, QPoint(40, 8));
    Pointer::drag(&slider, QPoint(41, 8)); // a new x of the same value still reports
    EXPECT_EQ(reported(), QList<int>({24, 97, 99}));
    // Twice the width halves the value of a pixel: 83 * 255.5 / 210 is 100.98, cut to 100, and 82
    // gives 99.
    slider.resize(210, 16);
    Pointer::drag(&slider, QPoint(83, 8));
    Pointer::drag(&slider, QPoint(82, 8));
    EXPECT_EQ(reported().mid(3), QList<int>({100, 99}));
}

TEST_F(GradientSliderTest, TheHostsSettersReportNothing)
{
    // Silent setters let a host write a value back from its own handler without setting off
    // another report. The 900 further down is stored as given, so keeping to the range is up to
    // the host.
    slider.setValue(77);
    slider.setColorLeft(Colour(1, 2, 3));
    slider.setColorRight(Colour(4, 5, 6));
    slider.setSliderColor(Colour(7, 8, 9));
    slider.setValue(900); // no range check
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(slider.Value(), 900);
}

TEST_F(GradientSliderTest, ASliderOfNoWidthReadsZero)
{
    slider.resize(0, 16);
    Pointer::press(&slider, QPoint(3, 8));
    EXPECT_EQ(reported(), QList<int>({0}));
    EXPECT_EQ(VexlinGradientSlider::ValueAt(10, 0), 0);
}

TEST_F(GradientSliderTest, TheThumbIsThreeBandsOfTwiceTheScale)
{
    slider.setSliderColor(Colour(200, 0, 0));
    slider.setColorLeft(Colour(0, 0, 255));
    slider.setColorRight(Colour(0, 0, 255));
    slider.setValue(126);
    for (const double s : {1.0, 2.0}) {
        const QImage bar = slider.renderAt(s);
        // t is the width of one band and p the start of the middle one. At scale 1, p = 105 /
        // 255.5 * 126 = 51.8, cut to 51, so the coloured bands cover 49 to 50 and 53 to 54, white
        // covers 51 to 52, and 55 is gradient again.
        const int t = int(2 * s), p = int((bar.width() / 255.5) * 126), y = bar.height() / 2;
        EXPECT_EQ(pixelColour(bar, p - t, y), Colour(200, 0, 0)) << s;
        EXPECT_EQ(pixelColour(bar, p - 1, y), Colour(200, 0, 0)) << s;
        EXPECT_EQ(pixelColour(bar, p, y), Colour(255, 255, 255)) << s;
        EXPECT_EQ(pixelColour(bar, p + t - 1, y), Colour(255, 255, 255)) << s;
        EXPECT_EQ(pixelColour(bar, p + t, y), Colour(200, 0, 0)) << s;
        EXPECT_EQ(pixelColour(bar, p + 2 * t, y), Colour(0, 0, 255)) << s;
    }
    // Black along the top and bottom edges, white right inside them: no row of gradient between.
    for (const double s : {1.0, 1.5, 1.75, 2.0}) {
        const QImage bar = slider.renderAt(s);
        const int h = bar.height();
        const Colour gradient = pixelColour(bar, 5, h / 2);
        EXPECT_EQ(pixelColour(bar, 5, 0), Colour(0, 0, 0)) << s;
        EXPECT_EQ(pixelColour(bar, 5, 1), Colour(255, 255, 255)) << s;
        EXPECT_EQ(pixelColour(bar, 5, 2), gradient) << s;
        EXPECT_EQ(pixelColour(bar, 5, h - 3), gradient) << s;
        EXPECT_EQ(pixelColour(bar, 5, h - 2), Colour(255, 255, 255)) << s;
        EXPECT_EQ(pixelColour(bar, 5, h - 1), Colour(0, 0, 0)) << s;
    }
    EXPECT_EQ(slider.renderAt(1).size(), QSize(105, 16));
    EXPECT_EQ(slider.renderAt(1.5).size(), QSize(157, 24));
}

TEST_F(GradientSliderTest, ATransparentEndShowsTheCheckerboardFadingIn)
{
    slider.setColorLeft(Colour(0, 0, 0));
    slider.setColorRight(Colour(0, 0, 0, 255));
    slider.setValue(-100); // the thumb off the bar
    const QImage bar = slider.renderAt(1);
    EXPECT_EQ(pixelColour(bar, 0, 5), Colour(0, 0, 0));
    // Column 103 has black of opacity 255 - trunc(255 * 103 / 105) = 5 over its cells.
    EXPECT_EQ(pixelColour(bar, 103, 3), Colour(250, 250, 250)); // a white cell
    // Opacity 5 leaves 250 / 255 of the cell: white 255 becomes 250, and grey 128 becomes 125.5,
    // cut to 125. Row 3 lies in the first row of cells and row 6 in the second.
    EXPECT_EQ(pixelColour(bar, 103, 6), Colour(125, 125, 125)); // a grey one
    slider.setColorRight(Colour(0, 255, 0));
    const QImage opaque = slider.renderAt(1);
    // Both cell colours contain blue and this gradient has none, so zero blue proves that the
    // cells are fully covered.
    EXPECT_EQ(pixelColour(opaque, 104, 3).blue(), 0);
    EXPECT_EQ(pixelColour(opaque, 104, 6).blue(), 0);
}

TEST(GradientSliderGridTest, TheTopLeftCellIsWhiteAndItsNeighbourGrey)
{
    for (const double s : {1.0, 1.25, 1.5, 2.0}) {
        QImage grid(60, 30, QImage::Format_ARGB32);
        QPainter g(&grid);
        VexlinGradientSlider::DrawGrid(g, 60, 30, 0, s);
        // The cell size is cut to whole pixels: 5 * 1.25 = 6.25 gives 6, and 5 * 1.5 = 7.5 gives
        // 7.
        const int c = int(5 * s);
        EXPECT_EQ(pixelColour(grid, 0, 0), Colour(255, 255, 255)) << s;
        EXPECT_EQ(pixelColour(grid, c, 0), Colour(128, 128, 128)) << s;
        EXPECT_EQ(pixelColour(grid, c - 1, 0), Colour(255, 255, 255)) << s;
        EXPECT_EQ(pixelColour(grid, 0, c), Colour(128, 128, 128)) << s;
        EXPECT_EQ(pixelColour(grid, c, c), Colour(255, 255, 255)) << s;
    }
}

} // namespace
