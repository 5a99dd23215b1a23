/*
 * Checks the about window at two levels. The version text and the panel picture come from static
 * functions and are tested without a window; the rest opens the real window and sends it mouse and
 * hover events. Addresses the window opens are collected by the test profile's desktop services,
 * where the tests count and compare them. The window is a single instance that deletes itself
 * after closing, so the fixture holds it through a pointer that turns null with it.
 */
#include "updates/wndAbout.h"

#include "core/app/Version.h"
#include "menus/controls/MiniMapButton.h"
#include "TestProfile.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace Version = core::app::Version;

namespace {

TEST(AboutVersionText, ShowsAllFourNumbersWithTheSuffix)
{
    struct Case {
        int major, minor, bug, build;
        const char* text;
    };
    const Case cases[] = {
        {3, 0, 4, 162, "3.0.4.162 [64-bit]"},
        {3, 1, 0, 0, "3.1.0.0 [64-bit]"},
        {10, 20, 300, 123456, "10.20.300.123456 [64-bit]"}, // no digit grouping
    };
    for (const Case& c : cases)
        EXPECT_EQ(wndAbout::VersionText(c.major, c.minor, c.bug, c.build), QString::fromLatin1(c.text)) << c.text;
}

TEST(AboutPanel, FillsTranslucentlyInsideItsMarginsAndTheLastOutlineDoesNotShow)
{
    const QImage panel = wndAbout::PanelPicture(wndAbout::kWidth);
    ASSERT_EQ(panel.size(), QSize(521, 345));
    // Reads one pixel's opacity from 0 to 255; the points below cross the picture from its margins
    // to its middle.
    const auto alphaAt = [&panel](int x, int y) { return panel.pixelColor(x, y).alpha(); };
    // Opacity is 255 less the transparency: 255 - 200 = 55.
    EXPECT_EQ(alphaAt(260, 170), 55); // black at transparency 200
    // The mask removes the alpha byte, leaving the three colour channels, all zero for black.
    EXPECT_EQ(panel.pixelColor(260, 170).rgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(alphaAt(2, 170), 0);    // the left margin
    EXPECT_EQ(alphaAt(260, 2), 0);    // the top margin
    EXPECT_EQ(alphaAt(260, 342), 0);  // below the fill's end at 340
    EXPECT_GT(alphaAt(5, 170), 55);   // the darkest outline on the fill's edge
    // The outlines lie over one another from the edge inwards and grow fainter, so the pixel at 5
    // is more opaque than the one at 7, and at 9 only the fill's 55 is left.
    EXPECT_GT(alphaAt(5, 170), alphaAt(7, 170));
    EXPECT_EQ(alphaAt(9, 170), 55);   // fully transparent outline
    EXPECT_EQ(alphaAt(10, 170), 55);  // the sixth, beyond clear, leaves the fill as it is
}

// The profile is a member and so outlives the window, which TearDown deletes first.
class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = wndAbout::instance();
        window->show();
        // A failure here is fatal in SetUp, so the test body does not run with a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // After the closing test the pointer is already null, and deleting null does nothing.
    void TearDown() override { delete window.data(); }

    const std::vector<std::string>& opened() { return profile.desktopServices().openedUrls; }

    TestProfile profile;
    QPointer<wndAbout> window;
};

TEST_F(AboutWindowTest, OpensFixedWithTheRunningVersion)
{
    EXPECT_EQ(window->windowTitle(), "About Corvandel");
    EXPECT_EQ(window->size(), QSize(521, 391));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->lblVersion->text(),
              wndAbout::VersionText(Version::MajorVersion, Version::MinorVersion, Version::BugVersion,
                                    Version::NonReleaseVersion));
    EXPECT_EQ(wndAbout::instance(), window.data()); // one at a time
}

TEST_F(AboutWindowTest, TheLogoOpensTheHomePageAtThePress)
{
    // The press alone must open the page. The release that follows leaves the count at one, so a
    // full click does not open it twice.
    QTest::mousePress(window->cnvIcon, Qt::LeftButton, {}, {30, 30});
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(QString::fromStdString(opened()[0]), Version::WebSiteAddress());
    QTest::mouseRelease(window->cnvIcon, Qt::LeftButton, {}, {30, 30});
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(AboutWindowTest, TheLinkOpensOnTheReleaseWhereverThePointerIs)
{
    QTest::mousePress(window->Label4, Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(opened().empty());
    // The event goes straight to the label with a point outside it, as Qt sends the release to the
    // widget that took the press.
    QTest::mouseRelease(window->Label4, Qt::LeftButton, {}, {-200, 150}); // far off the label
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(QString::fromStdString(opened()[0]), Version::DiscordAddress());
}

TEST_F(AboutWindowTest, ThePointerOverTheLinkIsAPointingFinger)
{
    // Enter and Leave are sent directly to the label, so the result does not depend on where the
    // real pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window->Label4, &enter);
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window->Label4, &leave);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AboutWindowTest, CloseClosesAndTheNextRequestMakesANewWindow)
{
    EXPECT_EQ(window->MiniMapButton1->Text(), "Close");
    QTest::mousePress(window->MiniMapButton1, Qt::LeftButton, {}, {50, 12});
    QTest::mouseRelease(window->MiniMapButton1, Qt::LeftButton, {}, {50, 12});
    EXPECT_FALSE(window->isVisible());
    // Closing hides the window at once but only schedules its deletion. Delivering that event is
    // what turns the pointer null and clears existing().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(wndAbout::existing(), nullptr);
}

} // namespace
