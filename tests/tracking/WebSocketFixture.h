#pragma once

#include "tracking/WebSocket.h"
#include "tracking/WebSocketServer.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// What a WebSocket reported, as short texts in the order the events came.
struct SocketEvents {
    QStringList log;
    QList<QByteArray> messages;
    QList<std::pair<int, QString>> protocolErrors;
    bool closed = false;
    bool clean = false;
    int closeErrorNumber = 0;
    QString closeError;

    void watch(WebSocket& socket)
    {
        socket.Opened = [this] { log << QStringLiteral("Opened"); };
        socket.MessageReceived = [this](const QByteArray& message) {
            log << QStringLiteral("MessageReceived");
            messages << message;
        };
        socket.ProtocolError = [this](int code, const QString& reason) {
            log << QStringLiteral("ProtocolError %1").arg(code);
            protocolErrors << std::make_pair(code, reason);
        };
        socket.Closed = [this](const core::app::RuntimeException* error, bool isClean) {
            log << QStringLiteral("Closed");
            closed = true;
            clean = isClean;
            if (error) {
                closeError = error->message();
                closeErrorNumber = error->errorNumber();
            }
        };
    }
};

// One frame as a peer reads it.
struct ReadFrame {
    int opcode = 0;
    bool fin = false;
    bool masked = false;
    QByteArray payload;
    /// For a close frame: its code (0 when the payload is empty) and reason.
    int closeCode() const { return payload.size() >= 2 ? (uchar(payload[0]) << 8) | uchar(payload[1]) : 0; }
    QByteArray closeReason() const { return payload.mid(2); }
};

// A peer on a plain TCP socket that writes whatever bytes a test gives it, for requests and
// frames that no WebSocket library sends.
class RawPeer {
public:
    explicit RawPeer(quint16 port)
    {
        mSocket.connectToHost(QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(mSocket.waitForConnected(5000));
    }

    void send(const QByteArray& bytes)
    {
        mSocket.write(bytes);
        mSocket.flush();
    }

    /// A valid opening request for `target`, with `extra` header lines.
    static QByteArray request(const QByteArray& target = "/position", const QByteArray& extra = {})
    {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
            + extra + "\r\n";
    }

    /// Sends a valid request and reads the 101 answer.
    bool open(const QByteArray& target = "/position")
    {
        send(request(target));
        return readHttpAnswer().startsWith("HTTP/1.1 101 ");
    }

    /// The HTTP answer up to its empty line; empty when none came in time.
    QByteArray readHttpAnswer(int timeoutMs = 5000)
    {
        if (!QTest::qWaitFor([&] { fill(); return mBuffer.contains("\r\n\r\n"); }, timeoutMs))
            return {};
        const qsizetype end = mBuffer.indexOf("\r\n\r\n") + 4;
        QByteArray answer = mBuffer.left(end);
        mBuffer.remove(0, end);
        return answer;
    }

    /// The next frame the other side sent, none when none came in time.
    std::optional<ReadFrame> readFrame(int timeoutMs = 5000)
    {
        std::optional<ReadFrame> frame;
        (void)QTest::qWaitFor([&] { fill(); frame = takeFrame(); return frame.has_value(); }, timeoutMs);
        return frame;
    }

    /// True once the other side has closed the connection.
    bool waitForClose(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { fill(); return mSocket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }

    QTcpSocket& socket() { return mSocket; }

private:
    void fill()
    {
        mBuffer += mSocket.readAll();
    }

    std::optional<ReadFrame> takeFrame()
    {
        if (mBuffer.size() < 2)
            return std::nullopt;
        const auto* b = reinterpret_cast<const uchar*>(mBuffer.constData());
        ReadFrame frame;
        frame.fin = b[0] & 0x80;
        frame.opcode = b[0] & 0x0f;
        frame.masked = b[1] & 0x80;
        qsizetype header = 2;
        quint64 length = b[1] & 0x7f;
        if (length == 126) {
            if (mBuffer.size() < 4)
                return std::nullopt;
            length = (quint64(b[2]) << 8) | b[3];
            header = 4;
        } else if (length == 127) {
            if (mBuffer.size() < 10)
                return std::nullopt;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | b[i];
            header = 10;
        }
        const qsizetype keyLength = frame.masked ? 4 : 0;
        if (mBuffer.size() < header + keyLength + qsizetype(length))
            return std::nullopt;
        frame.payload = mBuffer.mid(header + keyLength, qsizetype(length));
        if (frame.masked)
            frame.payload = WebSocket::applyMask(frame.payload, mBuffer.mid(header, 4));
        mBuffer.remove(0, header + keyLength + qsizetype(length));
        return frame;
    }

    QTcpSocket mSocket;
    QByteArray mBuffer;
};

/// A frame as a client sends it: masked with a fixed key.
inline QByteArray clientFrame(const QByteArray& payload, int opcode, bool fin = true)
{
    QByteArray frame = WebSocket::frame(payload, opcode, QByteArray("\x11\x22\x33\x44", 4));
    if (!fin)
        frame[0] = char(frame[0] & 0x7f);
    return frame;
}

// A listener on an ephemeral loopback port whose connections are server-role WebSockets for
// "/position"; the events of every connection are recorded in the order accepted.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.AddSocket = [this] {
            auto socket = makeConnection<WebSocket>(WebSocket::Roles::Server);
            socket->setExpectedPath(QStringLiteral("/position"));
            events.emplace_back(std::make_unique<SocketEvents>());
            events.back()->watch(*socket);
            sockets.append(socket.get());
            if (prepare)
                prepare(*socket);
            return socket;
        };
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }

    quint16 port() const { return server.serverPort(); }

    /// The events of the n-th accepted connection, once it has been accepted.
    SocketEvents& connection(size_t n = 0)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() > n; }, 5000));
        return *events.at(n);
    }

    bool waitForClosed(size_t n = 0, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return events.size() > n && events[n]->closed; }, timeoutMs);
    }

    WebSocketServer server;
    std::vector<std::unique_ptr<SocketEvents>> events;
    QList<QPointer<WebSocket>> sockets;
    /// Called with each new connection object before it is handed its connection.
    std::function<void(WebSocket&)> prepare;
};
