// The client role against a raw server that writes whatever answer a test gives it.
#include "WebSocketFixture.h"

#include <QTcpServer>

namespace {

// Drives a client-role WebSocket against a plain QTcpServer on loopback, so a test decides the
// exact bytes of the handshake answer and of the frames after it. A test calls
// connectAndReadRequest first, which leaves the accepted socket in peer and returns the request; a
// valid answer is then built by goodAnswer from the key in that request. The client's callbacks
// are recorded in events. Both ends share one thread, so the tests wait with qWaitFor, which keeps
// the event loop running.
class ClientRoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
        events.watch(client);
    }

    /// Connects the client and returns the request it wrote.
    QByteArray connectAndReadRequest()
    {
        client.Connect(QStringLiteral("127.0.0.1"), listener.serverPort(), QStringLiteral("feed"), false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return listener.hasPendingConnections(); }, 5000));
        peer = listener.nextPendingConnection();
        QByteArray request;
        // The request may arrive in pieces, so bytes are gathered until the empty line that ends
        // the HTTP header.
        EXPECT_TRUE(QTest::qWaitFor([&] { request += peer->readAll(); return request.endsWith("\r\n\r\n"); }, 5000));
        return request;
    }

    /// The 101 answer to the request with its right accept value.
    static QByteArray goodAnswer(const QByteArray& request)
    {
        // The accept value depends on the key in this very request, so an answer cannot be reused
        // for another connection.
        const QString key = WebSocket::headerValue(QString::fromLatin1(request), QStringLiteral("sec-websocket-key"));
        return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: "
            + WebSocket::AcceptValue(key).toLatin1() + "\r\n\r\n";
    }

    QTcpServer listener;
    // Owned by listener as its child, so it is not deleted here; it points to the latest accepted
    // connection.
    QTcpSocket* peer = nullptr;
    WebSocket client;
    SocketEvents events;
};

TEST_F(ClientRoleTest, RequestCarriesAFreshKeyAndThePort)
{
    const QByteArray request = connectAndReadRequest();
    const QList<QByteArray> lines = request.split('\n');
    // Splitting at the line feed leaves the carriage return on each line. Index 4 is not compared;
    // the key is looked up by name below.
    EXPECT_EQ(lines.value(0), "GET /feed HTTP/1.1\r");
    EXPECT_EQ(lines.value(1), "Host: 127.0.0.1:" + QByteArray::number(listener.serverPort()) + "\r");
    EXPECT_EQ(lines.value(2), "Upgrade: websocket\r");
    EXPECT_EQ(lines.value(3), "Connection: Upgrade\r");
    EXPECT_EQ(lines.value(5), "Sec-WebSocket-Version: 13\r");
    const QString key = WebSocket::headerValue(QString::fromLatin1(request), QStringLiteral("sec-websocket-key"));
    // 16 bytes make six base64 groups of four characters, the last one padded, hence 24.
    EXPECT_EQ(key.size(), 24);
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), 16);
}

TEST_F(ClientRoleTest, AnswerAndFramesInOneReadOpenAndDeliver)
{
    const QByteArray request = connectAndReadRequest();
    peer->write(goodAnswer(request) + WebSocket::frame("first", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.messages.size() == 1; }, 5000));
    EXPECT_EQ(events.log, (QStringList{"Opened", "MessageReceived"}));

    // Frames of this side are masked with a fresh key each.
    client.SendText(QStringLiteral("abc"));
    client.SendText(QStringLiteral("abc"));
    QByteArray sent;
    // Each frame is 2 header bytes, 4 key bytes and 3 payload bytes. The second starts at offset
    // 9, so its key is at 11.
    ASSERT_TRUE(QTest::qWaitFor([&] { sent += peer->readAll(); return sent.size() == 2 * 9; }, 5000));
    // 0x80 is the mask bit and 3 the payload length.
    EXPECT_EQ(uchar(sent[1]), 0x83);
    EXPECT_EQ(WebSocket::applyMask(sent.mid(6, 3), sent.mid(2, 4)), "abc");
    EXPECT_NE(sent.mid(2, 4), sent.mid(11, 4));
}

TEST_F(ClientRoleTest, InvalidAnswersAreReportedWithoutClosed)
{
    struct Case {
        const char* what;
        QByteArray answer;
        QString reason;
    };
    // The reason comes from the error header when the answer has one, otherwise from the status
    // line. The last case has the right status but an accept value that does not match the key.
    const Case cases[] = {
        {"refusal with its reason", "HTTP/1.1 404 Not Found\r\nConnection: close\r\nX-Murovane-WebSocket-Error: No such path.\r\n\r\n",
            "No such path."},
        {"plain refusal", "HTTP/1.1 403 Forbidden\r\n\r\n", "The server returned an invalid WebSocket handshake: HTTP/1.1 403 Forbidden."},
        {"wrong accept", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: x\r\n\r\n",
            "The server returned an invalid WebSocket handshake: HTTP/1.1 101 Switching Protocols."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same client connects again for each case. Without the reset the wait below would be
        // met at once by the previous case's error.
        events = SocketEvents();
        events.watch(client);
        connectAndReadRequest();
        peer->write(c.answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !events.protocolErrors.isEmpty(); }, 5000));
        EXPECT_EQ(events.protocolErrors[0], std::make_pair(1002, c.reason));
        EXPECT_TRUE(QTest::qWaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 5000));
        EXPECT_FALSE(events.closed);
        EXPECT_FALSE(client.IsOpen());
    }
}

TEST_F(ClientRoleTest, MaskedFrameFromTheServerFails)
{
    const QByteArray request = connectAndReadRequest();
    peer->write(goodAnswer(request) + clientFrame("masked", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed; }, 5000));
    EXPECT_EQ(events.protocolErrors.value(0), std::make_pair(1002, QStringLiteral("The WebSocket frame masking direction is invalid.")));
    QByteArray sent;
    ASSERT_TRUE(QTest::qWaitFor([&] { sent += peer->readAll(); return sent.size() >= 6; }, 5000));
    EXPECT_EQ(uchar(sent[0]), 0x88) << "a masked close frame goes first";
    const QByteArray payload = WebSocket::applyMask(sent.mid(6), sent.mid(2, 4));
    // 0x03ea is 1002, the protocol error code.
    EXPECT_EQ(payload.left(2), QByteArray("\x03\xea", 2));
}

TEST_F(ClientRoleTest, TheCloseTimerEndsOnlyTheConnectionItWasSetFor)
{
    const QByteArray first = connectAndReadRequest();
    peer->write(goodAnswer(first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.IsOpen(); }, 5000));
    client.Disconnect();
    // The server answers the close at once: a clean ending, long before the close timer.
    QByteArray sent;
    // A masked close frame with only a code takes 2 + 4 + 2 bytes.
    ASSERT_TRUE(QTest::qWaitFor([&] { sent += peer->readAll(); return sent.size() >= 8; }, 5000));
    peer->write(WebSocket::frame(WebSocket::closePayload(1000, QString()), 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed; }, 5000));
    EXPECT_TRUE(events.clean);

    QTest::qWait(20);
    events = SocketEvents();
    events.watch(client);
    const QByteArray second = connectAndReadRequest();
    peer->write(goodAnswer(second));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.IsOpen(); }, 5000));
    QTest::qWait(1500); // well past the first connection's close timer
    // A timer left running from the first Disconnect would have fired during the wait and ended
    // this second connection.
    EXPECT_TRUE(client.IsOpen());
    EXPECT_FALSE(events.closed);
}

} // namespace
