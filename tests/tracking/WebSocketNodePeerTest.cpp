// The npm package ws (run by node) as the peer of both roles.
#include "WebSocketFixture.h"

#include "PeerProcess.h"

#include <QJsonObject>

namespace {

// Here the npm package ws, run as a node process, checks both roles of the WebSocket class from
// outside. In the first test a script makes a row of handshakes against the fixture's server and
// prints one JSON object for each, which is compared with a table. In the others a script is the
// server, and our client connects to the port it announces. What the peer saw comes from its
// printed events, what our side saw from the recorded socket events, and the tests compare both.
class NodeClientTest : public ServerFixture {};

TEST_F(NodeClientTest, EveryHandshakeRowAsWsAndNodesHttpClientSeeIt)
{
    QStringList origins;
    prepare = [&](WebSocket& socket) {
        // Only a request with an x-refuse header is refused, which gives the 403 row; the name is
        // in lower case because parsed header names are.
        socket.CancelHandshake = [&](const QString&, const QMap<QString, QString>& headers) {
            return headers.contains(QStringLiteral("x-refuse"));
        };
    };
    PeerProcess node;
    ASSERT_TRUE(node.startNode(QStringLiteral("handshake_cases.js"), {QString::number(port())}));
    ASSERT_EQ(node.waitForExit(), 0) << node.output().toStdString();

    struct Expected {
        const char* name;
        int status; // 0: opened and closed with `code`
        QString error;
        int code = 0;
    };
    // The order has to be that of the script's output, since lines and rows are paired by index.
    // The name check in the loop shows where the two drift apart.
    const Expected rows[] = {
        {"post", 400, "The WebSocket request line is invalid."},
        {"no upgrade", 400, "The WebSocket Upgrade header is missing or invalid."},
        {"connection keep-alive", 400, "The WebSocket Connection header is missing or invalid."},
        {"version 8", 426, "WebSocket protocol version 13 is required."},
        {"short key", 400, "The Sec-WebSocket-Key header is invalid."},
        {"other path", 404, "The client requested WebSocket path '/other' instead of '/position'."},
        {"refused by the user", 403, "The WebSocket connection was refused."},
        {"query and case", 0, "", 1000},
        {"deflate offered", 0, "", 1000},
    };
    const QList<QJsonObject> lines = node.lines();
    // The script prints one object more than there are rows; the loop does not look at it. The
    // count has to hold before lines are read by index.
    ASSERT_EQ(lines.size(), std::size(rows) + 1) << node.output().toStdString();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Expected& row = rows[i];
        const QJsonObject& seen = lines[qsizetype(i)];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(seen.value("name").toString(), row.name);
        if (row.status) {
            EXPECT_EQ(seen.value("status").toInt(), row.status);
            EXPECT_EQ(seen.value("error").toString(), row.error);
            // A refused handshake must not have opened on the peer's side, not even briefly.
            EXPECT_FALSE(seen.contains("opened"));
        } else {
            EXPECT_TRUE(seen.value("opened").toBool());
            EXPECT_EQ(seen.value("code").toInt(), row.code);
            // ws offered permessage-deflate; the answer names no extension, so none is in use.
            EXPECT_EQ(seen.value("extensions").toString(), "");
        }
    }
}

// Starts a ws server for each test and keeps a client ready with its events recorded, but not yet
// connected.
class NodeServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(node.startNode(QStringLiteral("client_role_server.js")));
        // The script reports its port once it listens. If the event does not come, the value turns
        // into 0 and the check below stops the test with the script's output.
        serverPort = node.waitForEvent(QStringLiteral("listening")).value("port").toInt();
        ASSERT_GT(serverPort, 0) << node.output().toStdString();
        // Watching begins before any test connects, so Opened cannot be missed.
        events.watch(client);
    }

    PeerProcess node;
    int serverPort = 0;
    WebSocket client;
    SocketEvents events;
};

TEST_F(NodeServerTest, WsServerAcceptsOurKeyMaskingAndCloseCode)
{
    client.Connect(QStringLiteral("127.0.0.1"), serverPort, QStringLiteral("/feed?x=1"), false);
    const QJsonObject accepted = node.waitForEvent(QStringLiteral("connection"));
    EXPECT_EQ(accepted.value("path").toString(), "/feed?x=1");
    // The Host header has to name the port too, as it is not the default one.
    EXPECT_EQ(accepted.value("host").toString(), QStringLiteral("127.0.0.1:%1").arg(serverPort));
    EXPECT_TRUE(accepted.value("keyValid").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.IsOpen(); }, 5000));

    // ws fails any frame of a client that is not masked; these pass and are answered.
    client.SendText(QStringLiteral("walking"));
    // 70000 is above 65535, so this frame needs the 64-bit length field, where the short text
    // before it fits the 7-bit one.
    client.SendText(QString(70000, QLatin1Char('w')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.messages.size() == 2; }, 10000)) << node.output().toStdString();
    EXPECT_EQ(events.messages[0], "WALKING");
    EXPECT_EQ(events.messages[1], QByteArray(70000, 'W'));
    // The test itself sends no ping or pong: our client answered the server's ping by itself, with
    // the same payload.
    EXPECT_EQ(node.waitForEvent(QStringLiteral("pong")).value("data").toString(), "are you there");

    // 4000 belongs to the range the protocol leaves to applications, and code and reason must both
    // reach the peer unchanged.
    client.Disconnect(4000, QStringLiteral("feeder done"));
    const QJsonObject closed = node.waitForEvent(QStringLiteral("close"));
    EXPECT_EQ(closed.value("code").toInt(), 4000);
    EXPECT_EQ(closed.value("reason").toString(), "feeder done");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed; }, 5000));
    EXPECT_TRUE(events.clean);
    // An empty result is the good case: for 200 ms the script reports no error.
    EXPECT_TRUE(node.waitForEvent(QStringLiteral("error"), 200).isEmpty()) << node.output().toStdString();
}

TEST_F(NodeServerTest, WsServersCloseEndsOurClientCleanly)
{
    client.Connect(QStringLiteral("127.0.0.1"), serverPort, QString(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.IsOpen(); }, 5000));
    // This text makes the script start the close, so here our client is the side that answers.
    client.SendText(QStringLiteral("close please"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.closed; }, 5000));
    EXPECT_TRUE(events.clean);
    EXPECT_TRUE(events.protocolErrors.isEmpty());
    // Our answer echoes the server's close frame, which ws reads as its own code coming back.
    const QJsonObject closed = node.waitForEvent(QStringLiteral("close"));
    EXPECT_EQ(closed.value("code").toInt(), 4001);
    EXPECT_EQ(closed.value("reason").toString(), "server says bye");
}

} // namespace
