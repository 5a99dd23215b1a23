// Runs under a private X server with the program's windows on it (Qt's xcb platform), under the
// window managers of the table: Keep On Top, Smart Keep On Top and the border change the main
// window that is shown, which stays the one X window it was, where it was, and never takes the
// keyboard from the game.
#include "FakeTrackedCharacter.h"
#include "ProgramWindowFixture.h"
#include "ToolkitWindow.h"
#include "WineLikeWindow.h"

#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11HostWindows.h"
#include "tracking/ClientSelect.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using x11test::eventually;
using x11test::throughout;
using x11test::WindowManagerCase;

class MainWindowStackingTest : public ProgramWindowFixture, public ::testing::WithParamInterface<WindowManagerCase> {
protected:
    MainWindowStackingTest() : ProgramWindowFixture(GetParam()) {}

    // The main window shown where the game window is not.
    wndMain& start() { return ProgramWindowFixture::start(QRect(420, 60, 320, 260)); }

    xcb_window_t xid() const { return x11test::xidOf(*window); }
    bool above() { return x11test::hasState(reader, *window, "_NET_WM_STATE_ABOVE"); }
};

TEST_P(MainWindowStackingTest, KeepOnTopAndTheBorderChangeTheShownWindowInPlaceWithoutActivatingIt)
{
    wndMain& w = start();
    const xcb_window_t id = xid();
    const QPoint inside = reader.insideOrigin(id);
    const std::vector<std::uint32_t> frame = reader.frameExtents(id);
    ASSERT_EQ(frame.size(), 4u);
    // The player works in another program meanwhile.
    x11test::ToolkitWindow other("Other", desktop.manager.manages());
    ASSERT_TRUE(other.click());
    ASSERT_TRUE(eventually([&] { return reader.activeWindow() == other.id(); }));

    w.setIsOnTop(true);
    EXPECT_TRUE(eventually([&] { return above(); })) << "Keep On Top on";
    w.setIsOnTop(false);
    EXPECT_TRUE(eventually([&] { return !above(); })) << "Keep On Top off";
    EXPECT_EQ(xid(), id);

    w.ToggleBorder();
    QTest::qWait(500);
    EXPECT_FALSE(w.HasBorder());
    EXPECT_EQ(reader.insideOrigin(id), inside) << "border off";
    w.ToggleBorder();
    QTest::qWait(500);
    EXPECT_TRUE(w.HasBorder());
    EXPECT_EQ(reader.insideOrigin(id), inside) << "border on again";
    // The frame comes back whole: its handle and grips, for the window is resizable again.
    EXPECT_TRUE(eventually([&] { return reader.frameExtents(id) == frame; }, 2000ms))
        << "the frame the window had, " << ::testing::PrintToString(frame) << ", is now "
        << ::testing::PrintToString(reader.frameExtents(id));

    EXPECT_EQ(xid(), id) << "one X window for the whole run";
    EXPECT_TRUE(reader.exists(id) && reader.viewable(id));
    EXPECT_EQ(reader.activeWindow(), other.id()) << "the other program kept the keyboard";
}

TEST_P(MainWindowStackingTest, WithSmartKeepOnTopTheClickedGameKeepsTheKeyboardAndTheMapStaysAboveIt)
{
    store->SetValue("OnTop", true);
    store->SetValue("SmartOnTop", true);
    WineLikeWindow game("uosa.exe", "UOSA - Ann");
    ASSERT_TRUE(game.opened());
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop{platform::X11HostWindows::open(),
                                                                                  nullptr};
    wndMain& w = start();
    auto ann = std::make_shared<FakeTrackedCharacter>("Ann", true);
    ann->window = qint64(platform::X11HostWindows::HandleBase | game.id());
    w.EnsureClientSelector().AddBrowserCharacter(ann);
    w.ClientSelector()->Follow(ann);
    const xcb_window_t id = xid();

    // The player clicks the game window and plays.
    const QPoint gameInside = reader.insideOrigin(game.id());
    x11test::fakeClick(gameInside.x() + 40, gameInside.y() + 40);
    ASSERT_TRUE(eventually([&] { return reader.activeWindow() == game.id(); })) << "the click activated the game";
    EXPECT_TRUE(eventually([&] { return above(); })) << "the map stands above the game in front";
    EXPECT_TRUE(throughout([&] { return reader.activeWindow() == game.id() && above(); }, 2500ms))
        << "the game keeps the keyboard, the map stays above it";
    EXPECT_EQ(xid(), id);

    // Back in the map: the game is not in front, so the map is a normal window again.
    const QPoint mapInside = reader.insideOrigin(id);
    x11test::fakeClick(mapInside.x() + 100, mapInside.y() + 100);
    EXPECT_TRUE(eventually([&] { return reader.activeWindow() == id; }));
    EXPECT_TRUE(eventually([&] { return !above(); }));
    EXPECT_EQ(xid(), id);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MainWindowStackingTest,
                         ::testing::Values(x11test::Openbox(), x11test::Metacity(), x11test::Fluxbox()),
                         x11test::caseName);

} // namespace
