// Qt's own WebSocket classes as the peer in both roles.
#include "WebSocketFixture.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// Qt's own WebSocket classes take the other end of each connection, first as client of the
// fixture's server, then as server for our client. Both ends live in this process and depend on
// the event loop, so each step is followed by a wait that lets events run until a condition holds.
// The tests send texts both ways, then close from either side and compare code, reason and a clean
// end on both.
class QtClientTest : public ServerFixture {};

TEST_F(QtClientTest, QtClientTalksToOurServer)
{
    prepare = [](WebSocket& socket) {
        // The reply is sent from within the receive callback, so sending has to work while a
        // message is being delivered.
        socket.MessageReceived = [&socket](const QByteArray& message) { socket.SendText(QStringLiteral("echo: ") + QString::fromUtf8(message)); };
    };
    QWebSocket client;
    QStringList answers;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& text) { answers << text; });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/position?from=qt").arg(port())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));
    // The umlaut takes two bytes in UTF-8, so a mix-up of characters and bytes would show in the
    // echo.
    client.sendTextMessage(QStringLiteral("über"));
    client.sendTextMessage(QString(70000, QLatin1Char('L')));
    client.ping("ping?");
    bool ponged = false;
    // Connecting after the ping was sent loses nothing: the pong can only be delivered once the
    // wait below runs the event loop.
    QObject::connect(&client, &QWebSocket::pong, [&](quint64, const QByteArray& payload) { ponged = payload == "ping?"; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2 && ponged; }, 5000));
    EXPECT_EQ(answers[0], QStringLiteral("echo: über"));
    // The 70000 letters plus the six characters of "echo: ".
    EXPECT_EQ(answers[1].size(), 70006);

    client.close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("done"));
    ASSERT_TRUE(waitForClosed());
    EXPECT_TRUE(connection().clean);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 5000));
}

TEST_F(QtClientTest, OurCloseReachesTheQtClient)
{
    QWebSocket client;
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/position").arg(port())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));
    // The two ends open at different moments. Our side has to be open as well before it is told to
    // disconnect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets.size() == 1 && sockets[0]->IsOpen(); }, 5000));
    // Each of these characters takes two bytes in UTF-8, 260 in all. A close frame carries at most
    // 125 bytes, two of them for the code, so 123 are left: 61 characters make 122 bytes, and a
    // 62nd would be cut in half. The reason is therefore shortened to 61 whole characters.
    sockets[0]->Disconnect(1008, QString(130, QChar(0x00e9)));
    ASSERT_TRUE(waitForClosed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(client.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(client.closeReason(), QString(61, QChar(0x00e9)));
    EXPECT_TRUE(connection().clean);
}

TEST_F(QtClientTest, QtClientSeesTheRefusalOfAnotherPath)
{
    QWebSocket client;
    bool failed = false;
    // The error name is overloaded in QWebSocket, as a getter and as a signal, so the signal has
    // to be picked by its argument.
    QObject::connect(&client, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), [&](QAbstractSocket::SocketError) { failed = true; });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/elsewhere").arg(port())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed; }, 5000));
    EXPECT_NE(client.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(connection().protocolErrors.value(0).first, 1008);
}

// Our client role against Qt's server.
class QtServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, which the tests read back with serverPort.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] {
            QWebSocket* peer = server.nextPendingConnection();
            peers.append(peer);
            QObject::connect(peer, &QWebSocket::textMessageReceived, [this, peer](const QString& text) {
                received << text;
                // The answer is in upper case, so a reply cannot be mistaken for the text that was
                // sent.
                peer->sendTextMessage(text.toUpper());
            });
            QObject::connect(peer, &QWebSocket::disconnected, [this, peer] {
                // Code and reason are copied when the peer disconnects, so a test can compare them
                // afterwards.
                closeCode = peer->closeCode();
                closeReason = peer->closeReason();
            });
        });
        events.watch(client);
    }
    // The server hands its connections over: they are ours to delete.
    void TearDown() override { qDeleteAll(peers); }

    QWebSocketServer server{QStringLiteral("peer"), QWebSocketServer::NonSecureMode};
    QList<QWebSocket*> peers;
    QStringList received;
    // -1 is no valid close code and means that the peer has not disconnected yet; a test waits for
    // it to change.
    int closeCode = -1;
    QString closeReason;
    WebSocket client;
    SocketEvents events;
};

TEST_F(QtServerTest, OurClientTalksToQtsServer)
{
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("chat"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.IsOpen(); }, 5000));
    client.SendText(QStringLiteral("hello"));
    // 65536 is the smallest length that no longer fits the 16-bit length field.
    client.SendText(QString(65536, QLatin1Char('x')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.messages.size() == 2; }, 5000));
    EXPECT_EQ(events.messages[0], "HELLO");
    EXPECT_EQ(events.messages[1], QByteArray(65536, 'X'));
    // The client adds the missing slash, so "chat" is requested as "/chat".
    EXPECT_EQ(peers.value(0)->requestUrl().path(), "/chat");

    client.Disconnect(4000, QStringLiteral("finished"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed; }, 5000));
    EXPECT_TRUE(events.clean);
    EXPECT_TRUE(events.protocolErrors.isEmpty());
    // Our client may be closed before Qt's side has reported its disconnect, so this needs a wait
    // of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closeCode != -1; }, 5000));
    EXPECT_EQ(closeCode, 4000);
    EXPECT_EQ(closeReason, "finished");
}

TEST_F(QtServerTest, QtServersCloseEndsOurClientCleanly)
{
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort(), QString(), false);
    // An open client does not prove that the server has handed over its connection, and peers[0]
    // is used next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.IsOpen() && !peers.isEmpty(); }, 5000));
    peers[0]->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("server done"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed; }, 5000));
    EXPECT_TRUE(events.clean);
    // The log must hold nothing else, so a protocol error during the close would fail here.
    EXPECT_EQ(events.log, (QStringList{"Opened", "Closed"}));
}

} // namespace
