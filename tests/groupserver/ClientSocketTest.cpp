// The client side of the group-server protocol against the program's own group server, run as
// a process of its own.
#include "GroupFixture.h"

#include "ModalScript.h"
#include "core/model/MemberRecord.h"
#include "groupserver/ServerPayload.h"

#include <QMessageBox>
#include <QTcpServer>
#include <QTextBrowser>
#include <QTextDocument>

#include <optional>

namespace {

// Each test runs one or more client sockets against a group server in a process of its own and
// steers that server with text commands such as "member" or "drop". What the server saw is read
// back from its trace through count and received, and what the client made of it from its signals,
// member list, boxes and recording host. Because the server outlives the sockets within a test,
// its counts add up, and a test that runs several rounds compares them with a number taken
// beforehand. Program time stands still unless a test advances it, while qWait and qWaitFor run in
// real time and let the event loop work.
class ClientSocketTest : public GroupTest {
protected:
    // The base class has to go first, since it loads the settings and the user's name. The server
    // is a member and already runs by now, so its port is known.
    void SetUp() override
    {
        GroupTest::SetUp();
        selectNetwork("Guild", "secret", server.port());
    }
    /// Ends `member`'s link as the File menu does and waits until the server saw it go.
    void logOut(ClientSocket& member)
    {
        // The number is taken before the link ends, so the line of an earlier member does not
        // satisfy the wait.
        const int left = server.count("left ");
        // Disconnect reports the end of the link before it returns, so the flag must already be
        // set then. Otherwise the end would look like a lost link.
        member.IsDisconnecting = true;
        member.Disconnect();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.count("left ") > left; }, 5000));
    }
    /// Runs until the socket reported `count` link ends.
    bool waitForErrors(QSignalSpy& errors, int count) { return QTest::qWaitFor([&] { return errors.size() >= count; }, 5000); }

    // Declared before the socket and so destroyed after it: the client is gone before its server
    // is. The two networks differ in having a password or an empty one, "Ann" is the
    // administrator, and "Zed" is a name no client can take.
    GroupServerPeer server{{"--network", "Guild", "--password", "secret", "--network", "Open", "--password", "",
                            "--admin", "Ann", "--taken", "Zed", "--trace-digests"}};
    ClientSocket socket;
    // Optional, so that a test which needs to act while a box is open can remove it and use a
    // ModalScript instead.
    std::optional<MessageBoxAnswer> boxes{std::in_place};
};

TEST_F(ClientSocketTest, TheLoginAnswersEachQuestionInTurn)
{
    ASSERT_TRUE(logIn(socket));
    // Comparing whole lists also checks the number of answers: a question answered twice would
    // give a list of two.
    EXPECT_EQ(server.received(ServerCommand::Version), QList<QByteArray>{"1"});
    EXPECT_EQ(server.received(ServerCommand::Network), QList<QByteArray>{"Guild"});
    EXPECT_EQ(server.received(ServerCommand::Password),
              QList<QByteArray>{QByteArray::fromHex("5eb65d433a752f20d1da4eb86c784c8a")}); // MD5 of "secret"
    EXPECT_EQ(server.received(ServerCommand::DisplayName), QList<QByteArray>{"Ann"});
    EXPECT_EQ(server.received(ServerCommand::Members), QList<QByteArray>{"UPDATE"});
    // The list holds one empty payload, which differs from an empty list: the question was asked,
    // with nothing in it.
    EXPECT_EQ(server.received(ServerCommand::Admin), QList<QByteArray>{QByteArray()});
    EXPECT_TRUE(socket.IsAdmin);
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_TRUE(boxes->seen.isEmpty());
}

TEST_F(ClientSocketTest, AnEmptyPasswordSendsTheDigestOfTheEmptyText)
{
    // Replaces the network chosen in SetUp; logIn reads the selection only when it connects.
    selectNetwork("Open", "", server.port());
    ASSERT_TRUE(logIn(socket));
    ASSERT_EQ(server.received(ServerCommand::Password).size(), 1);
    // An empty password is still answered with the 16 bytes of a digest, not with an empty
    // payload.
    EXPECT_EQ(server.received(ServerCommand::Password).at(0).toHex(), "d47674ac2c7e54972b55dccb0338e717");
}

