// Both roles with TLS switched on: a server certificate made for the test by the openssl
// command, trusted by the client for the length of the test.
#include "WebSocketFixture.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace core::app;

namespace {

// A throwaway certificate is made on disk, trusted, and then used by a server and a client that
// talk over the loopback address. The server answers each message with the same text and a "!", so
// one reply shows that data passed both ways through TLS. Trust goes through Qt's default SSL
// configuration, which the whole process shares: it is saved first, extended before the client
// exists, and put back after both sockets are gone.
bool runOpenSsl(const QStringList& arguments)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is also false when the program could not start. The exit code is read last
    // because it means nothing after a crash.
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

TEST(WebSocketTls, ClientAndServerTalkOverTls)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) << "the openssl command is missing";
    QTemporaryDir dir;
    const QString key = dir.filePath("key.pem"), certificate = dir.filePath("cert.pem"), bundle = dir.filePath("server.p12");
    ASSERT_TRUE(runOpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate, "-days", "1",
        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}));
    ASSERT_TRUE(runOpenSsl({"pkcs12", "-export", "-in", certificate, "-inkey", key, "-out", bundle, "-passout", "pass:test secret"}));

    QFile pem(certificate);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    // The certificate is self-signed, so it serves as its own authority.
    trusting.addCaCertificates(QSslCertificate::fromData(pem.readAll()));
    QSslConfiguration::setDefaultConfiguration(trusting);

    {
        WebSocketServer server;
        SocketEvents serverEvents;
        server.AddSocket = [&] {
            auto socket = makeConnection<WebSocket>(WebSocket::Roles::Server);
            serverEvents.watch(*socket);
            // The handler lives inside the socket, so it captures a plain pointer and takes no
            // ownership.
            socket->MessageReceived = [raw = socket.get()](const QByteArray& message) { raw->SendText(QString::fromUtf8(message) + "!"); };
            socket->ConfigureServerTLS(bundle, QStringLiteral("test secret"));
            return socket;
        };
        // Port 0 lets the system pick a free port, which serverPort() then reports to the client.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

        WebSocket client;
        SocketEvents clientEvents;
        clientEvents.watch(client);
        client.Connect(QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("/secure"), true);
        // qWaitFor keeps processing events while it waits, up to ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.IsOpen(); }, 10000));
        client.SendText(QStringLiteral("over TLS"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !clientEvents.messages.isEmpty(); }, 10000));
        EXPECT_EQ(clientEvents.messages[0], "over TLS!");
        client.Disconnect();
        EXPECT_TRUE(QTest::qWaitFor([&] { return clientEvents.closed && serverEvents.closed; }, 10000));
        EXPECT_TRUE(clientEvents.clean);

        // A wrong bundle password must throw at configuration, before there is a connection.
        WebSocket server2(WebSocket::Roles::Server);
        EXPECT_THROW(server2.ConfigureServerTLS(bundle, QStringLiteral("wrong")), IOException);
    }
    QSslConfiguration::setDefaultConfiguration(before);
}

} // namespace
