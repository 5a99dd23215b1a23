// The File menu: its tree in each state of the networks and the link, the networks chosen by
// their tag whatever their names spell, and each command's calls.
#include "MenuFixture.h"

#include "core/app/App.h"
#include "core/app/Version.h"
#include "core/model/MapMembers.h"
#include "groupserver/records/ServerInfo.h"
#include "groupserver/wndAdmin.h"
#include "mapview/MapPopupMenu.h"
#include "core/ui/WindowExtensions.h"

#include <QLineEdit>

#include <QTcpServer>
#include <QTest>

using core::app::App;
using Network = std::shared_ptr<ServerInfo>;

namespace {

Network network(const QString& alias, const QString& name, const QString& address = "127.0.0.1", qint64 port = 12000)
{
    return std::make_shared<ServerInfo>(alias, name, address, port, "secret");
}

class FileMenuTest : public MenuFixture {
protected:
    // The tree is built anew on each call and shows the state at that moment, so call it again
    // after a change. The returned pointer owns the entries: keep it as long as a reference into
    // them is used.
    std::unique_ptr<MapMenuEntry> file() { return frame->Menu("File"); }
    QStringList networkTexts() { return textsOf(*file()->Child("Network")); }

    /// Connects the host's socket to a listener of the test's own.
    void connectSocket()
    {
        // Port 0 lets the system pick a free port, which serverPort() can tell only once listen()
        // has succeeded.
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
        host.socket.Address = "127.0.0.1";
        host.socket.Port = listener.serverPort();
        host.socket.Connect();
        // qWaitFor keeps the event loop running while it polls, so the socket's signals can
        // arrive; it gives up after five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.socket.IsConnected(); }, 5000));
    }
    void addMember(const QString& name)
    {
        // The tests look only at whether Clients is emptied afterwards, so one member is enough.
        host.socket.Clients << std::make_shared<core::model::MapMembers>(name + "|10,10,1,100,0,0", store);
    }

