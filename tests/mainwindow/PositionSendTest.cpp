// The own position and the chat as the group server receives them from the main window: the
// program's group server runs as the peer, the start sequence connects to it, and the
// program's clock stands still until a test moves it.
#include "ConnectedWindowFixture.h"
#include "MessageBoxAnswer.h"

#include "core/model/MapMembers.h"
#include "groupserver/wndChat.h"

#include <QLineEdit>
#include <QTextBrowser>

using namespace core::app;
using namespace core::model;

namespace {

class PositionSendTest : public ConnectedWindowFixture {
protected:
    void SetUp() override { start(false); }
    void TearDown() override
    {
        delete wndChat::existing();
        ConnectedWindowFixture::TearDown();
    }

    void report(qint64 x, qint64 y, qint64 health = 100, bool inBattle = false, bool dead = false)
    {
        window->CharacterMoved(ann, PositionReport{x, y, 1, health, inBattle, dead});
    }

    QStringList sent() const
    {
        QStringList records;
        for (const QByteArray& payload : server.received(ServerCommand::Position))
            records << QString::fromUtf8(payload);
        return records;
    }

    /// Gives the event loop time enough for a send to reach the server.
    void settle() { QTest::qWait(150); }
};

TEST_F(PositionSendTest, AChangeIsSentAsAPositionRecord)
{
    report(1400, 1500, 75, true, false);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 1));
    EXPECT_EQ(sent(), QStringList{"1400,1500,1,75,1,0"});
    EXPECT_EQ(window->lastSendPacket(), clock->ticks());
    EXPECT_EQ(window->cSocket->LastMessage, clock->microseconds());
}

TEST_F(PositionSendTest, OneRecordPerTickAndTheLastOfABurstAtTheNextTick)
{
    report(1400, 1500);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 1));
    report(1401, 1500);
    report(1402, 1500, 60, false, true); // within the same tick
    settle();
    EXPECT_EQ(sent().size(), 1) << "a second record within one tick";

    clock->advanceTicks(1);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 2));
    EXPECT_EQ(sent(), (QStringList{"1400,1500,1,100,0,0", "1402,1500,1,60,0,1"}));
    settle();
    EXPECT_EQ(sent().size(), 2) << "the burst is sent once";

    // A change in a later tick goes out at once again.
    clock->advanceTicks(1);
    report(1403, 1500, 60, false, true);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 3));
    EXPECT_EQ(sent().last(), "1403,1500,1,60,0,1");
}

TEST_F(PositionSendTest, AReportThatChangesNothingSendsNothing)
{
    report(1400, 1500);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 1));
    clock->advanceTicks(5);
    report(1400, 1500);
    // Another character's move is not the own one.
    auto bob = makeCharacter("Bob");
    window->EnsureClientSelector().AddBrowserCharacter(bob);
    window->CharacterMoved(bob, PositionReport{10, 10, 0, 100, false, false});
    settle();
    EXPECT_EQ(sent().size(), 1);
}

TEST_F(PositionSendTest, WithoutTheLinkChangesMoveTheMapButAreNotSent)
{
    window->cSocket->IsDisconnecting = true;
    window->cSocket->Disconnect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->cSocket->IsConnected(); }, 5000));
    report(1500, 1600);
    clock->advanceTicks(1);
    report(1501, 1600);
    settle();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(window->UserMember()->X, 1501);
}

// The keep-alive: the own record again once the link has been quiet for 59 s, measured on the
// program's clock, whatever the followed character does.
TEST_F(PositionSendTest, TheKeepAliveIsSentOnlyAfter59SecondsOfSilence)
{
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    window->tmrPoll->stop(); // the test ticks it
    clock->advanceMilliseconds(58'999);
    window->tmrPoll_Action();
    settle();
    EXPECT_TRUE(sent().isEmpty()) << "the login's messages count as traffic";

    clock->advanceMilliseconds(1);
    window->tmrPoll_Action();
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 1));
    EXPECT_EQ(sent(), QStringList{"1323,1624,1,100,0,0"});
    EXPECT_EQ(window->cSocket->LastMessage, clock->microseconds());
    EXPECT_TRUE(profile.logMessages().contains("Preparing timed update packet for server."));

    // A routed position 20 s before the next tick resets the quiet time; that tick sends nothing.
    clock->advanceMilliseconds(40'000);
    report(1400, 1500, 80, true, true);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 2));
    const qint64 routedTick = window->lastSendPacket();
    clock->advanceMilliseconds(20'000);
    window->tmrPoll_Action();
    settle();
    EXPECT_EQ(sent().size(), 2);

    // A dead character that stands still: its flags go out as the last routed record had them.
    clock->advanceMilliseconds(39'000);
    window->tmrPoll_Action();
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 3));
    EXPECT_EQ(sent().last(), "1400,1500,1,80,1,1");
    EXPECT_EQ(window->lastSendPacket(), routedTick) << "the keep-alive leaves the routing's throttle alone";
}

TEST_F(PositionSendTest, WithoutAnyMessageYetTheKeepAliveSendsAtOnce)
{
    window->cSocket->LastMessage.reset();
    window->tmrPoll_Action();
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Position, 1));
}

TEST_F(PositionSendTest, NoKeepAliveBeforeAnyPlaceWasReported)
{
    window->UserMember()->PositionKnown = false;
    window->cSocket->LastMessage.reset();
    window->tmrPoll_Action();
    settle();
    EXPECT_TRUE(sent().isEmpty()) << "the stand-in place is no position of ours";
}

TEST_F(PositionSendTest, ActivePollingOffOrNoLinkSendsNoKeepAlive)
{
    App::instance()->mySettings->SetValue("ActivePolling", "False");
    clock->advanceMilliseconds(600'000);
    window->tmrPoll_Action();
    settle();
    EXPECT_TRUE(sent().isEmpty());

    App::instance()->mySettings->SetValue("ActivePolling", "True");
    window->cSocket->IsDisconnecting = true;
    window->cSocket->Disconnect();
    window->tmrPoll_Action();
    settle();
    EXPECT_TRUE(sent().isEmpty());
}

// The server's message is the main window's box, shown over it.
TEST_F(PositionSendTest, AServerMessageOpensOverTheMainWindow)
{
    window->setGeometry(20, 20, 600, 400);
    MessageBoxAnswer answer(Qt::Key_Return);
    server.command("message " + GroupServerPeer::arg("Maintenance at noon"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.seen.isEmpty(); }, 5000));
    EXPECT_EQ(answer.seen.first().text, "Message from server:\nMaintenance at noon");
    EXPECT_EQ(answer.seen.first().window, window);
    EXPECT_TRUE(answer.seen.first().overWindow);
}

// The chat window sends through the main window's link: a line typed and sent with Return
// reaches the server as a chat message, and another member's line arrives in the window.
TEST_F(PositionSendTest, TheChatWindowTalksThroughTheMainWindowsLink)
{
    wndChat& chat = *wndChat::instance();
    QTest::keyClicks(chat.txtSend, "Hello group");
    QTest::keyClick(chat.txtSend, Qt::Key_Return);
    ASSERT_TRUE(server.waitForReceived(ServerCommand::Chat, 1));
    EXPECT_TRUE(server.received(ServerCommand::Chat).first().contains("Hello group"));
    EXPECT_TRUE(chat.ChatView->document()->toPlainText().contains("Me: Hello group"));

    server.command("chat " + GroupServerPeer::arg("Bob") + " " + GroupServerPeer::arg("Hello Wanderer"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return chat.ChatView->document()->toPlainText().contains("Bob: Hello Wanderer"); }, 5000));
}

} // namespace