TEST_F(ClientSocketTest, FramesArriveByteByByteOrSeveralInOneRead)
{
    // The mode is set before the login, so the login's own frames are also split or joined.
    for (const char* mode : {"chunk 1", "batch on"}) {
        server.command(mode);
        ClientSocket member;
        ASSERT_TRUE(logIn(member)) << mode;
        // Made after the login, so that index 0 is Bob's record, 1 is Cy's and 2 is the long
        // frame.
        QSignalSpy messages(&member, &MessageSocket::ReceivedMessage);
        server.command("member " + GroupServerPeer::arg("Bob|10,20,1,90,0,0"));
        server.command("member " + GroupServerPeer::arg("Cy|1,2,3,4,0,1"));
        // 300 bytes do not fit a length of one byte, so the frame also checks that the higher
        // bytes of the length are read. Being split into single bytes must not change its content.
        server.command("frame 42 " + QByteArray(300, 'x').toHex());
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 3; }, 10000)) << mode;
        ASSERT_EQ(member.Clients.size(), 2) << mode;
        EXPECT_EQ(member.Clients.at(1)->Username, "Cy") << mode;
        EXPECT_EQ(messages.at(2).at(0).toInt(), 42) << mode;
        EXPECT_EQ(messages.at(2).at(1).toByteArray(), QByteArray(300, 'x')) << mode;
        // Both modes are switched off again because the same server serves the next round.
        server.command("chunk 0");
        server.command("batch off");
        // The next round logs in as "Ann" too, and names must be unique, so the server must have
        // let this member go.
        logOut(member);
    }
}

TEST_F(ClientSocketTest, EachRefusalSaysWhyAndEndsTheLinkForGood)
{
    // The last two cases share one text for two causes: "Zed" is already taken, and "A n" contains
    // a space.
    const struct {
        const char* network;
        const char* password;
        const char* name;
        const char* text;
    } cases[] = {
        {"Nowhere", "secret", "Ann", "Connection Failed\n\nThe Network 'Nowhere' does not appear to exist on this server."},
        {"Guild", "wrong", "Ann", "Login Failed\n\nInvalid Network Password"},
        {"Guild", "secret", "Zed", "Login Failed\n\nDisplay Names must be unique to the server, and contain no spaces or "
                                   "special characters.\nYou may change your Display Name in File > Settings."},
        {"Guild", "secret", "A n", "Login Failed\n\nDisplay Names must be unique to the server, and contain no spaces or "
                                   "special characters.\nYou may change your Display Name in File > Settings."},
    };
    for (const auto& c : cases) {
        selectNetwork(c.network, c.password, server.port());
        settings->SetValue("DisplayName", QString::fromUtf8(c.name));
        ClientSocket refused;
        // The spy is in place before connecting, so that no early report is missed.
        QSignalSpy errors(&refused, &MessageSocket::Error);
        boxes->seen.clear();
        ASSERT_TRUE(refused.ConnectTo(App::instance()->SelectedNetwork.get()));
        ASSERT_TRUE(waitForErrors(errors, 1)) << c.text;
        ASSERT_EQ(boxes->seen.size(), 1) << c.text;
        EXPECT_EQ(boxes->seen.at(0).text, QString::fromUtf8(c.text));
        // The socket sets this flag itself after a refusal, which is why no reconnect timer runs:
        // trying again with the same settings would only be refused again.
        EXPECT_TRUE(refused.IsDisconnecting);
        EXPECT_FALSE(refused.tmrReconnect.IsRunning());
        // Leaves real time for a second report, so that the count below shows the refusal and the
        // closing link were reported as one error.
        QTest::qWait(50);
        EXPECT_EQ(errors.size(), 1) << c.text;
    }
}

