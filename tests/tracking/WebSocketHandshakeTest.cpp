// The opening handshake in the server role, as a raw peer writes it, and the parts of the
// protocol that need no connection.
#include "WebSocketFixture.h"

#include "TestProfile.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace core::app;

namespace {

// These tests pin down the WebSocket server handshake from both ends. The first group calls the
// static helpers and misuses unconnected sockets. The rest let a raw TCP peer write request bytes
// to the fixture's server, then compare the HTTP answer with the events the server side recorded.
// A server connection is found by its index in order of arrival, so each test counts the peers it
// has opened. Hooks given to prepare have to be in place before the peer connects.
TEST(WebSocketPieces, AcceptValueOfTheRfcExampleKey)
{
    EXPECT_EQ(WebSocket::AcceptValue(QStringLiteral("dGhlIHNhbXBsZSBub25jZQ==")), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    // Spaces around the key are trimmed before hashing, so a padded header value yields the same
    // accept value.
    EXPECT_EQ(WebSocket::AcceptValue(QStringLiteral("  dGhlIHNhbXBsZSBub25jZQ== ")), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketPieces, HeaderLookups)
{
    // The text mixes the awkward forms: a space before the colon, a space after the value, a name
    // given twice in different case, a line without a name and a line without a colon.
    const QString text = QStringLiteral("GET / HTTP/1.1\r\nUpgrade : WebSocket \r\nConnection: keep-alive, Upgrade\r\n"
                                        "X-Twice: a\r\nx-twice: b\r\n: no name\r\nno colon\r\n\r\n");
    EXPECT_EQ(WebSocket::headerValue(text, QStringLiteral("UPGRADE")), "WebSocket");
    // For a repeated header this lookup returns the first value, while parseHeaders below joins
    // both to "a, b".
    EXPECT_EQ(WebSocket::headerValue(text, QStringLiteral("x-twice")), "a");
    EXPECT_EQ(WebSocket::headerValue(text, QStringLiteral("GET / HTTP/1.1")), "");
    EXPECT_TRUE(WebSocket::hasHeaderToken(QStringLiteral("keep-alive, Upgrade"), QStringLiteral("upgrade")));
    // Tokens are separated by commas alone: "keep-alive upgrade" is one token, and so not an
    // upgrade.
    EXPECT_FALSE(WebSocket::hasHeaderToken(QStringLiteral("keep-alive upgrade"), QStringLiteral("upgrade")));
    const auto headers = WebSocket::parseHeaders(text);
    EXPECT_EQ(headers.value(QStringLiteral("x-twice")), "a, b");
    EXPECT_EQ(headers.value(QStringLiteral("connection")), "keep-alive, Upgrade");
    EXPECT_FALSE(headers.contains(QString()));
}

TEST(WebSocketPieces, ExpectedPathIsCompletedOrRefused)
{
    WebSocket socket(WebSocket::Roles::Server);
    // The path is trimmed and given its leading slash, so "  position " becomes "/position".
    socket.setExpectedPath(QStringLiteral("  position "));
    EXPECT_EQ(socket.ExpectedPath(), "/position");
    socket.setExpectedPath(QString());
    EXPECT_EQ(socket.ExpectedPath(), "");
    // A line break in the path could not be told from the end of a line in the request. The third
    // path is refused for its length: the slash and 2048 letters make 2049 characters.
    for (const QString& bad : {QStringLiteral("/a\nb"), QStringLiteral("/a\rb"), QStringLiteral("/") + QString(2048, QLatin1Char('a'))}) {
        try {
            socket.setExpectedPath(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const InvalidArgumentException& error) {
            EXPECT_EQ(error.message(), "A valid WebSocket path is required.");
        }
    }
    // The exception does not restore the earlier path. After the loop the socket holds the last
    // refused value, so a caller that catches the exception has to set a path again.
    EXPECT_TRUE(socket.ExpectedPath().startsWith(QStringLiteral("/aaa"))) << "the refused value stays stored";
}

TEST(WebSocketPieces, MisusedOperationsRaiseAndConnectNothing)
{
    struct Case {
        WebSocket::Roles role;
        QString host;
        int port;
        QString path;
        QString message;
    };
    // Each row breaks one rule and keeps the others, so its message can come from that rule alone.
    // Ports 0 and 65536 lie just outside the range 1 to 65535. Host and path end up in the request
    // text, where a line break would begin a new header.
    const Case cases[] = {
        {WebSocket::Roles::Server, "127.0.0.1", 80, "/", "Only a client WebSocket can initiate a connection."},
        {WebSocket::Roles::Client, "127.0.0.1", 0, "/", "A valid WebSocket host and port are required."},
        {WebSocket::Roles::Client, "127.0.0.1", 65536, "/", "A valid WebSocket host and port are required."},
        {WebSocket::Roles::Client, "  ", 80, "/", "A valid WebSocket host and port are required."},
        {WebSocket::Roles::Client, "a\nb", 80, "/", "A valid WebSocket host and port are required."},
        {WebSocket::Roles::Client, "127.0.0.1", 80, "/a\r\nb", "A valid WebSocket path is required."},
    };
    for (const Case& c : cases) {
        WebSocket socket(c.role);
        try {
            socket.Connect(c.host, c.port, c.path, false);
            // Reached only if nothing was thrown; without it a Connect that accepted the bad
            // arguments would go unnoticed here.
            ADD_FAILURE() << "connected to " << c.host.toStdString();
        } catch (const InvalidArgumentException& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_FALSE(socket.IsOpen());
    }
    // A socket built without a role acts as a client, which is why the server's TLS setup is
    // refused.
    WebSocket client;
    EXPECT_THROW(client.ConfigureServerTLS(QStringLiteral("x.p12"), QString()), InvalidArgumentException);
    try {
        // Sending too early is a matter of state, not of arguments, and so raises another
        // exception type than the cases above.
        client.SendText(QStringLiteral("x"));
        ADD_FAILURE() << "sent on a closed socket";
    } catch (const IOException& error) {
        EXPECT_EQ(error.message(), "The WebSocket is not open.");
    }
}

// ---- The server role's checks, in their order --------------------------------------------

class HandshakeTest : public ServerFixture {};

TEST_F(HandshakeTest, EachRefusedRequestGetsItsStatusReasonAndCode)
{
    const QByteArray host = "Host: 127.0.0.1:12001\r\n";
    const QByteArray key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    // Everything a valid request needs after its request line, except the empty line that ends it;
    // the loop adds that when sending.
    const QByteArray good = host + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key;
    struct Case {
        const char* what;
        QByteArray request;
        QByteArray status;
        QString reason;
        int code;
        QByteArray extraHeader = {}; // an answer header the peer needs besides the error
    };
    // The rows follow the order of the checks, and the first failed check decides the answer.
    // "upgrade with more" has neither version nor key, yet the Upgrade header is reported. The
    // 15-byte key also comes with a wrong path and gets 400, not 404: it is proper Base64 but does
    // not decode to the 16 bytes the protocol demands. The last row shows that the query is cut
    // off before paths are compared and reported.
    const Case cases[] = {
        {"POST", "POST /position HTTP/1.1\r\n" + good, "400 Bad Request", "The WebSocket request line is invalid.", 1002},
        {"HTTP/1.0", "GET /position HTTP/1.0\r\n" + good, "400 Bad Request", "The WebSocket request line is invalid.", 1002},
        {"no host", "GET /position HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key,
            "400 Bad Request", "The WebSocket Host header is missing.", 1002},
        {"no upgrade", "GET /position HTTP/1.1\r\n" + host + "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n" + key,
            "400 Bad Request", "The WebSocket Upgrade header is missing or invalid.", 1002},
        {"upgrade with more", "GET /position HTTP/1.1\r\n" + host + "Upgrade: websocket, h2c\r\nConnection: Upgrade\r\n",
            "400 Bad Request", "The WebSocket Upgrade header is missing or invalid.", 1002},
        {"connection keep-alive", "GET /position HTTP/1.1\r\n" + host + "Upgrade: websocket\r\nConnection: keep-alive\r\n",
            "400 Bad Request", "The WebSocket Connection header is missing or invalid.", 1002},
        // The answer names the version this side speaks (RFC 6455, section 4.4).
        {"version 8",
            "GET /position HTTP/1.1\r\n" + host + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 8\r\n" + key,
            "426 Upgrade Required", "WebSocket protocol version 13 is required.", 1002, "Sec-WebSocket-Version: 13"},
        {"15-byte key, bad path too",
            "GET /other HTTP/1.1\r\n" + host + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
            "Sec-WebSocket-Key: " + QByteArray(15, 'k').toBase64() + "\r\n",
            "400 Bad Request", "The Sec-WebSocket-Key header is invalid.", 1002},
        {"key not Base64",
            "GET /position HTTP/1.1\r\n" + host + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
            "Sec-WebSocket-Key: !!!!!!!!!!!!!!!!!!!!!!==\r\n",
            "400 Bad Request", "The Sec-WebSocket-Key header is invalid.", 1002},
        {"other path", "GET /other?id=1 HTTP/1.1\r\n" + good, "404 Not Found",
            "The client requested WebSocket path '/other' instead of '/position'.", 1008},
    };
    // Every row opens one new connection, so n is both the row's number and the index of its
    // server side. It has to advance at the end of each pass.
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(port());
        peer.send(c.request + "\r\n");
        const QByteArray answer = peer.readHttpAnswer();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + c.status + "\r\n")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n"));
        EXPECT_TRUE(answer.contains("\r\nContent-Length: 0\r\n"));
        // The peer reads the same reason in this header that the server side gets with its
        // protocol error.
        EXPECT_EQ(WebSocket::headerValue(QString::fromUtf8(answer), QStringLiteral("X-Murovane-WebSocket-Error")), c.reason);
        if (!c.extraHeader.isEmpty())
            EXPECT_TRUE(answer.contains("\r\n" + c.extraHeader + "\r\n")) << answer.toStdString();
        SocketEvents& events = connection(n);
        // This has to stop the test on failure, because the next line reads element 0.
        ASSERT_EQ(events.protocolErrors.size(), 1);
        EXPECT_EQ(events.protocolErrors[0], std::make_pair(c.code, c.reason));
        EXPECT_TRUE(peer.waitForClose());
        EXPECT_TRUE(waitForClosed(n));
        // No close frames were exchanged, so the end does not count as clean. The cause was
        // already reported as a protocol error, and closeError stays empty.
        EXPECT_FALSE(events.clean);
        EXPECT_TRUE(events.closeError.isEmpty());
        ++n;
    }
}

TEST_F(HandshakeTest, ARefusalEndsTheConnectionAHundredMillisecondsLater)
{
    RawPeer peer(port());
    QElapsedTimer sinceRequest;
    // The clock starts before the request is sent, so the measured time can only be longer than
    // the server's own delay.
    sinceRequest.start();
    // "/pos" is a mere beginning of "/position": the whole path has to match.
    peer.send(RawPeer::request("/pos"));
    EXPECT_TRUE(peer.readHttpAnswer().startsWith("HTTP/1.1 404 Not Found"));
    // The answer has arrived but Closed has not been reported yet. The delay gives the peer time
    // to read the refusal before the connection goes.
    EXPECT_EQ(connection().log, QStringList{"ProtocolError 1008"});
    ASSERT_TRUE(waitForClosed());
    // 95 instead of 100 leaves room for a timer that fires slightly early.
    EXPECT_GE(sinceRequest.elapsed(), 95);
    EXPECT_EQ(connection().log, (QStringList{"ProtocolError 1008", "Closed"}));
}

TEST_F(HandshakeTest, AcceptedVariantsOfTheRequest)
{
    QString seenTarget;
    QMap<QString, QString> seenHeaders;
    // Returning false lets the handshake go on; the hook is used here only to record what it is
    // given.
    prepare = [&](WebSocket& socket) {
        socket.CancelHandshake = [&](const QString& target, const QMap<QString, QString>& headers) {
            seenTarget = target;
            seenHeaders = headers;
            return false;
        };
    };
    struct Case {
        QByteArray target;
        QByteArray extra;
    };
    // The query is ignored and the path matches in any letter case. The row with the Origin header
    // has to stay last, since the checks after the loop read the headers of the last request.
    const Case cases[] = {{"/position?x=1", ""}, {"/Position", ""}, {"/position", "Origin: http://example.test\r\n"}};
    for (const Case& c : cases) {
        RawPeer peer(port());
        QByteArray request = RawPeer::request(c.target, c.extra);
        // Upgrade is compared without regard to case, and Connection may list other tokens besides
        // the needed one.
        request.replace("Upgrade: websocket", "Upgrade: WebSocket").replace("Connection: Upgrade", "Connection: keep-alive, Upgrade");
        peer.send(request);
        const QByteArray answer = peer.readHttpAnswer();
        // The whole answer is compared, so any additional header would fail the test.
        EXPECT_EQ(answer, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n");
        // The hook receives the target as the peer wrote it, with its query and its letter case,
        // not the path used for matching.
        EXPECT_EQ(seenTarget, QString::fromLatin1(c.target));
    }
    EXPECT_EQ(seenHeaders.value(QStringLiteral("origin")), "http://example.test");
    // Header names are stored in lower case, but values keep their case.
    EXPECT_EQ(seenHeaders.value(QStringLiteral("upgrade")), "WebSocket");
}

TEST_F(HandshakeTest, CancelHandshakeRefusesWith403)
{
    prepare = [](WebSocket& socket) { socket.CancelHandshake = [](const QString&, const QMap<QString, QString>&) { return true; }; };
    RawPeer peer(port());
    peer.send(RawPeer::request());
    const QByteArray answer = peer.readHttpAnswer();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 403 Forbidden\r\n"));
    EXPECT_TRUE(answer.contains("X-Murovane-WebSocket-Error: The WebSocket connection was refused.\r\n"));
    // Over HTTP the refusal is 403, but the recorded code is 1008, as for a wrong path. Reading
    // with value(0) makes an empty list fail the comparison instead of reading out of bounds.
    EXPECT_EQ(connection().protocolErrors.value(0).first, 1008);
}

TEST_F(HandshakeTest, CancelConnectionClosesAtOnceWithoutAnswer)
{
    // This hook is asked as soon as the connection exists: the peer below never sends a request
    // and is closed all the same.
    prepare = [](WebSocket& socket) { socket.CancelConnection = [] { return true; }; };
    RawPeer peer(port());
    EXPECT_TRUE(waitForClosed());
    EXPECT_FALSE(connection().clean);
    EXPECT_TRUE(peer.waitForClose());
    EXPECT_TRUE(peer.socket().readAll().isEmpty());
}

TEST_F(HandshakeTest, RequestSplitOverReadsIsAnsweredOnItsEmptyLine)
{
    RawPeer peer(port());
    const QByteArray request = RawPeer::request();
    peer.send(request.left(10));
    // The pause lets the server read the first ten bytes by themselves.
    QTest::qWait(20);
    // Ten bytes are already out and two are held back, hence size minus 12. What is missing now is
    // only the line break of the empty line.
    peer.send(request.mid(10, request.size() - 12));
    // Without its empty line the request is incomplete, so 200 ms pass without an answer.
    EXPECT_TRUE(peer.readHttpAnswer(200).isEmpty());
    peer.send(request.right(2));
    EXPECT_TRUE(peer.readHttpAnswer().startsWith("HTTP/1.1 101 "));
}

TEST_F(HandshakeTest, FramesInTheRequestsReadFollowOpened)
{
    RawPeer peer(port());
    // One write carries the request and both frames, so bytes behind the empty line must be kept
    // and read as frames once Opened has been reported.
    peer.send(RawPeer::request() + clientFrame("one", 1) + clientFrame("two", 1));
    EXPECT_TRUE(peer.readHttpAnswer().startsWith("HTTP/1.1 101 "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection().messages.size() == 2; }, 5000));
    EXPECT_EQ(connection().log, (QStringList{"Opened", "MessageReceived", "MessageReceived"}));
    EXPECT_EQ(connection().messages, (QList<QByteArray>{"one", "two"}));
}

TEST_F(HandshakeTest, HandshakeSizeLimit)
{
    // A request padded to exactly 16384 bytes with its empty line is accepted.
    const QByteArray bare = RawPeer::request();
    // "X-Pad: " and its line break take 9 bytes. If the bare request had 184 bytes, the padding
    // would be 16384 - 184 - 9 = 16191.
    const qsizetype padLength = WebSocket::MaxHandshakeBytes - bare.size() - qsizetype(strlen("X-Pad: \r\n"));
    {
        RawPeer peer(port());
        const QByteArray request = RawPeer::request("/position", "X-Pad: " + QByteArray(padLength, 'p') + "\r\n");
        // Guards the calculation above: if the request helper changed its form, the test would
        // otherwise no longer probe the exact limit.
        ASSERT_EQ(request.size(), WebSocket::MaxHandshakeBytes);
        peer.send(request);
        EXPECT_TRUE(peer.readHttpAnswer().startsWith("HTTP/1.1 101 "));
    }
    // One byte more, even a frame after a complete request, is answered 431 and closed.
    {
        RawPeer peer(port());
        const QByteArray request = RawPeer::request("/position", "X-Pad: " + QByteArray(padLength, 'p') + "\r\n");
        peer.send(request + "x");
        const QByteArray answer = peer.readHttpAnswer();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 431 Request Header Fields Too Large\r\n")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("X-Murovane-WebSocket-Error: The WebSocket handshake headers are too large.\r\n"));
        EXPECT_TRUE(waitForClosed(1));
        EXPECT_EQ(connection(1).protocolErrors.value(0), std::make_pair(1002, QStringLiteral("The WebSocket handshake headers are too large.")));
        EXPECT_FALSE(connection(1).clean);
        EXPECT_TRUE(peer.waitForClose());
    }
    // Lines ended by bare line feeds never end the request: it fails once it grows too large.
    {
        RawPeer peer(port());
        QByteArray request = RawPeer::request();
        request.replace("\r\n", "\n");
        peer.send(request);
        // The server has had time to read the text, and still neither answers nor closes: it is
        // waiting for an end that bare line feeds do not give.
        QTest::qWait(50);
        EXPECT_FALSE(connection(2).closed);
        // The padding alone is as long as the limit, so together with the earlier text it goes
        // beyond it.
        peer.send("X-Pad: " + QByteArray(WebSocket::MaxHandshakeBytes, 'p') + "\n");
        EXPECT_TRUE(waitForClosed(2));
        EXPECT_EQ(connection(2).protocolErrors.value(0).first, 1002);
    }
}

TEST_F(HandshakeTest, ListenerAnswersConnectionsAboveItsLimitWith503AtOnce)
{
    server.setMaximumConnections(2);
    // Both have to finish their handshake before the third connects, so that the two places are
    // certainly taken.
    RawPeer first(port()), second(port());
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    // Not waiting for a request: a peer that sends nothing holds no descriptor of ours.
    RawPeer third(port());
    const QByteArray answer = third.readHttpAnswer();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n"));
    EXPECT_TRUE(answer.contains("X-Murovane-WebSocket-Error: Too many WebSocket connections: at most 2 are served at the same time.\r\n"));
    EXPECT_TRUE(third.waitForClose());
    EXPECT_TRUE(waitForClosed(2));
    EXPECT_EQ(connection(2).protocolErrors.value(0).first, 1008);

    // Once one has gone, a new one is served again; the ended ones are deleted.
    first.socket().abort();
    // The place becomes free when the server notices the abort. Connecting the fourth peer earlier
    // could earn it a 503 as well.
    ASSERT_TRUE(waitForClosed(0));
    RawPeer fourth(port());
    EXPECT_TRUE(fourth.open());
    // The second and the fourth are counted; the one turned away is not.
    EXPECT_EQ(server.ServedConnections(), 2);
    // Deletion may come after the closed event, so the test waits for the guarded pointers to
    // become null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sockets[0].isNull() && sockets[2].isNull(); }, 5000));
}

TEST_F(HandshakeTest, ARequestMustBeWholeWithinItsDeadline)
{
    // One byte every 200 ms, slower than the deadline allows for the whole request.
    RawPeer slow(port());
    QElapsedTimer sinceConnect;
    sinceConnect.start();
    const QByteArray request = RawPeer::request();
    qsizetype sent = 0;
    QTimer drip;
    // At one byte per 200 ms about ten bytes leave within the 2000 ms. Arriving bytes must not
    // restart the deadline, or this peer could hold its connection for as long as it kept
    // dripping.
    QObject::connect(&drip, &QTimer::timeout, [&] {
        if (sent < request.size())
            slow.send(request.mid(sent++, 1));
    });
    drip.start(200);
    ASSERT_TRUE(waitForClosed(0, 3 * WebSocket::RequestDeadlineMs));
    drip.stop();
    // The clock starts after the peer was created, when the server's deadline may already be
    // running, so 50 ms are allowed for.
    EXPECT_GE(sinceConnect.elapsed(), WebSocket::RequestDeadlineMs - 50);
    EXPECT_EQ(connection(0).protocolErrors.value(0),
        std::make_pair(1002, QStringLiteral("The WebSocket request did not arrive within 2000 ms.")));
    EXPECT_FALSE(connection(0).log.contains("Opened"));
    const QByteArray answer = slow.readHttpAnswer();
    // The 408 may be lost: a peer still writing when the connection is closed can have it reset
    // before the answer is read.
    EXPECT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 408 Request Timeout\r\n")) << answer.toStdString();
    EXPECT_TRUE(slow.waitForClose());

    // A connection opened in time stays open beyond the deadline.
    RawPeer prompt(port());
    ASSERT_TRUE(prompt.open());
    QTest::qWait(WebSocket::RequestDeadlineMs + 200);
    EXPECT_FALSE(connection(1).closed);
    EXPECT_EQ(prompt.socket().state(), QAbstractSocket::ConnectedState);
}

} // namespace
