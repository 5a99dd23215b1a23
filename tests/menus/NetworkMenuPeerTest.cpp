// The File menu's networks against the program's own group server: choosing a network logs in,
// "Disconnect" ends the link for good, and after a kick or a refused login choosing the
// network again logs in again.
#include "GroupServerPeer.h"
#include "ModalScript.h"
#include "TestProfile.h"
#include "MenuFixture.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/ServerCommand.h"
#include "groupserver/records/ServerInfo.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/wndMain.h"
#include "platform/fake/FakeClock.h"

#include <QTest>

using core::app::App;

namespace {

// Runs the real main window and its socket against a server started for the test; only the menu
// pop-up and the clock are replaced.
class NetworkMenuPeerTest : public ProfileTest {
protected:
    // Each test calls this itself, as the server's arguments differ. The server comes first
    // because its port goes into the network's record, and the window last, once settings, network
    // and connection service are in place.
    void start(const QStringList& serverArguments)
    {
        server = std::make_unique<GroupServerPeer>(serverArguments);
        ASSERT_TRUE(server->running());
        profile.useResourceFolder();
        profile.loadSettings().SetValue("CenterOnPlayer", false);
        App::instance()->mySettings->SetValue("DisplayName", "Tester");
        App::instance()->Networks << std::make_shared<ServerInfo>("", "Demo", "127.0.0.1", server->port(), "demo");
        // The menus really connect, to the server of the test.
        platform::service<MainWindowServices>().OpenConnection = {};
        window = wndMain::instance();
        menus = std::make_shared<ScriptedMenus>();
        window->cMap->setMenuServices(menus);
    }
    // Runs before the fixture's members are destroyed, so the window goes while the server and the
    // fake clock still exist.
    void TearDown() override { delete wndMain::existing(); }

    void choose(const QStringList& path)
    {
        menus->path = path;
        window->PopUpMainMenu(QPoint());
    }
    // The count runs from the server's start, so a second login is awaited as 2, not as 1 more.
    // Gives false after five seconds.
    bool waitForLogins(int count) { return QTest::qWaitFor([&] { return server->count("login ") >= count; }, 5000); }

    std::unique_ptr<GroupServerPeer> server;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    wndMain* window = nullptr;
    std::shared_ptr<ScriptedMenus> menus;
};

TEST_F(NetworkMenuPeerTest, ANetworkLogsInAndDisconnectEndsTheLinkForGood)
{
    start({});
    choose({"File", "Network", "Demo"});
    ASSERT_TRUE(waitForLogins(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->cSocket->IsConnected(); }, 5000));

    choose({"File", "Network", "Disconnect"});
    // The server must have seen the link close before its connections are counted, or the number
    // would not be a settled base.
    ASSERT_TRUE(server->waitForLine("closed "));
    const int connections = server->count("connected ");
    // 61 seconds, just past a minute. The fake clock moves only when told to, so the reconnect
    // timer is then polled by hand.
    clock->advanceMicroseconds(61'000'000);
    window->cSocket->tmrReconnect.Poll();
    // Real time for an unwanted connection to reach the server; without it the count could match
    // merely because it was read too early.
    QTest::qWait(300);
    EXPECT_EQ(server->count("connected "), connections) << "no reconnect after a minute";
    EXPECT_FALSE(window->cSocket->IsConnected());
}

TEST_F(NetworkMenuPeerTest, AfterAKickChoosingTheNetworkLogsInAgain)
{
    start({});
    choose({"File", "Network", "Demo"});
    ASSERT_TRUE(waitForLogins(1));
    ModalScript script;
    // Scripted before the kick, since the message box comes up while the test waits for events.
    // The kick names the display name set in start().
    script.press("OK");
    server->command("kick Tester " + GroupServerPeer::arg("enough"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.stepsLeft() == 0; }, 5000));
    // The old link must be down before the network is chosen again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->cSocket->IsConnected(); }, 5000));
    EXPECT_TRUE(script.shown.first().text.startsWith("You have been kicked!"));

    choose({"File", "Network", "Demo"});
    EXPECT_TRUE(waitForLogins(2));
}

TEST_F(NetworkMenuPeerTest, AfterARefusedNameChoosingTheNetworkAgainLogsIn)
{
    start({"--taken", "Taken"});
    // Set after start(), which stores "Tester" and would overwrite it.
    App::instance()->mySettings->SetValue("DisplayName", "Taken");
    ModalScript script;
    script.press("OK");
    choose({"File", "Network", "Demo"});
    ASSERT_TRUE(server->waitForLine("refused "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.stepsLeft() == 0; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->cSocket->IsConnected(); }, 5000));

    App::instance()->mySettings->SetValue("DisplayName", "Tester");
    choose({"File", "Network", "Demo"});
    EXPECT_TRUE(waitForLogins(1));
}

} // namespace