// Our server takes a display name as long as the program keeps one whole, and refuses longer.
TEST_F(ClientSocketTest, TheServerRefusesADisplayNameLongerThanTheProgramKeeps)
{
    constexpr qsizetype kMost = core::model::MemberRecord::MostNameCharacters;
    // The first two lengths stand on either side of the limit, and the third is far beyond it.
    const struct {
        qsizetype length;
        bool taken;
    } cases[] = {{kMost, true}, {kMost + 1, false}, {64 * 1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        settings->SetValue("DisplayName", QString(c.length, 'n'));
        ClientSocket member;
        QSignalSpy errors(&member, &MessageSocket::Error);
        boxes->seen.clear();
        // Refusals of earlier rounds stay in the count, so each round looks for exactly one more.
        const int refusals = server.count("refused ");
        if (c.taken) {
            ASSERT_TRUE(logIn(member));
            EXPECT_TRUE(boxes->seen.isEmpty());
            // Frees the server of this member before the next case connects.
            logOut(member);
            continue;
        }
        ASSERT_TRUE(member.ConnectTo(App::instance()->SelectedNetwork.get()));
        ASSERT_TRUE(waitForErrors(errors, 1));
        EXPECT_EQ(server.count("refused "), refusals + 1);
        ASSERT_EQ(boxes->seen.size(), 1);
        EXPECT_TRUE(boxes->seen.at(0).text.startsWith("Login Failed"));
    }
}

TEST_F(ClientSocketTest, TheServersTextsShowAsPlainTextOneFrameAtATime)
{
    ASSERT_TRUE(logIn(socket));
    // While the first box is open the server sends more; none of it is handled until the box
    // is closed.
    boxes.reset();
    // With the fixture's box answers removed above, this script alone handles the boxes. Its first
    // step is the function given to then, its second the press of "OK".
    ModalScript script;
    // Starts at a value no count can have, so a step that did not run fails the checks. The format
    // below starts as RichText for the same reason.
    int membersWhileOpen = -1;
    int boxesWhileOpen = -1;
    Qt::TextFormat format = Qt::RichText;
    script.then([&](QWidget* widget) {
        server.command("member " + GroupServerPeer::arg("Bob|1,1,1,100,0,0"));
        server.command("message " + GroupServerPeer::arg("second"));
        // Runs the event loop with the box still open, so both frames have time to arrive. The
        // counts taken next therefore show that they are held back, not merely late.
        QTest::qWait(200);
        membersWhileOpen = int(socket.Clients.size());
        boxesWhileOpen = int(script.shown.size());
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            format = box->textFormat();
            // Comes last in the step, because closing the box lets the waiting frames be handled.
            box->accept();
        }
    });
    script.press("OK");
    server.command("message " + GroupServerPeer::arg("<b>Tea</b> & <a href='x'>cakes</a>"));
    // Bob is only added once the first box is closed, and the steps only run out with the second
    // box, so this waits for both held frames.
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.stepsLeft() == 0 && socket.Clients.size() == 1; }, 5000));
    ASSERT_EQ(script.shown.size(), 2);
    // The markup appears letter for letter, as the server sent it.
    EXPECT_EQ(script.shown.at(0).text, "Message from server:\n<b>Tea</b> & <a href='x'>cakes</a>");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(membersWhileOpen, 0);
    EXPECT_EQ(boxesWhileOpen, 1);
    EXPECT_EQ(script.shown.at(1).text, "Message from server:\nsecond");
    EXPECT_TRUE(socket.IsConnected()); // a server message keeps the link
}

TEST_F(ClientSocketTest, TheServersMessagesReachTheMembersTheMapAndTheChat)
{
    ASSERT_TRUE(logIn(socket));
    QSignalSpy messages(&socket, &MessageSocket::ReceivedMessage);
    server.command("member " + GroupServerPeer::arg("Bob|10,20,1,90,0,0"));
    server.command("member " + GroupServerPeer::arg("Cy|1,2,3,4,0,1"));
    // The lower-case name removes "Cy", so names are matched without regard to case.
    server.command("leave " + GroupServerPeer::arg("cy"));
    server.command("chat " + GroupServerPeer::arg("Bob") + " " + GroupServerPeer::arg(ServerPayload::PanicSignal()));
    // "Dee" was not announced as a member, so this call has no member to point to. It still counts
    // as a panic call.
    server.command("chat " + GroupServerPeer::arg("Dee") + " " + GroupServerPeer::arg("\x01panic!"));
    server.command("chat " + GroupServerPeer::arg("Bob") + " " + GroupServerPeer::arg("Hello there"));
    server.command("frame 9 " + QByteArray("0").toHex());
    for (const char* clientOnly : {"10", "11", "12"})
        server.command(QString("frame %1 ").arg(clientOnly) + QByteArray("Ann|not for clients").toHex());
    // Ten frames were sent: two members, one leaving, three chat lines, the 9, and the three from
    // 10 to 12. Waiting for all of them means the checks below see the final state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 10; }, 5000));

    ASSERT_EQ(socket.Clients.size(), 1);
    EXPECT_EQ(socket.Clients.at(0)->Username, "Bob");
    ASSERT_EQ(host.panics.size(), 2);
    EXPECT_EQ(host.panics.at(0), socket.Clients.at(0));
    EXPECT_EQ(host.panics.at(1), nullptr); // a caller who is not a member
    ASSERT_NE(wndChat::existing(), nullptr);  // the first line opens the chat
    EXPECT_TRUE(wndChat::existing()->isVisible());
    EXPECT_TRUE(wndChat::existing()->ChatView->document()->toPlainText().contains("Bob: Hello there"));
    // The panic calls arrive as chat commands but leave no such line in the chat.
    EXPECT_FALSE(wndChat::existing()->ChatView->document()->toPlainText().contains("PANIC"));
    // The login made "Ann" an administrator, so false here shows that a later frame took this
    // away.
    EXPECT_FALSE(socket.IsAdmin);
    EXPECT_TRUE(socket.IsConnected());
}

