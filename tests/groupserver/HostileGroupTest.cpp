// The group link against peers that do not play fair: a server that floods while one of its
// message boxes is open or reports members without end, and a member whose chat lines have no
// end. Each test names the bound it holds.
#include "GroupFixture.h"

#include "ModalScript.h"
#include "core/model/MemberRecord.h"
#include "groupserver/ChatLine.h"
#include "groupserver/MemberList.h"
#include "groupserver/MessageFrame.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTimer>
#include <QtEndian>

#include <functional>

namespace {

// A group server of a few lines in the test itself: it skips the login and sends whatever
// the test makes it send, as fast as the link takes it.
class HostileServer {
public:
    HostileServer()
    {
        EXPECT_TRUE(mServer.listen(QHostAddress::LocalHost));
    }
    quint16 port() const { return mServer.serverPort(); }
    /// Waits for the socket's connection.
    bool accept()
    {
        if (!mServer.waitForNewConnection(5000))
            return false;
        mPeer = mServer.nextPendingConnection();
        return mPeer != nullptr;
    }
    void send(qint32 command, const QByteArray& payload) { mPeer->write(MessageFrame::Encode(command, payload)); }
    /// Ends the link once everything sent has gone.
    void close() { mPeer->disconnectFromHost(); }
    /// The frames the client sent so far.
    QList<MessageFrame::Message> answers()
    {
        mAnswers.append(mPeer->readAll());
        MessageFrame::Message answer;
        while (mAnswers.next(answer) == MessageFrame::Reader::Result::Message)
            mAnswered.append(answer);
        return mAnswered;
    }
    /// Whether the link has taken what was sent before, so that more can go without piling
    /// up in this process.
    bool hasRoom() const { return mPeer->bytesToWrite() < kOwnBuffer; }

private:
    static constexpr qint64 kOwnBuffer = 256 * 1024;
    QTcpServer mServer;
    QTcpSocket* mPeer = nullptr;
    MessageFrame::Reader mAnswers;
    QList<MessageFrame::Message> mAnswered;
};

class HostileServerTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        selectNetwork("Guild", "secret", server.port());
        socket.Host = &host;
        QObject::connect(&socket, &MessageSocket::ReceivedMessage,
                         [this](qint32 command, const QByteArray& payload) { received.append({command, payload}); });
        ASSERT_TRUE(socket.ConnectTo(App::instance()->SelectedNetwork.get()));
        ASSERT_TRUE(server.accept());
    }
    /// Opens a server message box and runs `whileOpen` until it has closed it.
    void withBoxOpen(const std::function<void()>& whileOpen)
    {
        ModalScript script;
        script.then([&](QWidget* widget) {
            whileOpen();
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                box->accept();
        });
        server.send(ServerCommand::ServerMessage, "Mind the flood");
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.stepsLeft() == 0; }, 10000));
        EXPECT_EQ(script.unexpected, 0);
    }
    QList<QByteArray> payloadsOf(qint32 command) const
    {
        QList<QByteArray> payloads;
        for (const MessageFrame::Message& message : received)
            if (message.command == command)
                payloads << message.payload;
        return payloads;
    }

    HostileServer server;
    ClientSocket socket;
    QList<MessageFrame::Message> received;
};

TEST_F(HostileServerTest, WhileABoxIsOpenAFloodStallsAtTheBoundAndArrivesWholeOnceItCloses)
{
    // 16 KiB frames of a command the program ignores, numbered, up to 64 MiB in all: far
    // more than the system's buffers and the socket's bound together hold.
    constexpr qint64 kFrame = 16 * 1024;
    constexpr int kFrames = 4096;
    // What may wait while the box is open: the waiting frames up to their bound, one read
    // from the link beyond it, a frame still arriving, and what the link itself holds.
    constexpr qint64 kBound = MessageSocket::MostWaitingBytes + 2 * MessageSocket::ReadChunkBytes + kFrame;

    int sent = 0;
    qint64 mostWaiting = 0;
    withBoxOpen([&] {
        QElapsedTimer stalled;
        stalled.start();
        while (sent < kFrames && stalled.elapsed() < 500) {
            while (sent < kFrames && server.hasRoom()) {
                QByteArray payload(kFrame, 'f');
                qToBigEndian<qint32>(sent++, payload.data());
                server.send(42, payload);
                stalled.restart();
            }
            QTest::qWait(2);
            mostWaiting = std::max(mostWaiting, socket.WaitingBytes());
        }
        EXPECT_TRUE(received.isEmpty()); // nothing is handled while the box is open
    });
    EXPECT_LE(mostWaiting, kBound);
    EXPECT_LT(sent, kFrames); // the server was held back

    // Once the box is closed every frame sent arrives, in order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return payloadsOf(42).size() == sent; }, 20000)) << payloadsOf(42).size();
    const QList<QByteArray> flood = payloadsOf(42);
    for (int i = 0; i < flood.size(); ++i)
        ASSERT_EQ(qFromBigEndian<qint32>(flood[i].constData()), i);
    EXPECT_TRUE(socket.IsConnected());
}

