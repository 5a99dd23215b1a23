// The administration window against the program's group server: kick, ban and broadcast as the
// server receives them, and the invitation link read back by the program's link reader.
#include "GroupFixture.h"

#include "core/links/InviteLink.h"
#include "groupserver/wndAdmin.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace {

// Logs three sockets in to one server as Ann, Bob and Cy, and opens the window on Ann's, the one
// the server is told to treat as administrator. All three live in this process, so a test can
// watch both what the server receives and what happens to the members it concerns.
class AdminWindowTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        selectNetwork("Guild", "secret", server.port());
        const std::pair<const char*, ClientSocket*> members[] = {{"Ann", &admin}, {"Bob", &bob}, {"Cy", &cy}};
        for (int i = 0; i < 3; ++i) {
            const auto& [name, socket] = members[i];
            // The sockets share one settings object, so the name is changed before each login to
            // give every socket its own.
            settings->SetValue("DisplayName", name);
            socket->Host = &hosts[i];
            ASSERT_TRUE(logIn(*socket)) << name;
            // Each tells the others where it stands, so the others list it.
            socket->SendMessage(ServerCommand::Position, QStringLiteral("1,1,1,100,0,0"));
        }
        // Ann is not in her own list, so two entries mean that both others have arrived. The
        // window takes its rows from the list as it opens, so it must not be created earlier.
        ASSERT_TRUE(QTest::qWaitFor([&] { return admin.Clients.size() == 2; }, 5000));
        ASSERT_TRUE(admin.IsAdmin);
        window.emplace(admin);
        window->show();
    }
    void TearDown() override
    {
        // Members are destroyed only after TearDown, so without this the window would still exist
        // while the base fixture is taken down.
        window.reset();
        GroupTest::TearDown();
    }
    void select(const QString& name)
    {
        const auto rows = window->lstUsers->findItems(name, Qt::MatchExactly);
        // A failed assertion leaves only this helper; the calling test would go on with nothing
        // selected.
        ASSERT_EQ(rows.size(), 1);
        rows.at(0)->setSelected(true);
    }
    QStringList rows() const
    {
        QStringList names;
        for (int i = 0; i < window->lstUsers->count(); ++i)
            names << window->lstUsers->item(i)->text();
        return names;
    }

    // Declared before the sockets and therefore destroyed after them. The network name and
    // password match those selected in SetUp.
    GroupServerPeer server{{"--network", "Guild", "--password", "secret", "--admin", "Ann"}};
    FakeHost hosts[3];
    ClientSocket admin, bob, cy;
    MessageBoxAnswer boxes;
    std::optional<wndAdmin> window;
};

TEST_F(AdminWindowTest, ItOpensOnTheMessagingTabListingTheMembersOfThatMoment)
{
    EXPECT_EQ(window->windowTitle(), "Admin Options");
    EXPECT_EQ(window->size(), QSize(502, 447));
    EXPECT_EQ(window->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(window->TabPanel1->tabText(0), "Messaging");
    EXPECT_EQ(window->TabPanel1->tabText(1), "Users");
    EXPECT_EQ(rows(), (QStringList{"Bob", "Cy"}));
    EXPECT_TRUE(window->lstUsers->selectedItems().isEmpty());
}

TEST_F(AdminWindowTest, KickAndBanSendTheNameAndTheReasonAsTyped)
{
    // Without a reason nothing goes, and the selection stays.
    select("Bob");
    QTest::mouseClick(window->btnKick, Qt::LeftButton);
    // That nothing arrives cannot be waited for, so a message sent by mistake gets a moment to
    // reach the server.
    QTest::qWait(50);
    EXPECT_TRUE(server.received(ServerCommand::Kick).isEmpty());
    EXPECT_EQ(window->lstUsers->selectedItems().size(), 1);

    // The reason contains the character that separates it from the name; it goes out unescaped, so
    // only the first "|" divides the two.
    window->txtReason->setText("spam | again");
    QTest::mouseClick(window->btnKick, Qt::LeftButton);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Kick, 1));
    EXPECT_EQ(server.received(ServerCommand::Kick).at(0), "Bob|spam | again");
    EXPECT_TRUE(window->txtReason->text().isEmpty());
    // The cleared selection also matters for the next step, where Cy has to be the only row
    // selected.
    EXPECT_TRUE(window->lstUsers->selectedItems().isEmpty());

    select("Cy");
    window->txtReason->setText("cheating");
    QTest::mouseClick(window->btnBan, Qt::LeftButton);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Ban, 1));
    EXPECT_EQ(server.received(ServerCommand::Ban).at(0), "Cy|cheating");

    // The server carried both out; the window's list stays as it was opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bob.IsDisconnecting && cy.IsDisconnecting && admin.Clients.isEmpty(); }, 5000));
    // A member who was removed must not come back by itself, so no reconnection may be pending.
    EXPECT_FALSE(bob.tmrReconnect.IsRunning());
    EXPECT_FALSE(cy.tmrReconnect.IsRunning());
    EXPECT_EQ(rows(), (QStringList{"Bob", "Cy"}));
}