TEST_F(ClientSocketTest, TheChatAndPanicSettingsDropWhatTheyTurnOff)
{
    settings->SetValue("EnableChat", "False");
    settings->SetValue("EnablePanic", "False");
    ASSERT_TRUE(logIn(socket));
    QSignalSpy messages(&socket, &MessageSocket::ReceivedMessage);
    server.command("member " + GroupServerPeer::arg("Bob|10,20,1,90,0,0"));
    server.command("chat " + GroupServerPeer::arg("Bob") + " " + GroupServerPeer::arg(ServerPayload::PanicSignal()));
    server.command("chat " + GroupServerPeer::arg("Bob") + " " + GroupServerPeer::arg("Hello"));
    // The signal still reports frames whose effect is turned off. Waiting for three proves that
    // both chat frames arrived and were dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 3; }, 5000));
    EXPECT_TRUE(host.panics.isEmpty());
    // The chat window is not even created, since no line was there to open it.
    EXPECT_EQ(wndChat::existing(), nullptr);
}

TEST_F(ClientSocketTest, EveryMessageMovesTheLastMessageTime)
{
    ASSERT_TRUE(logIn(socket));
    // LastMessage counts microseconds: the 120,000 ms added next are the 120,000,000 asked for, so
    // QuietFor is already true when exactly that time has passed.
    socket.LastMessage = clock->microseconds();
    clock->advanceMilliseconds(120'000);
    EXPECT_TRUE(socket.QuietFor(120'000'000));
    QSignalSpy messages(&socket, &MessageSocket::ReceivedMessage);
    // An unknown command with an empty payload is enough to count as a sign of life.
    server.command("frame 4242 ");
    ASSERT_TRUE(messages.wait(5000));
    // The values can be compared exactly because the clock does not move while the message
    // arrives.
    EXPECT_EQ(socket.LastMessage, clock->microseconds());
    EXPECT_FALSE(socket.QuietFor(1));
}

TEST_F(ClientSocketTest, TheUsersOwnRecordFromTheServerIsNoOtherMember)
{
    // A second server is needed, as the fixture's one does not send a member's own records back.
    GroupServerPeer echoing{{"--network", "Guild", "--password", "secret", "--echo-own"}};
    selectNetwork("Guild", "secret", echoing.port());
    host.own.reset(); // as before the map has made the own member: the login name counts
    ASSERT_TRUE(logIn(socket));
    QSignalSpy messages(&socket, &MessageSocket::ReceivedMessage);
    socket.SendMessage(ServerCommand::Position, ServerPayload::PositionRecord(5, 6, 1, 100, false, false));
    ASSERT_TRUE(messages.wait(5000));
    // The same name in capitals must also be recognised as the user's own.
    echoing.command("member " + GroupServerPeer::arg("ANN|7,7,1,100,0,0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() >= 2; }, 5000));
    EXPECT_TRUE(socket.Clients.isEmpty());
}

TEST_F(ClientSocketTest, KickBanAndServerClosingEndTheLinkWithoutReconnect)
{
    // Each case logs in under its own name. The reason holds a "|", which also separates fields in
    // the records, and it must reach the box whole.
    const struct {
        const char* name;
        const char* command;
        const char* text;
    } cases[] = {
        {"Kim", "kick Kim ", "You have been kicked!\nToo | loud"},
        {"Bea", "ban Bea ", "You have been banned!\nToo | loud"},
        {"Cal", "close", "Server disconnected."},
    };
    for (const auto& c : cases) {
        settings->SetValue("DisplayName", QString::fromUtf8(c.name));
        ClientSocket member;
        QSignalSpy errors(&member, &MessageSocket::Error);
        boxes->seen.clear();
        ASSERT_TRUE(logIn(member)) << c.name;
        const QString command = QString::fromUtf8(c.command);
        // "close" takes no reason, so nothing is appended to it.
        server.command(command == "close" ? command : command + GroupServerPeer::arg("Too | loud"));
        ASSERT_TRUE(waitForErrors(errors, 1)) << c.name;
        ASSERT_EQ(boxes->seen.size(), 1) << c.name;
        EXPECT_EQ(boxes->seen.at(0).text, QString::fromUtf8(c.text));
        EXPECT_TRUE(member.IsDisconnecting) << c.name;
        EXPECT_FALSE(member.tmrReconnect.IsRunning()) << c.name;
        QTest::qWait(50);
        EXPECT_EQ(errors.size(), 1) << c.name;
    }
    // The server now refuses the banned name; the program says so and stays away.
    settings->SetValue("DisplayName", "Bea");
    // The server still accepts connections after "close", which ended only the links it had, so
    // this attempt gets as far as the refusal.
    ClientSocket again;
    QSignalSpy refused(&again, &MessageSocket::Error);
    ASSERT_TRUE(again.ConnectTo(App::instance()->SelectedNetwork.get()));
    ASSERT_TRUE(waitForErrors(refused, 1));
    // The boxes were not cleared after "Cal", so the refusal is the last one, not the only one.
    EXPECT_TRUE(boxes->seen.last().text.startsWith("Login Failed"));
    EXPECT_FALSE(again.tmrReconnect.IsRunning());
}

TEST_F(ClientSocketTest, ALostLinkIsRetriedAfterSixtySeconds)
{
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    ASSERT_TRUE(logIn(socket));
    server.command("member " + GroupServerPeer::arg("Bob|10,20,1,90,0,0"));
    // Bob must be in the list before the link drops, or the empty list afterwards would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Clients.size() == 1; }, 5000));
    QSignalSpy errors(&socket, &MessageSocket::Error);
    // The login and Bob's record may have refreshed the map already, so only a rise above this
    // number counts.
    const int refreshes = host.refreshes;
    server.command("drop");
    ASSERT_TRUE(waitForErrors(errors, 1));
    EXPECT_EQ(errors.at(0).at(0).toLongLong(), MessageSocket::LinkLost);
    EXPECT_TRUE(socket.Clients.isEmpty());
    EXPECT_GT(host.refreshes, refreshes);
    EXPECT_TRUE(socket.tmrReconnect.IsRunning());
    EXPECT_TRUE(profile.logMessages().contains("Connection to server lost."));

    // Includes the first connection, so the retry has to add exactly one.
    const int connections = server.count("connected ");
    // The timer follows the program's clock and acts when polled. At 59,000 ms it is not due, and
    // the 1,000 ms added further down make it 60,000.
    clock->advanceMilliseconds(59'000);
    socket.tmrReconnect.Poll();
    // Gives a wrongly early attempt real time to show up in the server's trace.
    QTest::qWait(100);
    EXPECT_EQ(server.count("connected "), connections);
    clock->advanceMilliseconds(1'000);
    socket.tmrReconnect.Poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.IsAdmin && socket.IsConnected(); }, 5000));
    EXPECT_EQ(server.count("connected "), connections + 1);
    EXPECT_FALSE(socket.tmrReconnect.IsRunning());
    EXPECT_EQ(errors.size(), 1);

    // Neither the password nor its digest ever reaches the log.
    const QString log = profile.logMessages().join('\n');
    // By now the log covers two logins, the first one and the retry.
    EXPECT_FALSE(log.contains("secret"));
    // Hex digits can be written in either case, so the search ignores it.
    EXPECT_FALSE(log.contains("5eb65d433a752f20d1da4eb86c784c8a", Qt::CaseInsensitive));
}

// A server that is not there yet: every attempt fails, and the next follows 60 s after it, until
// one succeeds.
TEST_F(ClientSocketTest, FailedAttemptsAreRetriedEverySixtySecondsUntilOneSucceeds)
{
    quint16 closedPort = 0;
    {
        // The system picks a free port, and the listener closes at the end of this block. The
        // number then belongs to a port where nothing listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    selectNetwork("Guild", "secret", closedPort);
    QSignalSpy errors(&socket, &MessageSocket::Error);
    ASSERT_TRUE(socket.ConnectTo(App::instance()->SelectedNetwork.get()));
    ASSERT_TRUE(waitForErrors(errors, 1));
    ASSERT_TRUE(socket.tmrReconnect.IsRunning());
    // The loop starts at 2 because the connection above was the first attempt. Each round stops 1
    // ms short of the minute, checks that no error was added, then adds that millisecond and
    // expects the next failure.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        clock->advanceMilliseconds(59'999);
        socket.tmrReconnect.Poll();
        QTest::qWait(50);
        EXPECT_EQ(errors.size(), attempt - 1) << "no attempt before 60 s";
        clock->advanceMilliseconds(1);
        socket.tmrReconnect.Poll();
        ASSERT_TRUE(waitForErrors(errors, attempt));
        // Each failure must start the wait afresh, or the next round would have nothing to poll.
        EXPECT_TRUE(socket.tmrReconnect.IsRunning());
    }

    // The network now names the running server: the next attempt logs in and the timer stops.
    selectNetwork("Guild", "secret", server.port());
    // The retry takes its address from the network selected now, not from the one that failed, so
    // no new call to ConnectTo is needed.
    clock->advanceMilliseconds(60'000);
    // This test does not use logIn, which would otherwise set the host, so it is set here before
    // members and map come into play.
    socket.Host = &host;
    socket.tmrReconnect.Poll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.IsAdmin && socket.IsConnected(); }, 5000));
    EXPECT_FALSE(socket.tmrReconnect.IsRunning());
}