TEST_F(HostileServerTest, WhileABoxIsOpenAMembersNewerPositionReplacesTheOneWaiting)
{
    // 25 members moving 40 times each, and a numbered frame after each round: the rounds all
    // arrive, of the positions only each member's last.
    constexpr int kMembers = 25;
    constexpr int kRounds = 40;
    withBoxOpen([&] {
        for (int round = 0; round < kRounds; ++round) {
            for (int m = 0; m < kMembers; ++m) {
                // The name's letter case varies: it is one member all the same.
                const QString name = (round % 2 ? QStringLiteral("MEMBER%1") : QStringLiteral("member%1")).arg(m);
                server.send(ServerCommand::Members, QStringLiteral("%1|%2,%3,1,100,0,0").arg(name).arg(round).arg(m).toUtf8());
            }
            server.send(42, QByteArray::number(round));
        }
        QTest::qWait(300);
        // One frame per member and round waits, with the box's own allowance per frame.
        EXPECT_LT(socket.WaitingBytes(), (kMembers + kRounds) * 100);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return payloadsOf(42).size() == kRounds; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(payloadsOf(ServerCommand::Members).size(), kMembers);
    ASSERT_EQ(socket.Clients.size(), kMembers);
    for (const auto& member : socket.Clients)
        EXPECT_EQ(member->X, kRounds - 1) << member->Username.toStdString();
}

TEST_F(HostileServerTest, WithoutABoxEveryRecordIsHandedOn)
{
    for (int round = 0; round < 3; ++round)
        server.send(ServerCommand::Members, QStringLiteral("Bob|%1,1,1,100,0,0").arg(round).toUtf8());
    ASSERT_TRUE(QTest::qWaitFor([&] { return payloadsOf(ServerCommand::Members).size() == 3; }, 5000));
}

// A server that reports members without end: the list holds MemberList::MostMembers, the
// names beyond them are dropped and that is logged once, and the question after them is
// answered.
TEST_F(HostileServerTest, MembersBeyondTheBoundAreDroppedAndLoggedOnce)
{
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    constexpr qsizetype kMost = MemberList::MostMembers;
    constexpr int kBeyond = 100;
    for (qsizetype i = 0; i < kMost + kBeyond; ++i)
        server.send(ServerCommand::Members, QStringLiteral("Member%1|%2,1624,1,100,0,0").arg(i).arg(1000 + i % 500).toUtf8());
    server.send(ServerCommand::Version, QByteArray());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.answers().isEmpty(); }, 60000));
    EXPECT_EQ(server.answers().at(0).command, ServerCommand::Version);
    ASSERT_EQ(socket.Clients.size(), kMost);
    EXPECT_EQ(socket.Clients.last()->Username, QStringLiteral("Member%1").arg(kMost - 1));
    EXPECT_EQ(socket.FindMember(QStringLiteral("member%1").arg(kMost)), nullptr);

    // The members held still move; more new names are dropped without another line.
    server.send(ServerCommand::Members, "member0|7,7,1,100,0,0");
    server.send(ServerCommand::Members, "Newcomer|1,1,1,100,0,0");
    server.send(ServerCommand::Version, QByteArray());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answers().size() == 2; }, 5000));
    EXPECT_EQ(socket.Clients.at(0)->X, 7);
    EXPECT_EQ(socket.Clients.size(), kMost);
    EXPECT_EQ(profile.logMessages().count(ClientSocket::TooManyMembersMessage()), 1);
}

// A socket that counts the frames it takes from the link while one of its handlers runs, and
// notes the order of what it hands on.
class CountingSocket : public MessageSocket {
public:
    std::function<void()> whileFirstRuns;
    mutable int takenMeanwhile = 0;
    QList<qint32> handed;
    qsizetype handedAtError = -1;

protected:
    QString ReplacementKey(qint32, const QByteArray&) const override
    {
        ++takenMeanwhile;
        return {};
    }
    void Event_ReceivedMessage(qint32 command, const QByteArray&) override
    {
        handed.append(command);
        if (handed.size() == 1 && whileFirstRuns)
            whileFirstRuns();
    }
    void Event_Error(qint64) override { handedAtError = handed.size(); }
};

