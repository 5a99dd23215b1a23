/*
 * Checks the window helpers in two settings. The fixture tests run against a fake OwnWindows
 * service, which keeps a record per window of styles, layered attributes, positions and flashes;
 * they call a helper and then read that record. The QtWindowExtensionsTest cases install no fake
 * and look at the effect on a real QWidget: its opacity, flags, size limits and mask. Colour
 * packing is plain arithmetic and needs neither.
 */
#include "core/ui/WindowExtensions.h"

#include "platform/OwnWindows.h"
#include "platform/Services.h"
#include "platform/fake/FakeOwnWindows.h"

#include <QBitmap>
#include <QWidget>

#include <gtest/gtest.h>

using namespace core::settings;
using namespace core::ui;

namespace {

using namespace platform;

class WindowExtensionsTest : public ::testing::Test {
protected:
    // Declared before the window, so the fake is constructed first and is destroyed only after the
    // window has gone.
    ScopedService<OwnWindows, FakeOwnWindows> windows;
    QWidget window;
    // The fake's record for this window. Tests read it to see what a helper did, and write to it
    // to decide what a helper will find, as with zoomed.
    FakeOwnWindows::Window& state() { return windows->state(window); }
};

TEST_F(WindowExtensionsTest, AlphaMakesTheWindowLayeredWithTruncatedOpacity)
{
    // Opacity is the percentage of 255 with the fraction cut off: 50 gives 127.5 and so 127, while
    // 20 gives exactly 51. At 0 the window must still be layered, with alpha 0.
    const std::pair<float, int> cases[] = {{100, 255}, {50, 127}, {20, 51}, {0, 0}};
    for (const auto& [percent, alpha] : cases) {
        WindowExtensions::Alpha(window, percent);
        EXPECT_TRUE(state().exStyle & WS_EX_LAYERED);
        EXPECT_EQ(state().alpha, alpha) << percent;
        EXPECT_EQ(state().layeredFlags, LWA_ALPHA);
        EXPECT_EQ(state().colourKey, 0u);
    }
}

TEST_F(WindowExtensionsTest, TheLastOfMaskAndAlphaIsInForce)
{
    // Colour key and alpha replace each other instead of adding up: after Alpha the flags hold
    // LWA_ALPHA alone and the key is back at 0.
    WindowExtensions::Mask(window, Colour(255, 255, 255));
    EXPECT_EQ(state().layeredFlags, LWA_COLORKEY);
    EXPECT_EQ(state().colourKey, 0xffffffu & 0xffffff);
    WindowExtensions::Alpha(window, 50);
    EXPECT_EQ(state().layeredFlags, LWA_ALPHA);
    EXPECT_EQ(state().colourKey, 0u);
}

TEST_F(WindowExtensionsTest, WithoutLayeredAttributesOnlyTheStyleChanges)
{
    // With the layered call not on offer, both helpers must still set WS_EX_LAYERED but never
    // attempt the call, hence a count of 0.
    windows->offersLayered = false;
    WindowExtensions::Alpha(window, 50);
    WindowExtensions::Mask(window, Colour(1, 2, 3));
    EXPECT_TRUE(WindowExtensions::TestWindowStyleEx(window, WS_EX_LAYERED));
    EXPECT_EQ(state().layeredCalls, 0);
}

TEST_F(WindowExtensionsTest, TopmostReadsBackWhatWasAssigned)
{
    WindowExtensions::Topmost(window, true);
    EXPECT_TRUE(WindowExtensions::Topmost(window));
    EXPECT_TRUE(state().topmost);
    WindowExtensions::Topmost(window, false);
    EXPECT_FALSE(WindowExtensions::Topmost(window));
    EXPECT_FALSE(state().topmost);
}

TEST_F(WindowExtensionsTest, StyleChangesTouchOnlyTheirBitsAndRedrawTheFrame)
{
    // The steps build on each other. The first leaves exactly WS_THICKFRAME, so the record began
    // with that bit set; the second clears it, and the third brings back WS_BORDER alone.
    WindowExtensions::HasBorder(window, false);
    EXPECT_EQ(state().style, WS_THICKFRAME);
    WindowExtensions::Resizable(window, false);
    EXPECT_EQ(state().style, 0u);
    WindowExtensions::HasBorder(window, true);
    EXPECT_EQ(state().style, WS_BORDER);
    ASSERT_FALSE(state().positions.empty());
    EXPECT_EQ(state().positions.back(), std::make_pair(std::intptr_t(0), std::uint32_t(0x27)));
}

TEST_F(WindowExtensionsTest, TestWindowStyleExWantsEveryBit)
{
    WindowExtensions::ChangeWindowStyleEx(window, WS_EX_TOPMOST, true);
    EXPECT_TRUE(WindowExtensions::TestWindowStyleEx(window, WS_EX_TOPMOST));
    // Only one of the two bits is set, so a check for any common bit would wrongly answer true
    // here.
    EXPECT_FALSE(WindowExtensions::TestWindowStyleEx(window, WS_EX_TOPMOST | WS_EX_LAYERED));
}

TEST_F(WindowExtensionsTest, MaximisedAndFlashComeFromTheWindow)
{
    EXPECT_FALSE(WindowExtensions::IsMaximized(window));
    state().zoomed = true;
    EXPECT_TRUE(WindowExtensions::IsMaximized(window));
    WindowExtensions::FlashWindowEx(window, 5);
    EXPECT_EQ(state().flashes, std::vector<std::int64_t>{5});
}

TEST(ColorToIntTest, RedLowestAlphaDropped)
{
    // Red sits in the lowest byte, then green, then blue: (1, 2, 3) gives 1 + 512 + 196608 =
    // 197121. The alphas 200 and 255 leave no trace in the result.
    const std::pair<Colour, qint64> cases[] = {
        {Colour(255, 0, 0), 255},
        {Colour(0, 255, 0, 200), 65280},
        {Colour(0, 0, 255, 255), 16711680},
        {Colour(1, 2, 3), 1 + 2 * 256 + 3 * 65536},
    };
    for (const auto& [colour, value] : cases)
        EXPECT_EQ(WindowExtensions::ColorToInt(colour), value);
}

// This machine's windows: the same operations carried out with Qt.
TEST(QtWindowExtensionsTest, OperationsReachTheWidget)
{
    QWidget window;
    window.resize(40, 30);
    WindowExtensions::Alpha(window, 50);
    // The opacity goes through the same whole step of 127, about 0.498. The tolerance of 0.001 is
    // tight enough to refuse a plain 0.5.
    EXPECT_NEAR(window.windowOpacity(), 127 / 255.0, 1e-3);

    WindowExtensions::Topmost(window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(WindowExtensions::Topmost(window));
    WindowExtensions::Topmost(window, false);
    EXPECT_FALSE(WindowExtensions::Topmost(window));

    WindowExtensions::HasBorder(window, false);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    WindowExtensions::Resizable(window, false);
    // A window that cannot be resized has equal minimum and maximum sizes; allowing resizing again
    // must part them.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    WindowExtensions::Resizable(window, true);
    EXPECT_NE(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(WindowExtensions::IsMaximized(window));
}

TEST(QtWindowExtensionsTest, ColourKeyCutsOutExactlyThatColour)
{
    QWidget window;
    window.resize(20, 10);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    auto* child = new QWidget(&window);
    child->setGeometry(0, 0, 10, 10);
    child->setAutoFillBackground(true);
    // The child covers the left half in a colour one step of red away from the key. The point (5,
    // 5) on it must stay, while (15, 5) on the window's own white is cut out.
    palette.setColor(QPalette::Window, QColor(254, 255, 255));
    child->setPalette(palette);

    WindowExtensions::Mask(window, Colour(255, 255, 255));
    EXPECT_TRUE(window.mask().contains(QPoint(5, 5)));
    EXPECT_FALSE(window.mask().contains(QPoint(15, 5)));
    // Alpha takes over from the colour key here too, so the mask has to go even at full opacity.
    WindowExtensions::Alpha(window, 100);
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

} // namespace
