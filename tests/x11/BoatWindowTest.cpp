// Runs under a private X server with the program's windows on it (Qt's xcb platform), under
// openbox and fluxbox: the boat window is a palette over the main window that stays on the
// screen, on top, while the game is in front and when the main window is kept on top itself,
// and keeps out of the task bar. It is no utility window, which window managers hide for
// programs that are not active (KWin does by default).
#include "ProgramWindowFixture.h"
#include "ToolkitWindow.h"
#include "WineLikeWindow.h"

#include "menus/MenuCommands.h"
#include "travel/wndBoat.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using x11test::eventually;
using x11test::throughout;

class BoatWindowTest : public ProgramWindowFixture, public ::testing::WithParamInterface<x11test::WindowManagerCase> {
protected:
    BoatWindowTest() : ProgramWindowFixture(GetParam()) {}
};

TEST_P(BoatWindowTest, TheBoatWindowIsAPaletteOverTheMapThatStaysWhileTheGameIsInFrontOrTheMapIsKeptOnTop)
{
    wndMain& main = start(QRect(420, 60, 320, 260));
    wndBoat* boat = wndBoat::ShowOver(&main, main);
    ASSERT_TRUE(x11test::shownOnServer(reader, *boat));
    const xcb_window_t id = x11test::xidOf(*boat);

    const QStringList types = reader.atomNames(id, "_NET_WM_WINDOW_TYPE");
    EXPECT_TRUE(types.contains("_NET_WM_WINDOW_TYPE_DIALOG")) << types.join(' ').toStdString();
    EXPECT_FALSE(types.contains("_NET_WM_WINDOW_TYPE_UTILITY")) << types.join(' ').toStdString();
    const QStringList states = reader.atomNames(id, "_NET_WM_STATE");
    for (const char* state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(state)) << state << " in " << states.join(' ').toStdString();
    EXPECT_EQ(reader.transientFor(id), x11test::xidOf(main)) << "over the main window";

    // The player clicks the game and steers: the palette stays, over the game.
    WineLikeWindow game("uosa.exe", "UOSA - Ann");
    ASSERT_TRUE(eventually([&] { return reader.viewable(game.id()); }));
    QTest::qWait(300);
    const QPoint inside = reader.insideOrigin(game.id());
    x11test::fakeClick(inside.x() + 20, inside.y() + 20);
    ASSERT_TRUE(eventually([&] { return reader.activeWindow() == game.id(); }));
    const auto shownOverTheGame = [&] {
        return reader.viewable(id) && reader.stackingPlace(id) > reader.stackingPlace(game.id());
    };
    EXPECT_TRUE(throughout(shownOverTheGame, 1000ms));

    // Keep On Top switched on brings the map into the top-most band: the palette stays above it.
    MenuCommands::KeepOnTop(main, false);
    ASSERT_TRUE(eventually([&] { return x11test::hasState(reader, main, "_NET_WM_STATE_ABOVE"); }));
    const auto shownOverTheMap = [&] {
        return reader.stackingPlace(id) > x11test::stackingPlace(reader, main)
            && x11test::managerStackingPlace(reader, *boat) > x11test::managerStackingPlace(reader, main);
    };
    EXPECT_TRUE(eventually(shownOverTheMap, 1000ms) && throughout(shownOverTheMap, 1500ms))
        << "the palette at " << x11test::managerStackingPlace(reader, *boat) << ", the map at "
        << x11test::managerStackingPlace(reader, main) << " in the manager's stacking";
}

// fluxbox leaves a window mapped top-most in the band of the window it is transient for.
INSTANTIATE_TEST_SUITE_P(WindowManagers, BoatWindowTest, ::testing::Values(x11test::Openbox(), x11test::Fluxbox()),
                         x11test::caseName);

} // namespace
