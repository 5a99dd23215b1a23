/*
 * Draws the selector's tab bar into images at chosen scales, with a fake system theme that
 * supplies its colours, and checks layout, icons and selection. Rendering also works out the tab
 * bounds and the icons, so each test calls renderAt before it reads either of them. A mouse
 * release looks up the tab under its x, and Changed is emitted only if that tab differs from the
 * selected one.
 */
#include "ColourTesting.h"
#include "Pointer.h"
#include "kit/colorpicker/VexlinColorPickerTabBar.h"
#include "platform/Services.h"
#include "platform/fake/FakeSystemTheme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

// Red goes into the lowest byte. Colour counts transparency, with 0 as opaque, while the theme
// value counts opacity, so alpha is turned round: (250, 240, 230) becomes 0xFFE6F0FA.
std::uint32_t rgba(Colour c)
{
    return std::uint32_t(c.red()) | (c.green() << 8) | (c.blue() << 16) | (std::uint32_t(255 - c.alpha()) << 24);
}

class TabBarTest : public ::testing::Test {
protected:
    TabBarTest()
    {
        theme->immersive[u"ImmersiveControlDarkButtonTextRest"] = rgba(darkText);
        theme->immersive[u"ImmersiveControlLightButtonTextRest"] = rgba(lightText);
        theme->immersive[u"ImmersiveControlLightButtonBorderRest"] = rgba(bevel);
        theme->immersive[u"ImmersiveControlContextMenuBackgroundRest"] = rgba(menu);
        theme->sysColors[18] = 0x00332211; // COLOR_BTNTEXT
        bar.resize(367, 33);
    }

    // The colour of the most opaque pixel of an icon.
    static Colour tintOf(const QImage& icon)
    {
        QPoint best;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(icon.pixel(x, y)) > qAlpha(icon.pixel(best)))
                    best = QPoint(x, y);
        EXPECT_GT(qAlpha(icon.pixel(best)), 200);
        const Colour c = pixelColour(icon, best.x(), best.y());
        return Colour(c.red(), c.green(), c.blue());
    }

    const Colour darkText{250, 240, 230}, lightText{20, 30, 40}, bevel{90, 91, 92}, menu{200, 201, 202};
    platform::ScopedService<platform::SystemTheme, platform::FakeSystemTheme> theme;
    VexlinColorPickerTabBar bar;
    QSignalSpy changed{&bar, &VexlinColorPickerTabBar::Changed};
};

TEST_F(TabBarTest, FiveTabsPackedFromTheLeft)
{
    const QImage drawn = bar.renderAt(1);
    ASSERT_EQ(bar.tabBounds().size(), 5);
    // The bounds reach 8 below the bar's height of 33.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar.tabBounds()[i], QRectF(28 * i, 0, 28, 33 + 8)) << i;
    // Five tabs of 28 end at 140, so 139 is the last x with a tab.
    EXPECT_EQ(bar.getItemFromX(139), 4);
    EXPECT_EQ(bar.getItemFromX(140), -1);
    EXPECT_EQ(pixelColour(drawn, 200, 10), menu);
    // The separator runs under the selected tab too.
    EXPECT_EQ(pixelColour(drawn, 5, 32), bevel);
    EXPECT_EQ(pixelColour(drawn, 300, 32), bevel);

    bar.renderAt(2);
    EXPECT_EQ(bar.tabBounds()[0].width(), 56);
    // The fourth icon of the large set is 25 wide instead of 24, which makes its tab one pixel
    // wider.
    EXPECT_EQ(bar.tabBounds()[3].width(), 57);
}

TEST_F(TabBarTest, TheIconSetFollowsTheScale)
{
    // The change to the large icons lies between 1.5 and 1.75; they are not stretched to sizes in
    // between.
    const std::pair<double, int> cases[] = {{1.0, 12}, {1.5, 12}, {1.75, 24}, {2.0, 24}};
    for (const auto& [s, size] : cases) {
        bar.renderAt(s);
        ASSERT_EQ(bar.icons().size(), 5);
        EXPECT_EQ(bar.icons()[0].width(), size) << s;
        EXPECT_EQ(bar.icons()[3].width(), size == 24 ? 25 : 12) << s;
    }
}

TEST_F(TabBarTest, EveryIconTakesTheButtonTextColourOfTheMode)
{
    theme->darkMode = true;
    bar.renderAt(1);
    for (const QImage& icon : bar.icons())
        EXPECT_EQ(tintOf(icon), darkText);
    theme->darkMode = false;
    bar.renderAt(2);
    EXPECT_EQ(tintOf(bar.icons()[2]), lightText);
    // Without this function the theme colours can't be looked up, and the button text colour from
    // sysColors is used. Its value 0x00332211 has red in the lowest byte, hence 0x11, 0x22, 0x33.
    theme->call("GetImmersiveUserColorSetPreference").exported = false;
    bar.renderAt(1);
    EXPECT_EQ(tintOf(bar.icons()[4]), Colour(0x11, 0x22, 0x33));
}

TEST_F(TabBarTest, TheReleaseChoosesTheTab)
{
    bar.renderAt(1);
    Pointer::click(&bar, QPoint(3 * 28 + 5, 10));
    // The second click hits the tab that is already selected and gives no signal.
    Pointer::click(&bar, QPoint(3 * 28 + 5, 10));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(bar.selectedIndex(), 3);

    Pointer::press(&bar, QPoint(5, 10));
    // Pressed on tab 0 and released at x = 33, which is tab 1. The release decides, even at y =
    // 50, below the bar.
    Pointer::release(&bar, QPoint(28 + 5, 50)); // y plays no part
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(bar.selectedIndex(), 1);

    // Right of the last tab, where the lookup gives -1 and the selection stays.
    Pointer::click(&bar, QPoint(250, 10));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(bar.selectedIndex(), 1);
}

} // namespace