TEST_F(ClientSocketTest, AUserWhoDisconnectsIsNotReconnectedByARunningTimer)
{
    ASSERT_TRUE(logIn(socket));
    QSignalSpy errors(&socket, &MessageSocket::Error);
    server.command("drop");
    ASSERT_TRUE(waitForErrors(errors, 1));
    ASSERT_TRUE(socket.tmrReconnect.IsRunning());
    // The File menu's "Disconnect" while the link is already down.
    socket.IsDisconnecting = true;
    // There is no link left to close, so it is the flag that has to keep the timer from connecting
    // again.
    socket.Disconnect();
    const int connections = server.count("connected ");
    clock->advanceMilliseconds(60'000);
    // The retry would be due at exactly this moment. The poll has to stop the timer instead of
    // connecting.
    socket.tmrReconnect.Poll();
    QTest::qWait(100);
    EXPECT_EQ(server.count("connected "), connections);
    EXPECT_FALSE(socket.tmrReconnect.IsRunning());
}

TEST_F(ClientSocketTest, ABrokenLengthClosesTheLinkAfterTheFramesBeforeIt)
{
    // Lengths no frame may have: zero, all bits set, one smaller than a header of two four-byte
    // numbers, and 16,777,217, one more than 16 MiB.
    for (const char* length : {"00000000", "ffffffff", "00000007", "01000001"}) {
        ClientSocket member;
        ASSERT_TRUE(logIn(member)) << length;
        QSignalSpy errors(&member, &MessageSocket::Error);
        QSignalSpy messages(&member, &MessageSocket::ReceivedMessage);
        const QByteArray before = MessageFrame::Encode(ServerCommand::Members, "Bob|1,1,1,100,0,0");
        const QByteArray after = MessageFrame::Encode(ServerCommand::Members, "Cy|1,1,1,100,0,0");
        // All goes out as one run of bytes: a good frame, the broken length with four bytes to
        // complete its header, and another good frame. One message in total shows that the first
        // is handed on and the last is not searched for.
        server.command("bytes " + (before + QByteArray::fromHex(length) + QByteArray(4, '\0') + after).toHex());
        ASSERT_TRUE(waitForErrors(errors, 1)) << length;
        EXPECT_EQ(messages.size(), 1) << length;
        EXPECT_TRUE(member.Clients.isEmpty()) << length; // the end of the link empties the list
        EXPECT_FALSE(member.IsConnected()) << length;
        // A broken length counts as a lost link, not as a refusal, so a retry is planned.
        EXPECT_TRUE(member.tmrReconnect.IsRunning()) << length;
        // The server has let the member go before the next one logs in under the same name.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.count("left ") >= server.count("login "); }, 5000));
    }
}

TEST_F(ClientSocketTest, WithoutASelectedNetworkNothingIsAnsweredAndTheLinkCloses)
{
    App::instance()->SelectedNetwork.reset();
    QSignalSpy errors(&socket, &MessageSocket::Error);
    // ConnectTo takes a network, and there is none, so the address is set by hand and Connect
    // called directly.
    socket.Address = "127.0.0.1";
    socket.Port = server.port();
    socket.Connect();
    ASSERT_TRUE(waitForErrors(errors, 1));
    ASSERT_TRUE(server.waitForLine("closed "));
    EXPECT_TRUE(server.received(ServerCommand::Network).isEmpty());
    // The socket gives up by itself: without a network it has nothing to answer with, and a retry
    // would end the same way.
    EXPECT_TRUE(socket.IsDisconnecting);
    EXPECT_FALSE(socket.tmrReconnect.IsRunning());
    EXPECT_TRUE(boxes->seen.isEmpty());
}

TEST_F(ClientSocketTest, APortOutsideTheRangeIsRefusedAsItStands)
{
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    // The last value would turn into the server's real port if cut to 16 bits: 65,536 + 5,000 is
    // 70,536, whose low 16 bits are 5,000. The connection count after the loop shows that this
    // does not happen.
    for (const qint64 port : {0LL, -1LL, 65536LL, 65536LL + server.port()}) {
        ClientSocket link;
        QSignalSpy errors(&link, &MessageSocket::Error);
        link.Address = "127.0.0.1";
        link.Port = port;
        link.Connect();
        // The caller gets control back first and hears of the error from the event loop, so it can
        // finish its own setup.
        EXPECT_TRUE(errors.isEmpty()) << "reported after Connect returns";
        ASSERT_TRUE(waitForErrors(errors, 1)) << port;
        EXPECT_EQ(errors.at(0).at(0).toLongLong(), MessageSocket::InvalidPort) << port;
        EXPECT_FALSE(link.IsConnected());
    }
    EXPECT_EQ(server.count("connected "), 0);
    EXPECT_TRUE(profile.logMessages().contains("Invalid Port. Verify that you have supplied the correct port number."));
}

TEST_F(ClientSocketTest, AnErrorWhileStillConnectedOnlyWritesItsLine)
{
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    ASSERT_TRUE(logIn(socket));
    server.command("member " + GroupServerPeer::arg("Bob|10,20,1,90,0,0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Clients.size() == 1; }, 5000));
    // The handler is called directly, which gives an error report while the link itself stays up.
    // Members are cleared and a retry planned only when the link is gone.
    socket.Event_Error(MessageSocket::NameNotResolved);
    socket.Event_Error(MessageSocket::OtherError);
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_EQ(socket.Clients.size(), 1);
    EXPECT_FALSE(socket.tmrReconnect.IsRunning());
    const QStringList log = profile.logMessages();
    EXPECT_EQ(log.count("Name Resolution Error. Verify the server address."), 1);
}

TEST_F(ClientSocketTest, SendingWithoutALinkDoesNothing)
{
    QSignalSpy errors(&socket, &MessageSocket::Error);
    socket.SendMessage(ServerCommand::Chat, QStringLiteral("lost"));
    socket.Flush();
    socket.Disconnect();
    // Errors can be reported after the call returns, so the event loop runs briefly before the spy
    // is read.
    QTest::qWait(20);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(server.count("connected "), 0);
}

TEST_F(ClientSocketTest, TheProgramsOwnDisconnectIsReportedOnce)
{
    ASSERT_TRUE(logIn(socket));
    QSignalSpy errors(&socket, &MessageSocket::Error);
    socket.IsDisconnecting = true;
    socket.Disconnect();
    // Checked without running the event loop: the report is made inside Disconnect.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toLongLong(), MessageSocket::LinkLost);
    // Once the server has seen the end too, its side of the closing must not lead to a second
    // report.
    ASSERT_TRUE(server.waitForLine("left "));
    QTest::qWait(50);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(socket.tmrReconnect.IsRunning());
}

} // namespace