// Frames that all wait at once are handed on at most MessageSocket::FramesPerTurn in one turn
// of the event loop, so other work (here a zero-timer) gets its turn between them; all arrive
// in order, and the end of the link after them.
TEST(MessageDeliveryTest, WaitingFramesLeaveTheEventLoopItsTurns)
{
    constexpr int kFrames = 4 * MessageSocket::FramesPerTurn + 10;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    CountingSocket socket;
    socket.Address = QStringLiteral("127.0.0.1");
    socket.Port = server.serverPort();
    socket.Connect();
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();

    QList<qint32> sent;
    const auto send = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            sent.append(100 + i);
            peer->write(MessageFrame::Encode(100 + i, "x"));
        }
    };
    qsizetype handedAtTurn = -1;
    socket.whileFirstRuns = [&] {
        // Every other frame, and the end of the link, arrive while the first is in hand.
        send(1, kFrames);
        peer->disconnectFromHost();
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.takenMeanwhile == kFrames - 1; }, 10000));
        QTimer::singleShot(0, [&] { handedAtTurn = socket.handed.size(); });
    };
    send(0, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.handedAtError >= 0; }, 10000));
    EXPECT_EQ(socket.handed, sent);
    EXPECT_EQ(socket.handedAtError, kFrames);
    EXPECT_GE(handedAtTurn, 1);
    EXPECT_LE(handedAtTurn, MessageSocket::FramesPerTurn);
}

// A member's chat line of any length shows at most ChatLine::MostShownCharacters characters,
// the last of them an ellipsis, and never half a character.
TEST(ChatLineTest, ALongNameOrTextIsCutWithAnEllipsis)
{
    constexpr qsizetype kMost = ChatLine::MostShownCharacters;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"at the bound", QString(kMost, 'a'), QString(kMost, 'a')},
        {"one past it", QString(kMost + 1, 'a'), QString(kMost - 1, 'a') + QChar(0x2026)},
        {"16 MiB", QString(16 * 1024 * 1024, 'a'), QString(kMost - 1, 'a') + QChar(0x2026)},
        {"a character across the cut", QString(kMost - 2, 'a') + emoji + "tail",
         QString(kMost - 2, 'a') + QChar(0x2026)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatLine::Shown(c.text), c.shown) << c.name;

    QTextDocument page;
    ChatLine::Make(QString(1024 * 1024, 'N'), QString(1024 * 1024, 't'), false).AppendTo(page);
    const QString line = page.toPlainText();
    EXPECT_LE(line.size(), 2 * kMost + 40);
    EXPECT_TRUE(line.endsWith(QChar(0x2026)));
}

// The sender's name on the page is cut as the member list keeps the name.
TEST(ChatLineTest, ASendersNameIsCutAsTheMemberListKeepsIt)
{
    const QString name(1024 * 1024, 'N');
    QTextDocument page;
    ChatLine::Make(name, "hi", false).AppendTo(page);
    const QString line = page.toPlainText().trimmed(); // "[time] name: hi"
    ASSERT_TRUE(line.endsWith(": hi"));
    EXPECT_EQ(line.mid(line.indexOf("] ") + 2).chopped(4), core::model::MemberRecord::KeptName(name));
}

// Our own server relays chat lines up to 4,096 bytes and drops longer ones.
class HostileMemberTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        selectNetwork("Guild", "secret", server.port());
        settings->SetValue("DisplayName", "Mal");
        hostile.Host = &hostileHost;
        ASSERT_TRUE(logIn(hostile));
        settings->SetValue("DisplayName", "Ann");
        ASSERT_TRUE(logIn(socket));
        settings->SetValue("EnableChat", "False"); // the lines are counted, not shown
        QObject::connect(&socket, &MessageSocket::ReceivedMessage, [this](qint32 command, const QByteArray&) {
            chats += command == ServerCommand::Chat;
        });
    }

    static constexpr qsizetype kLongestRelayed = 4096;
    GroupServerPeer server{{"--network", "Guild", "--password", "secret"}};
    FakeHost hostileHost;
    ClientSocket hostile;
    ClientSocket socket;
    int chats = 0;
};

TEST_F(HostileMemberTest, AChatLineOverTheBoundIsNotRelayed)
{
    hostile.SendMessage(ServerCommand::Chat, QByteArray(16 * 1024 * 1024 - 8, 'x'));
    hostile.SendMessage(ServerCommand::Chat, QByteArray(kLongestRelayed + 1, 'x'));
    hostile.SendMessage(ServerCommand::Chat, QByteArray(kLongestRelayed, 'y'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chats == 1; }, 10000));
    EXPECT_EQ(server.count("too-long "), 2);
    ASSERT_EQ(server.received(ServerCommand::Chat).size(), 1);
    EXPECT_EQ(server.received(ServerCommand::Chat).at(0), QByteArray(kLongestRelayed, 'y'));
    QTest::qWait(100);
    EXPECT_EQ(chats, 1);
}

} // namespace