    // A member rather than a local of connectSocket(), because a QTcpServer stops listening when
    // it is destroyed and the link has to last until the test ends.
    QTcpServer listener;
};

TEST_F(FileMenuTest, TheMenuReadsAsItsTableHasIt)
{
    const auto menu = file();
    EXPECT_EQ(textsOf(*menu), QStringList({"Network", "-", "Check for Updates", "Settings", "-", "About", "Discord",
                                           "Web Site", "-", "Donate", "-", "Exit"}));
    // This covers the top level only. The "Disconnect" inside "Network" is disabled at this point
    // and the loop doesn't reach it.
    for (const auto& entry : menu->Children) {
        EXPECT_TRUE(entry->Enabled);
        EXPECT_FALSE(entry->Checked);
    }
}

TEST_F(FileMenuTest, TheNetworkSubmenuFollowsTheNetworksAndTheLink)
{
    // No network, no rights, no link: only a disabled "Disconnect", without a separator.
    EXPECT_EQ(networkTexts(), QStringList{"Disconnect"});
    EXPECT_FALSE(file()->Child("Network")->Child("Disconnect")->Enabled);
    // The right alone brings the admin entry, even with no link. There is still no separator,
    // because that comes with the listed networks.
    host.socket.IsAdmin = true;
    EXPECT_EQ(networkTexts(), QStringList({"Admin Options", "Disconnect"}));

    // An empty alias lists the name; the selected network (the very object) is checked.
    const Network alpha = network("", "Alpha");
    const Network beta = network("Bee", "Beta");
    App::instance()->Networks << alpha << beta;
    App::instance()->SelectedNetwork = beta;
    host.socket.IsAdmin = false;
    // Held in a variable because `networks` below refers into this tree.
    const auto menu = file();
    const MapMenuEntry& networks = *menu->Child("Network");
    EXPECT_EQ(textsOf(networks), QStringList({"Alpha", "Bee", "-", "Disconnect"}));
    EXPECT_FALSE(networks.Children[0]->Checked);
    EXPECT_TRUE(networks.Children[1]->Checked);
    EXPECT_EQ(*networks.Children[0]->TagAs<Network>(), alpha);
    EXPECT_TRUE(networks.Children[2]->IsSeparator());

    // A network of the same name that is another object is not the selected one.
    App::instance()->SelectedNetwork = network("Bee", "Beta");
    EXPECT_FALSE(file()->Child("Network")->Child("Bee")->Checked);

    connectSocket();
    EXPECT_TRUE(file()->Child("Network")->Child("Disconnect")->Enabled);
}

TEST_F(FileMenuTest, NetworksNamedLikeCommandsOrLinesAreChosenAsNetworksAndShownAsTheyStand)
{
    // Choosing by text would go wrong here: the network "Exit" would quit, and "Disconnect"
    // appears twice in the submenu, the network first and the command last.
    for (const QString name : {"Exit", "-", "A&B", "Disconnect", "disconnect", "About"}) {
        SCOPED_TRACE(name.toStdString());
        // List, selection and record are set afresh each round, so the result of an earlier name
        // can't satisfy the checks for this one.
        App::instance()->Networks = {network("", name)};
        App::instance()->SelectedNetwork.reset();
        host.opened.clear();

        const auto menu = file();
        const MapMenuEntry& entry = *menu->Child("Network")->Children[0];
        EXPECT_FALSE(entry.IsSeparator());
        // EntryFor() leads from an action back to the entry of this very tree, compared by address
        // below, so `menu` has to outlive the pop-up.
        MapPopupMenu popup(*menu);
        const QList<QAction*> networks = popup.Menu().actions().first()->menu()->actions();
        EXPECT_FALSE(networks.first()->isSeparator());
        // Qt reads a single "&" in an action's text as a mnemonic mark, so "A&B" has to be passed
        // as "A&&B" to be shown as it stands.
        EXPECT_EQ(networks.first()->text(), MapPopupMenu::PlainText(name)) << "every \"&\" is a character";
        EXPECT_EQ(popup.EntryFor(networks.first()), &entry);

        choose({"File", "Network", name});
        EXPECT_EQ(App::instance()->SelectedNetwork, App::instance()->Networks.first());
        EXPECT_EQ(host.opened, QStringList{"127.0.0.1:12000"});
        EXPECT_FALSE(App::instance()->quitRequested());
    }
}

TEST_F(FileMenuTest, ANetworkIsStoredBeforeTheLinkIsMadeAnew)
{
    const Network demo = network("My Demo", "Demo", "127.0.0.1", 12345);
    App::instance()->Networks << demo;
    addMember("Aldric");
    host.socket.IsDisconnecting = true; // as a kick left it
    choose({"File", "Network", "My Demo"});

    // The setting holds the network's name, "Demo", not the alias "My Demo" that the menu lists.
    EXPECT_EQ(store->GetText("SelectedNetwork", ""), "Demo");
    EXPECT_EQ(App::instance()->SelectedNetwork, demo);
    // An ASSERT, since the checks below call first() on lists filled at the connection attempt.
    ASSERT_EQ(host.opened, QStringList{"127.0.0.1:12345"});
    EXPECT_TRUE(host.settingsAtConnection.first().contains("Demo")) << "in the file before the attempt";
    // The flag set above has to be cleared before the attempt, not merely by the end of the
    // choice.
    EXPECT_EQ(host.disconnectingAtConnection, QList<bool>{false});
    EXPECT_TRUE(host.socket.Clients.isEmpty());
    EXPECT_FALSE(mapWindow().topmost);

    // Choosing the checked network again makes the link again.
    choose({"File", "Network", "My Demo"});
    EXPECT_EQ(host.opened.size(), 2);
}

TEST_F(FileMenuTest, ANetworkThatNamesNoServerIsStoredButNotJoined)
{
    const struct {
        const char* name;
        const char* address;
        qint64 port;
    } cases[] = {{"NoAddress", "", 12000}, {"NoPort", "127.0.0.1", 0}, {"", "127.0.0.1", 12000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        App::instance()->Networks = {network("Shown", c.name, c.address, c.port)};
        choose({"File", "Network", "Shown"});
        EXPECT_EQ(App::instance()->SelectedNetwork, App::instance()->Networks.first());
        // The fallback "unset" matches no name in the table, so a setting that was never written
        // fails here.
        EXPECT_EQ(store->GetText("SelectedNetwork", "unset"), QString(c.name));
        EXPECT_TRUE(host.opened.isEmpty());
    }
}

TEST_F(FileMenuTest, TheDefaultDisplayNameInAnyCaseRefusesEveryNetwork)
{
    const Network kept = network("", "Kept");
    App::instance()->Networks << network("", "Demo");
    App::instance()->SelectedNetwork = kept;
    // The element type is spelled out because it can't be deduced from string literals mixed with
    // nullptr.
    for (const char* name : std::initializer_list<const char*>{"NewUser", "newuser", "NEWUSER", "nEwUsEr", nullptr}) {
        SCOPED_TRACE(name ? name : "(none stored)");
        if (name) {
            store->SetValue("DisplayName", name);
        } else {
            // No name stored: the default applies.
            App::instance()->mySettings = std::make_unique<core::settings::AppSettings>();
            // The assignment above destroyed the old settings object, so `store` must be pointed
            // at the new one before it is read again.
            store = App::instance()->mySettings.get();
        }
        // The answer is queued before the choice, because the message box holds up choose() until
        // it is closed. A new script each round keeps the count of shown boxes at one.
        ModalScript script;
        script.press("OK");
        choose({"File", "Network", "Demo"});
        ASSERT_EQ(script.shown.size(), 1);
        EXPECT_EQ(script.shown.first().text, "Please change your Display Name from the default in File > Settings.");
        // The refusal comes before anything is changed: neither the selection, the stored setting
        // nor the link is touched.
        EXPECT_EQ(App::instance()->SelectedNetwork, kept);
        EXPECT_FALSE(store->Contains("SelectedNetwork"));
        EXPECT_TRUE(host.opened.isEmpty());
    }
}

TEST_F(FileMenuTest, DisconnectForgetsTheNetworkButNotItsSetting)
{
    const Network demo = network("", "Demo");
    App::instance()->Networks << demo;
    // This comes before the link and the member are set up, because choosing a network empties
    // Clients itself and would hide what "Disconnect" does.
    choose({"File", "Network", "Demo"});
    connectSocket();
    addMember("Aldric");
    choose({"File", "Network", "Disconnect"});

    EXPECT_EQ(App::instance()->SelectedNetwork, nullptr);
    // Only the selection in memory is dropped; the name written by the earlier choice stays in the
    // settings.
    EXPECT_EQ(store->GetText("SelectedNetwork", ""), "Demo");
    EXPECT_TRUE(host.socket.IsDisconnecting);
    EXPECT_FALSE(host.socket.IsConnected());
    EXPECT_TRUE(host.socket.Clients.isEmpty());
    EXPECT_FALSE(host.socket.tmrReconnect.IsRunning()) << "a link closed on purpose is not retried";
}

TEST_F(FileMenuTest, TheWebPagesOpenInTheBrowserOrTheUserIsToldWhere)
{
    choose({"File", "Discord"});
    choose({"File", "Web Site"});
    choose({"File", "Donate"});
    const std::vector<std::string> pages{core::app::Version::DiscordAddress().toStdString(),
                                         core::app::Version::WebSiteAddress().toStdString(),
                                         core::app::Version::DonateAddress().toStdString()};
    EXPECT_EQ(profile.desktopServices().openedUrls, pages);
    for (const std::string& page : pages)
        EXPECT_NE(page.find(".example"), std::string::npos) << page;

    // From here on the browser refuses to open, so the address has to reach the user in a message
    // box instead.
    profile.desktopServices().browserOpens = false;
    ModalScript script;
    script.press("OK");
    choose({"File", "Web Site"});
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_TRUE(script.shown.first().text.contains(core::app::Version::WebSiteAddress()));
}

TEST_F(FileMenuTest, CheckForUpdatesSaysWhyItFoundNothing)
{
    ModalScript script;
    script.press("OK");
    choose({"File", "Check for Updates"});
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_TRUE(script.shown.first().text.startsWith("Couldn't check for updates: "));
    // The prefix alone would pass the check above; the greater length proves that a reason follows
    // it.
    EXPECT_GT(script.shown.first().text.size(), QString("Couldn't check for updates: ").size());
}

TEST_F(FileMenuTest, ExitQuits)
{
    choose({"File", "Exit"});
    EXPECT_TRUE(App::instance()->quitRequested());
}

TEST_F(FileMenuTest, AdminOptionsOpensOverTheMapsWindow)
{
    host.socket.IsAdmin = true;
    ModalScript script;
    QWidget* parent = nullptr;
    // This step runs while the dialog is open. The parent is read here because the dialog may be
    // gone once choose() returns, and reject() is what lets choose() return.
    script.then([&](QWidget* dialog) {
        parent = dialog->parentWidget();
        static_cast<QDialog*>(dialog)->reject();
    });
    choose({"File", "Network", "Admin Options"});
    // Shows that the step above really ran, without which `parent` would still be null.
    EXPECT_EQ(script.stepsLeft(), 0);
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_EQ(script.shown.first().title, "Admin Options");
    EXPECT_EQ(parent, map.get());
}

} // namespace

TEST_F(FileMenuTest, SettingsOpensTheOneSettingsWindow)
{
    // Set beforehand so that the check further down can tell whether opening the settings takes
    // the map off the top.
    core::ui::WindowExtensions::Topmost(*map, true);
    // No ModalScript is needed, since the window isn't modal and the choice returns while it stays
    // open.
    choose({"File", "Settings"});
    wndSettings* window = wndSettings::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Settings");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(core::ui::WindowExtensions::Topmost(*map));
    // Again while open: the same window, its edits kept.
    window->fldName->setText("typed");
    // A rebuilt window would fail the pointer check, and one reloaded from the settings would lose
    // "typed".
    choose({"File", "Settings"});
    EXPECT_EQ(wndSettings::existing(), window);
    EXPECT_EQ(window->fldName->text(), "typed");
}
