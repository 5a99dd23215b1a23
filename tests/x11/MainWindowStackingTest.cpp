// Runs under a private X server with the program's windows on it (Qt's xcb platform), under the
// window managers of the table: Keep On Top, Smart Keep On Top and the border change the main
// window that is shown, which stays the one X window it was, where it was, and never takes the
// keyboard from the game.
#include "DisplayReader.h"
#include "FakeTrackedCharacter.h"
#include "TestProfile.h"
#include "ToolkitWindow.h"
#include "WineLikeWindow.h"
#include "WindowManagers.h"

#include "core/settings/AppSettings.h"
#include "mainwindow/wndMain.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11HostWindows.h"
#include "tracking/ClientSelect.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using x11test::WindowManagerCase;

// Runs the program's events until `condition` holds or `limit` has passed; true when it held.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 5000ms)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// True when `condition` holds at every look for the whole of `span`, the program's events
// running meanwhile.
template <class Condition>
bool throughout(Condition condition, std::chrono::milliseconds span)
{
    const auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!condition())
            return false;
        QTest::qWait(20);
    }
    return condition();
}

class MainWindowStackingTest : public ProfileTest, public ::testing::WithParamInterface<WindowManagerCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
        ASSERT_EQ(qgetenv("QT_QPA_PLATFORM"), "xcb") << "the program's windows must be real X windows";
        ASSERT_TRUE(manager.ready()) << GetParam().name << " is missing or did not start";
        ASSERT_TRUE(reader.connected());
        profile.useResourceFolder();
        store = &profile.loadSettings();
        store->SetValue("CenterOnPlayer", false);
    }
    void TearDown() override { delete wndMain::existing(); }

    // The main window shown where the game window is not.
    wndMain& start()
    {
        window = wndMain::instance();
        window->setIsReady(true);
        window->setGeometry(420, 60, 320, 260);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(eventually([&] { return reader.viewable(xid()); }));
        QTest::qWait(300); // the manager has framed and placed it
        return *window;
    }

    xcb_window_t xid() const { return xcb_window_t(window->winId()); }
    bool above() { return reader.atomNames(xid(), "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"); }

    x11test::WindowManager manager{GetParam()};
    x11test::DisplayReader reader;
    core::settings::AppSettings* store = nullptr;
    wndMain* window = nullptr;
};

TEST_P(MainWindowStackingTest, KeepOnTopAndTheBorderChangeTheShownWindowInPlaceWithoutActivatingIt)
{
    wndMain& w = start();
    const xcb_window_t id = xid();
    const QPoint inside = reader.insideOrigin(id);
    // The player works in another program meanwhile.
    x11test::ToolkitWindow other("Other", manager.manages());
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
                         ::testing::Values(x11test::Openbox(), x11test::Metacity()),
                         [](const ::testing::TestParamInfo<WindowManagerCase>& info) {
                             return x11test::caseName(info.param).toStdString();
                         });

} // namespace
