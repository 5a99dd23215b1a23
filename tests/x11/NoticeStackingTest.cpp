// Runs under a private X server with the program's windows on it (Qt's xcb platform), under
// openbox: every notice stands above the program's windows that stay on top, a top-most main
// window and the boat window, so that it is seen whole and the program does not look frozen.
#include "ProgramWindowFixture.h"
#include "ToolkitWindow.h"
#include "WineLikeWindow.h"

#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "menus/MenuCommands.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11HostWindows.h"
#include "settings/wndSettings.h"
#include "travel/BoatButton.h"
#include "travel/modGlobal.h"
#include "travel/wndBoat.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using x11test::eventually;

class NoticeStackingTest : public ProgramWindowFixture {
protected:
    NoticeStackingTest() : ProgramWindowFixture(x11test::Openbox()) {}
    void TearDown() override
    {
        modGlobal::Current_Char.reset();
        ProgramWindowFixture::TearDown();
    }

    // `notice` stands above `below`, in the manager's list and on the screen.
    void expectAbove(QWidget& notice, QWidget& below, const char* what)
    {
        EXPECT_GT(x11test::managerStackingPlace(reader, notice), x11test::managerStackingPlace(reader, below)) << what;
        EXPECT_GT(x11test::stackingPlace(reader, notice), x11test::stackingPlace(reader, below)) << what;
    }
};

// File > Check for Updates tells its answer in a notice of no window of its own; a large
// top-most main window would hide it wholly, and the notice holds the main window meanwhile.
// Settings' folder windows are modal as well: the one of the resource path's "..." stands above
// the top-most main window too.
TEST_F(NoticeStackingTest, ANoticeOfNoWindowAndAFolderWindowStandAboveATopMostMainWindow)
{
    store->SetValue("OnTop", true);
    wndMain& w = start(QRect(0, 0, 780, 560));
    ASSERT_TRUE(eventually([&] { return x11test::hasState(reader, w, "_NET_WM_STATE_ABOVE"); }));

    {
        QString text;
        x11test::DialogWatcher watcher(reader, [&](QWidget& notice) {
            text = static_cast<QMessageBox&>(notice).text();
            expectAbove(notice, w, "over the top-most main window");
        });
        MenuCommands::CheckForUpdates();
        EXPECT_EQ(watcher.looked, 1);
        EXPECT_TRUE(text.startsWith("Couldn't check for updates")) << text.toStdString();
    }

    MenuCommands::Settings();
    auto* settings = wndSettings::existing();
    ASSERT_TRUE(settings && x11test::shownOnServer(reader, *settings));
    QString title;
    x11test::DialogWatcher folderWatcher(reader, [&](QWidget& folder) {
        title = folder.windowTitle();
        expectAbove(folder, w, "the folder window over the top-most main window");
    });
    settings->btnResourceBrowse->click(); // returns once the watcher has closed the folder window
    EXPECT_EQ(folderWatcher.looked, 1);
    EXPECT_EQ(title, "Select Resource Path");
    settings->close();
}

// The boat window stays on top over the main window, where the notice of a phrase that was not
// typed opens: the notice stands above the boat window.
TEST_F(NoticeStackingTest, TheNoticeOfABoatButtonStandsAboveTheBoatWindow)
{
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> display{platform::X11HostWindows::open(),
                                                                                  nullptr};
    wndMain& w = start(QRect(100, 60, 500, 400));
    wndBoat* boat = wndBoat::ShowOver(&w, w);
    ASSERT_TRUE(x11test::shownOnServer(reader, *boat));
    auto closed = std::make_unique<WineLikeWindow>("uosa.exe", "UOSA - Ann");
    modGlobal::Current_Char = WindowInstance("Ann", platform::X11HostWindows::HandleBase | closed->id(),
                                             core::model::ClientType::Enhanced);
    closed.reset(); // the game has closed its window

    QString text;
    x11test::DialogWatcher watcher(reader, [&](QWidget& notice) {
        text = static_cast<QMessageBox&>(notice).text();
        expectAbove(notice, *boat, "over the boat window");
        expectAbove(notice, w, "over the main window");
    });
    auto* stop = boat->findChild<BoatButton*>("btnStop");
    ASSERT_TRUE(stop);
    const QPoint centre = stop->mapToGlobal(stop->rect().center());
    x11test::fakeClick(centre.x(), centre.y());
    EXPECT_TRUE(eventually([&] { return watcher.looked == 1; }));
    EXPECT_EQ(text, "\"/s Stop\" was not typed into the game: the game window has closed.");
}

} // namespace