TEST_F(AdminWindowTest, KickAndBanNeedTheLinkAndTheAdministratorsRight)
{
    select("Bob");
    window->txtReason->setText("why");
    // Each click lacks just one condition: first the right while the link is up, then the link
    // while the right is there.
    admin.IsAdmin = false;
    QTest::mouseClick(window->btnKick, Qt::LeftButton);
    admin.IsAdmin = true;
    admin.IsDisconnecting = true;
    admin.Disconnect();
    QTest::mouseClick(window->btnBan, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_TRUE(server.received(ServerCommand::Kick).isEmpty());
    EXPECT_TRUE(server.received(ServerCommand::Ban).isEmpty());
    // The reason is cleared only when something was sent, so after two refusals it is still there.
    EXPECT_EQ(window->txtReason->text(), "why");
}

TEST_F(AdminWindowTest, ABroadcastReachesEveryMember)
{
    // The check for exactly one broadcast further down also proves that this click sent nothing.
    QTest::mouseClick(window->btnSend, Qt::LeftButton); // an empty message goes nowhere
    window->txtMessage->setText("  Meeting at <b>noon</b> ");
    // Emptied first, so that a value found after the click must come from this broadcast.
    admin.LastMessage.reset();
    QTest::mouseClick(window->btnSend, Qt::LeftButton);
    EXPECT_TRUE(window->txtMessage->text().isEmpty());
    EXPECT_TRUE(admin.LastMessage.has_value());
    // One box for each of the three members, the sender included.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 3; }, 5000));
    // Spaces at both ends and the markup arrive unchanged.
    EXPECT_EQ(server.received(ServerCommand::Broadcast), QList<QByteArray>{"  Meeting at <b>noon</b> "});
    for (const auto& box : boxes.seen)
        EXPECT_EQ(box.text, "Message from server:\n  Meeting at <b>noon</b> ");

    admin.IsDisconnecting = true;
    admin.Disconnect();
    window->txtMessage->setText("lost");
    QTest::mouseClick(window->btnSend, Qt::LeftButton);
    EXPECT_EQ(window->txtMessage->text(), "lost");
}

TEST_F(AdminWindowTest, TheInviteLinkReadsBackWithThePasswordIntact)
{
    // The first name holds "&" and "=", which would split the link's query if left unescaped. The
    // password "ab" is YWI= in Base64, and its "=" is written as %3D. The long password passes 57
    // bytes, which fill one 76-character line of wrapped Base64, so a line break would show up in
    // the link. A null ending is not compared.
    const struct {
        const char* name;
        const char* address;
        qint64 port;
        const char* password;
        const char* ending; // how the link ends
    } cases[] = {
        {"My Guild & Co=1", "group.example.org", 12000, "ab", "&p=12000&w=YWI%3D"},
        {"Guild", "127.0.0.1", 12000, "", "&p=12000&w="},
        {"Long", "10.0.0.2", 7, "a password far longer than fifty-seven bytes, with ümlauts + slashes / and = signs", nullptr},
    };
    for (const auto& c : cases) {
        // The alias differs from every name in the table, so a link carrying the alias instead of
        // the name would fail.
        App::instance()->SelectedNetwork =
            std::make_shared<ServerInfo>("Alias", QString::fromUtf8(c.name), c.address, c.port, QString::fromUtf8(c.password));
        QTest::mouseClick(window->btnCopyInvite, Qt::LeftButton);
        const QString link = QGuiApplication::clipboard()->text();
        EXPECT_TRUE(link.startsWith("zvserver://n=")) << link.toStdString();
        EXPECT_FALSE(link.contains('\n')) << link.toStdString();
        if (c.ending)
            EXPECT_TRUE(link.endsWith(QString::fromUtf8(c.ending))) << link.toStdString();
        const ServerInfo read = core::links::InviteLink::Read(link);
        EXPECT_EQ(read.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(read.Address, QString::fromUtf8(c.address));
        EXPECT_EQ(read.Port, c.port);
        EXPECT_EQ(read.Password, QString::fromUtf8(c.password));
    }
    // Without a selected network the clipboard keeps what it has.
    QGuiApplication::clipboard()->setText("kept");
    // The clipboard still held the last link of the loop; the text set above makes a further copy
    // noticeable.
    App::instance()->SelectedNetwork.reset();
    QTest::mouseClick(window->btnCopyInvite, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

} // namespace
