// Runs under a private X server with the program's windows on it (Qt's xcb platform), under the
// window managers of the table: Keep On Top, Smart Keep On Top and the border change the main
// window that is shown, which stays the one X window it was, where it was, and never takes the
// keyboard from the game.
#include "FakeTrackedCharacter.h"
#include "ProgramWindowFixture.h"
#include "ToolkitWindow.h"
#include "WineLikeWindow.h"

#include "core/settings/AppSettings.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11HostWindows.h"
#include "tracking/ClientSelect.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// A manager and how many times the program starts under it: a fault that shows in some starts
// only is looked for in several.
struct BorderlessStarts {
    WindowManagerCase wm;
    int starts = 2;
};

void PrintTo(const BorderlessStarts& row, std::ostream* out)
{
    *out << row.wm.name << ", " << row.starts << " starts";
}

std::string rowName(const ::testing::TestParamInfo<BorderlessStarts>& info)
{
    return x11test::caseName({info.param.wm, info.index});
}

class MainWindowBorderTest : public ProgramWindowFixture, public ::testing::WithParamInterface<BorderlessStarts> {
protected:
    MainWindowBorderTest() : ProgramWindowFixture(GetParam().wm) {}

    xcb_window_t xid() const { return x11test::xidOf(*window); }

    void storeBorderlessAt(const QRect& place)
    {
        store->SetValue("HasBorder", false);
        store->SetValue("WindowX", place.x());
        store->SetValue("WindowY", place.y());
        store->SetValue("WindowW", place.width());
        store->SetValue("WindowH", place.height());
        store->Save();
    }

    // The place the settings file holds now.
    static QPoint placeInFile()
    {
        core::settings::AppSettings file;
        file.Load();
        return QPoint(int(file.GetInteger("WindowX", "-1")), int(file.GetInteger("WindowY", "-1")));
    }

    // Whether the manager frames the window now; a window it gave no frame names none or 0,0,0,0.
    // metacity gives a window it does not decorate no frame window at all, and leaves the extents
    // it named before the window mapped (a loaded machine maps it after its border went): a
    // window that is the root's own child has no frame whatever its extents say.
    bool framed(xcb_window_t id)
    {
        const std::vector<std::uint32_t> frame = reader.frameExtents(id);
        return frame.size() == 4 && frame[2] > 0 && reader.topLevelOf(id) != id;
    }

    // Started without the border, the window opens at its stored place and keeps it, in the
    // settings file too. When the border comes, the title bar is on the screen: the window keeps
    // its place where the frame fits above it, and is moved down by the title bar where it stood
    // at the top. The window at the top gets its border a while after the start, as a player
    // would ask for it, once the start no longer holds the window on the screens.
    void startBorderlessAndBringTheBorder()
    {
        const struct {
            QRect stored;
            std::chrono::milliseconds borderAfter;
        } places[] = {{{100, 150, 500, 350}, 3s}, {{100, 0, 500, 350}, 6s}};
        for (int run = 0; run < GetParam().starts; ++run) {
            const auto& [stored, borderAfter] = places[run % 2];
            SCOPED_TRACE(::testing::Message() << "start " << run + 1 << " at " << stored.x() << ", " << stored.y());
            storeBorderlessAt(stored);
            wndMain& w = startAsStored();
            const xcb_window_t id = xid();
            EXPECT_FALSE(w.HasBorder());
            EXPECT_TRUE(eventually([&] { return !framed(id) && reader.insideOrigin(id) == stored.topLeft(); }, 10s))
                << "without the border at " << ::testing::PrintToString(reader.insideOrigin(id)) << ", frame "
                << ::testing::PrintToString(reader.frameExtents(id));
            EXPECT_TRUE(throughout([&] { return reader.insideOrigin(id) == stored.topLeft(); }, borderAfter))
                << "moved to " << ::testing::PrintToString(reader.insideOrigin(id));
            EXPECT_EQ(w.geometry().topLeft(), stored.topLeft());
            EXPECT_EQ(placeInFile(), stored.topLeft()) << "the stored place a few seconds on";

            w.ToggleBorder();
            EXPECT_TRUE(w.HasBorder());
            ASSERT_TRUE(eventually([&] { return framed(id); }, 10s))
                << "the frame came: " << ::testing::PrintToString(reader.frameExtents(id));
            const int titleBar = int(reader.frameExtents(id)[2]);
            const QPoint expected(stored.x(), std::max(stored.y(), titleBar));
            EXPECT_TRUE(eventually([&] { return reader.insideOrigin(id) == expected; }, 10s))
                << "the frame's top at " << reader.insideOrigin(id).y() - titleBar << ", its inside at "
                << ::testing::PrintToString(reader.insideOrigin(id)) << ", not " << ::testing::PrintToString(expected);
            delete window;
            window = nullptr;
        }
    }
};

TEST_P(MainWindowBorderTest, ABorderlessStartKeepsItsPlaceAndTheBorderComesWithItsTitleBarOnTheScreen)
{
    startBorderlessAndBringTheBorder();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MainWindowBorderTest,
                         ::testing::Values(BorderlessStarts{x11test::Openbox()}, BorderlessStarts{x11test::Xfwm4()},
                                           BorderlessStarts{x11test::Metacity()}),
                         rowName);

// kwin_x11 gave a window started without its border no frame in some starts only: it starts
// five times, in a suite of its own beside the others.
class KwinBorderTest : public MainWindowBorderTest {};

TEST_P(KwinBorderTest, ABorderlessStartKeepsItsPlaceAndTheBorderComesWithItsTitleBarOnTheScreen)
{
    startBorderlessAndBringTheBorder();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, KwinBorderTest, ::testing::Values(BorderlessStarts{x11test::KwinX11(), 5}),
                         rowName);

} // namespace
