#include "ColourTesting.h"
#include "Pointer.h"
#include "kit/colorpicker/VexlinColorWheel.h"
#include "platform/Services.h"
#include "platform/fake/FakeSystemTheme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace core::settings;

namespace {

// A channel value as the wheel turns it into a colour channel, before it is held to 0..255.
int raw(float value)
{
    return int(std::trunc(double(value)) * 255 / 65535);
}

TEST(ColorWheelTest, ChannelsAtTheCentreAndTheRim)
{
    const int R = 117;
    EXPECT_EQ(VexlinColorWheel::colourAt(R, 0, 0), Colour(255, 252, 252));
    EXPECT_EQ(VexlinColorWheel::colourAt(R, -117, 0), Colour(0, 255, 255));
    // The formulas reach twice the range on the disc; the colour holds them at 255.
    const double right = 0, top = 1.5707963267948966, bottom = 4.71238898038469;
    EXPECT_EQ(raw(VexlinColorWheel::get_redValue(R, right, 117, 117, 0)), 510);
    EXPECT_EQ(raw(VexlinColorWheel::get_greenValue(R, top, 117, 0, 117)), 382);
    EXPECT_EQ(raw(VexlinColorWheel::get_blueValue(R, bottom, 117, 0, -117)), 382);
    EXPECT_EQ(VexlinColorWheel::colourAt(R, 117, 0), Colour(255, 0, 0));
    EXPECT_EQ(VexlinColorWheel::colourAt(R, 0, 117), Colour(0, 255, 0));
    EXPECT_EQ(VexlinColorWheel::colourAt(R, 0, -117), Colour(0, 0, 255));
    // Every point of the disc has channels within range, none wrapped to its low bits.
    for (int x = -R; x <= R; x += 3)
        for (int y = -R; y <= R; y += 3)
            if (x * x + y * y <= R * R) {
                const Colour c = VexlinColorWheel::colourAt(R, x, y);
                ASSERT_GE(std::max({c.red(), c.green(), c.blue()}), 127) << x << "," << y;
            }
}

TEST(ColorWheelTest, TheWheelPictureIsTheSmallerSideAtEachScale)
{
    const struct {
        double s;
        int side;
    } cases[] = {{1, 234}, {1.5, 351}, {2, 468}};
    for (const auto& c : cases) {
        const QImage wheel = VexlinColorWheel::drawWheel(367, 234, c.s);
        EXPECT_EQ(wheel.size(), QSize(c.side, c.side)) << c.s;
        const int R = c.side / 2;
        EXPECT_EQ(pixelColour(wheel, R, R), VexlinColorWheel::colourAt(R, 0, 0)) << c.s;
        EXPECT_EQ(qAlpha(wheel.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(wheel.pixel(c.side - 1, c.side - 1)), 0);
        EXPECT_EQ(qAlpha(wheel.pixel(R, 3)), 255);
    }
}

class ColorWheelWidgetTest : public ::testing::Test {
protected:
    ColorWheelWidgetTest()
    {
        theme->immersive[u"ImmersiveControlLightButtonBackgroundRest"] = 0xFF102030;
        wheel.resize(367, 234);
    }
    platform::ScopedService<platform::SystemTheme, platform::FakeSystemTheme> theme;
    VexlinColorWheel wheel;
    QSignalSpy changed{&wheel, &VexlinColorWheel::Changed};
};

TEST_F(ColorWheelWidgetTest, ThePanelCentresTheWheelAndOnlyTheDiscIsHit)
{
    EXPECT_FALSE(wheel.inWheel(183, 117)); // no hit mask before the first paint
    const QImage panel = wheel.renderAt(1);
    ASSERT_EQ(panel.size(), QSize(367, 234));
    EXPECT_EQ(pixelColour(panel, 20, 100), Colour(0x30, 0x20, 0x10));
    EXPECT_TRUE(wheel.inWheel(184, 117));
    EXPECT_FALSE(wheel.inWheel(5, 5));
    EXPECT_FALSE(wheel.inWheel(0, 117));
    EXPECT_FALSE(wheel.inWheel(184, 0));
    EXPECT_FALSE(wheel.inWheel(367, 117));

    // At scale 2 the panel doubles and the wheel sits at x = 133.
    wheel.renderAt(2);
    EXPECT_EQ(wheel.wheelImage().size(), QSize(734, 468));
    EXPECT_FALSE(wheel.inWheel(132, 234));
    EXPECT_TRUE(wheel.inWheel(140, 234));
}

TEST_F(ColorWheelWidgetTest, APressOnTheDiscPicksAndTheReleaseShowsTheCross)
{
    wheel.renderAt(1);
    Pointer::press(&wheel, QPoint(3, 3)); // a corner of the panel
    EXPECT_EQ(changed.count(), 0);
    EXPECT_NE(wheel.cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(wheel.wheelPosition());

    // The centre of the disc is at 66.5 + 117 = 183.5.
    Pointer::press(&wheel, QPoint(183, 117));
    ASSERT_EQ(changed.count(), 1);
    const Colour centre = changed.at(0).at(0).value<Colour>();
    EXPECT_GE(centre.red(), 250);
    EXPECT_EQ(wheel.cursor().shape(), Qt::BitmapCursor);
    // While the button is down the cross is hidden.
    const QImage held = wheel.renderAt(1);
    EXPECT_EQ(pixelColour(held, 183, 112), pixelColour(wheel.wheelImage(), 183, 112));

    Pointer::drag(&wheel, QPoint(2, 2)); // off the disc: the arrow, no pick
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(wheel.cursor().shape(), Qt::ArrowCursor);
    Pointer::drag(&wheel, QPoint(290, 117)); // back on the disc, near its red rim
    ASSERT_EQ(changed.count(), 2);
    Pointer::release(&wheel, QPoint(290, 117));
    EXPECT_EQ(wheel.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(wheel.wheelPosition(), QPointF(290, 117));

    // The cross, 8 pixels with lines of 2 at offset 3, in black on the light colour picked
    // last... and white on a dark one.
    const QImage shown = wheel.renderAt(1);
    const Colour picked = wheel.currentColor();
    const Colour cross = (299 * picked.red() + 587 * picked.green() + 114 * picked.blue()) < 128000
                             ? Colour(255, 255, 255)
                             : Colour(0, 0, 0);
    EXPECT_EQ(pixelColour(shown, 286 + 3, 113), cross);
    EXPECT_EQ(pixelColour(shown, 286, 113 + 3), cross);
    EXPECT_EQ(pixelColour(shown, 286, 113), pixelColour(wheel.wheelImage(), 286, 113));
}

} // namespace
