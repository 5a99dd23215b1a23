// Runs under a private X server (xvfb-run): a window that looks as Wine shows the Enhanced
// Client (WM_CLASS "uosa.exe", title "UOSA - Alice") is what a player's client is here.
#include "SelectorEvents.h"
#include "TestProfile.h"
#include "WineLikeWindow.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "core/ui/GameClientWindows.h"
#include "gamefiles/modFacets.h"
#include "platform/Desktop.h"
#include "platform/Services.h"
#include "platform/X11HostWindows.h"
#include "platform/fake/FakeClock.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOPosition.h"

#include <QDir>

#include <vector>

using namespace core::app;

namespace {

class WineWindowTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
        profile.useResourceFolder();
        profile.loadSettings();
        App::instance()->LogAll = true;
        // An Enhanced Client folder, as the settings name it, with its logs folder.
        const QDir ec(QDir(profile.root()).filePath("Enhanced Client"));
        QDir().mkpath(ec.filePath("logs"));
        writeFile(ec.filePath("facet00.dds"), "DDS ");
        App::instance()->mySettings->SetValue("ECPath", ec.path());
        logFile = ec.filePath("logs/corvandelpos.log");
    }

    // The game windows' titles, front to back.
    static QStringList titles()
    {
        const platform::Desktop& desktop = platform::service<platform::Desktop>();
        QStringList list;
        for (auto w = desktop.findWindow("UOWIN"); w; w = desktop.findWindow("UOWIN", w))
            list << QString::fromStdString(desktop.windowTitle(w));
        return list;
    }

    QString logFile;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
};

TEST_F(WineWindowTest, TheEnhancedClientUnderWineMakesItsSourcePresentUntilItCloses)
{
    WineLikeWindow client("uosa.exe", "UOSA - Alice");
    ASSERT_TRUE(client.opened());
    WineLikeWindow other("notepad.exe", "UOSA - Not a client");

    // The program's own desktop service, as it is made on this machine.
    const platform::Desktop& desktop = platform::service<platform::Desktop>();
    const platform::WindowHandle window = desktop.findWindow("UOWIN");
    ASSERT_NE(window, 0);
    EXPECT_EQ(desktop.windowTitle(window), "UOSA - Alice");
    EXPECT_EQ(desktop.findWindow("UOWIN", window), 0);
    const QList<WindowInstance> clients = core::ui::GetWindowInstances();
    ASSERT_EQ(clients.size(), 1);
    EXPECT_EQ(clients[0].Name, "Alice");
    EXPECT_EQ(clients[0].Type, 1);

    auto reader = std::make_shared<UOPosition>(&modFacets::FindECFolder);
    ClientSelect selector;
    selector.setECClient(reader);
    SelectorEvents events(selector);

    writeFile(logFile, "[12:00][Chat]XY:  v2,1,1500,2100,87,0,0,x,Alice\n");
    reader->Start();
    reader->Resume();
    selector.FindClients();
    EXPECT_EQ(events.events, QStringList({"Added Alice", "Followed Alice"}));
    EXPECT_EQ(reader->WindowHandle(), window);

    client.close();
    selector.FindClients();
    EXPECT_EQ(events.events, QStringList({"Added Alice", "Followed Alice", "Removed Alice", "Followed none"}));
    EXPECT_FALSE(reader->IsPresent());
    reader->Stop();
}

TEST_F(WineWindowTest, WindowsComeFrontToBackFromTheWindowManagersListElseTheRoots)
{
    WineLikeWindow older("uosa.exe", "UOSA - Older");
    WineLikeWindow newer("uosa.exe", "UOSA - Newer");
    EXPECT_EQ(titles(), QStringList({"UOSA - Newer", "UOSA - Older"})); // the root's children, top first
    older.setStackingList({newer.id(), older.id()});                    // a window manager raised Older
    EXPECT_EQ(titles(), QStringList({"UOSA - Older", "UOSA - Newer"}));
    older.setStackingList({newer.id()});
    EXPECT_EQ(titles(), QStringList({"UOSA - Newer"}));
    older.clearWindowManagerTraces();
}

// A window manager that ended (killed, or quit before it saw its last windows go) leaves its
// lists on the root, naming windows that went and none made since: the root's own children
// count then, so a game window is not missed.
TEST_F(WineWindowTest, TheListsOfAWindowManagerThatEndedAreLeftAside)
{
    WineLikeWindow client("uosa.exe", "UOSA - Alice");
    auto manager = std::make_unique<WineLikeWindow>("openbox", "Openbox");
    auto gone = std::make_unique<WineLikeWindow>("uosa.exe", "UOSA - Gone");
    manager->nameAsWindowManagerCheck();
    manager->setStackingList({gone->id()});
    EXPECT_EQ(titles(), QStringList({"UOSA - Gone"})); // a running manager's list counts
    // Gone at once: a connection's end takes its windows only when the server comes to it.
    gone->close();
    manager->close();
    EXPECT_EQ(titles(), QStringList({"UOSA - Alice"}));
    EXPECT_TRUE(platform::service<platform::Desktop>().isWindow(platform::X11HostWindows::HandleBase | client.id()));
    client.clearWindowManagerTraces();
}

} // namespace
