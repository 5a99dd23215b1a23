// The frame layer, from a raw peer that writes frames byte by byte, and the frames this side
// writes.
#include "WebSocketFixture.h"

#include <QElapsedTimer>

using namespace core::app;

namespace {

// Checks how frames are built, masked and cut, first through the static functions of WebSocket
// alone and then over loopback connections to a server-role WebSocket. In the connection tests a
// RawPeer sends hand-built frames, and the test compares two views of the result: the frames that
// come back to the peer and the events recorded for that connection. Records are found by order of
// acceptance, so loops that open a peer per case advance an index in step. Both ends run on one
// thread, and data moves between them only while a wait runs the event loop.
TEST(WebSocketFrames, LengthFormsAndClientMasking)
{
    // lengthByte is the second frame byte without its mask bit; header is the size before the key
    // and payload.
    struct Case {
        qsizetype size;
        uchar lengthByte;
        qsizetype header;
    };
    // The sizes sit on both sides of each switch of form: up to 125 the length is in the byte
    // itself, up to 65535 it follows 126 in two bytes, and from 65536 it follows 127 in eight.
    const Case cases[] = {{0, 0, 2}, {125, 125, 2}, {126, 126, 4}, {65535, 126, 4}, {65536, 127, 10}};
    for (const Case& c : cases) {
        const QByteArray payload(c.size, 'a');
        const QByteArray plain = WebSocket::frame(payload, 1);
        EXPECT_EQ(uchar(plain[0]), 0x81);
        EXPECT_EQ(uchar(plain[1]), c.lengthByte);
        EXPECT_EQ(plain.size(), c.header + c.size);
        EXPECT_EQ(plain.mid(c.header), payload);
        // 65536 is 0x10000, so the big-endian length ends in 01 00 00. The explicit size 8 keeps
        // the zero bytes of the literal.
        if (c.lengthByte == 127)
            EXPECT_EQ(plain.mid(2, 8), QByteArray("\0\0\0\0\0\1\0\0", 8));

        const QByteArray key("\x01\x02\x03\x04", 4);
        const QByteArray masked = WebSocket::frame(payload, 1, key);
        EXPECT_EQ(uchar(masked[1]), 0x80 | c.lengthByte);
        EXPECT_EQ(masked.mid(c.header, 4), key);
        // Masking is an XOR, so applying the same key a second time gives the payload back.
        EXPECT_EQ(WebSocket::applyMask(masked.mid(c.header + 4), key), payload);
    }
}

TEST(WebSocketFrames, MaskingMatchesTheBytewiseRule)
{
    const QByteArray key("\xa1\x52\x0c\xff", 4);
    // Sizes just below, at and above 8 and 16 would show a mistake at the seam between whole
    // blocks and a remaining tail, if the masking works on several bytes at once.
    for (qsizetype size : {0, 1, 3, 7, 8, 9, 15, 16, 17, 1000}) {
        QByteArray data(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char(i * 7 + 3);
        QByteArray expected = data;
        for (qsizetype i = 0; i < size; ++i)
            expected[i] = char(expected[i] ^ key[i % 4]);
        EXPECT_EQ(WebSocket::applyMask(data, key), expected) << size;
    }
}

TEST(WebSocketFrames, ClosePayloadKeepsWholeCharacters)
{
    EXPECT_EQ(WebSocket::closePayload(1000, QString()), QByteArray("\x03\xe8", 2));
    EXPECT_EQ(WebSocket::closePayload(1008, QStringLiteral("Invalid position")), QByteArray("\x03\xf0Invalid position", 18));
    const QByteArray plain = WebSocket::closePayload(1002, QString(200, QLatin1Char('r')));
    // A control frame carries at most 125 payload bytes, and the code takes two of them, so 123
    // remain for the reason.
    EXPECT_EQ(plain.size(), 2 + 123);
    // 61 two-byte characters fill 122 bytes; the 62nd would straddle the limit and is left out.
    const QByteArray accented = WebSocket::closePayload(1002, QString(100, QChar(0xe9)));
    EXPECT_EQ(accented.size(), 2 + 122);
    EXPECT_TRUE(QString::fromUtf8(accented.mid(2)) == QString(61, QChar(0xe9)));
    // A four-byte character at the limit goes whole or not at all.
    const QByteArray emoji = WebSocket::closePayload(1002, QString(121, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80"));
    // 121 letters leave two bytes of the 123, too few for the four-byte character.
    EXPECT_EQ(emoji.size(), 2 + 121);
}

class FramingTest : public ServerFixture {
protected:
    /// An open connection from a raw peer.
    RawPeer& openPeer()
    {
        // Assigning the new peer destroys the previous one, so a reference from an earlier call
        // must not be used after this.
        mPeer = std::make_unique<RawPeer>(port());
        EXPECT_TRUE(mPeer->open());
        return *mPeer;
    }

    std::unique_ptr<RawPeer> mPeer;
};

TEST_F(FramingTest, EachBrokenFrameFailsWithItsCodeAndReason)
{
    // The length is 0x0000000100000005. Its low half alone is 5, which matches the five payload
    // bytes, so a reader that dropped the high half would accept this frame.
    const QByteArray longLength = QByteArray("\x81\xff\x00\x00\x00\x01\x00\x00\x00\x05", 10) + "\x11\x22\x33\x44" + "xxxxx";
    struct Case {
        const char* what;
        QByteArray bytes;
        int code;
        QString reason;
    };
    // Some cases break two rules and so fix the order of the checks: reserved bits come before
    // masking, and a binary opcode is refused before the interrupted message is noticed. The case
    // above 8 MiB sends only the header, with length 0x800001 or 8388609, so the failure cannot
    // wait for the payload.
    QList<Case> cases = {
        {"reserved bit 1", QByteArray("\xc1\x80", 2) + "\0\0\0\0", 1002, "Reserved WebSocket frame bits were set."},
        {"reserved bit 3, unmasked too", QByteArray("\x91\x00", 2), 1002, "Reserved WebSocket frame bits were set."},
        {"unmasked from a client", WebSocket::frame("hello", 1), 1002, "The WebSocket frame masking direction is invalid."},
        {"64-bit length with high bytes", longLength, 1009, "The WebSocket frame is too large."},
        {"above 8 MiB from the header", QByteArray("\x81\xff\0\0\0\0\0\x80\0\x01", 10), 1009, "The WebSocket message is too large."},
        {"ping of 126 bytes", clientFrame(QByteArray(126, 'p'), 9), 1002, "The WebSocket control frame is invalid."},
        {"close without FIN", clientFrame("\x03\xe8", 8, false), 1002, "The WebSocket control frame is invalid."},
        {"close of one byte", clientFrame("x", 8), 1002, "The WebSocket close payload is invalid."},
        {"binary", clientFrame("bin", 2), 1003, "Binary WebSocket messages are not supported."},
        {"binary first fragment", clientFrame("bin", 2, false), 1003, "Binary WebSocket messages are not supported."},
        {"continuation without a start", clientFrame("more", 0), 1002, "An unexpected continuation frame was received."},
        {"text inside a fragmented message", clientFrame("a", 1, false) + clientFrame("b", 1), 1002,
            "A new data frame interrupted a fragmented message."},
        {"binary inside a fragmented message", clientFrame("a", 1, false) + clientFrame("b", 2), 1003,
            "Binary WebSocket messages are not supported."},
    };
    // The protocol defines 0 to 2 for data and 8 to 10 for control frames; these are the other
    // values of the four-bit opcode.
    for (int opcode : {3, 4, 5, 6, 7, 11, 12, 13, 14, 15})
        cases.append({"unsupported opcode", clientFrame("?", opcode), 1002, "An unsupported WebSocket opcode was received."});
    // A failure ends its connection, so each case opens a new one, and n is that connection's
    // index among the accepted ones.
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer& peer = openPeer();
        peer.send(c.bytes);
        const auto closing = peer.readFrame();
        ASSERT_TRUE(closing.has_value());
        EXPECT_EQ(closing->opcode, 8);
        EXPECT_FALSE(closing->masked);
        EXPECT_EQ(closing->closeCode(), c.code);
        EXPECT_EQ(closing->closeReason(), c.reason.toUtf8());
        EXPECT_TRUE(peer.waitForClose());
        SocketEvents& events = connection(n);
        // The peer seeing the end and the server reporting Closed are separate events, so both are
        // awaited before the record is read.
        ASSERT_TRUE(waitForClosed(n));
        // value(0) yields a default pair when no error was recorded, which fails the comparison
        // instead of reading past the list.
        EXPECT_EQ(events.protocolErrors.value(0), std::make_pair(c.code, c.reason));
        EXPECT_FALSE(events.clean);
        EXPECT_EQ(events.closeError, c.reason);
        EXPECT_EQ(events.closeErrorNumber, c.code);
        EXPECT_TRUE(events.messages.isEmpty());
        ++n;
    }
}

TEST_F(FramingTest, MessagesUpToEightMebibytesAreDelivered)
{
    const QByteArray full(WebSocket::MaxMessageBytes, 'm');
    RawPeer& peer = openPeer();
    peer.send(clientFrame(full, 1));
    // The fragments hold 5000000 and 3388608 bytes, together exactly the limit of 8388608.
    peer.send(clientFrame(full.left(5000000), 1, false) + clientFrame(full.mid(5000000), 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection().messages.size() == 2; }, 20000));
    EXPECT_EQ(connection().messages[0].size(), WebSocket::MaxMessageBytes);
    EXPECT_EQ(connection().messages[1], full);

    // One byte more in the second fragment. Each fragment alone is within the limit, so only the
    // running total can reveal the excess.
    peer.send(clientFrame(full.left(5000000), 1, false) + clientFrame(full.mid(5000000) + "!", 0));
    const auto closing = peer.readFrame(20000);
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->closeCode(), 1009);
    EXPECT_EQ(closing->closeReason(), "The fragmented WebSocket message is too large.");
}

TEST_F(FramingTest, PingBetweenFragmentsIsAnsweredAndTheMessageDeliveredWhole)
{
    RawPeer& peer = openPeer();
    // A control frame may come between fragments. The ping must be answered without its payload
    // joining the text or ending the message.
    peer.send(clientFrame("Hel", 1, false) + clientFrame("are you there", 9) + clientFrame("lo", 0, false));
    const auto pong = peer.readFrame();
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->opcode, 10);
    EXPECT_EQ(pong->payload, "are you there");
    EXPECT_TRUE(connection().messages.isEmpty());
    // The unrequested pong needs no answer and must leave the collected fragments alone. The last
    // continuation carries FIN and completes "Hel", "lo" and ", world".
    peer.send(clientFrame("", 10) + clientFrame(", world", 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !connection().messages.isEmpty(); }, 5000));
    EXPECT_EQ(connection().messages, QList<QByteArray>{"Hello, world"});
}

TEST_F(FramingTest, FramesAreCutFromAnyReads)
{
    RawPeer& peer = openPeer();
    // The header is 2 bytes, 2 length bytes and 4 key bytes. The first piece ends before the
    // length, the second after two of the key bytes.
    const QByteArray frame = clientFrame(QByteArray(300, 'z'), 1);
    peer.send(frame.left(1));
    // The wait runs the event loop, so that the server can read this piece before the next one is
    // written.
    QTest::qWait(20);
    peer.send(frame.mid(1, 5));
    QTest::qWait(20);
    EXPECT_TRUE(connection().messages.isEmpty());
    // The rest of the first frame comes with two whole frames behind it. All three must be
    // delivered, though no further bytes arrive to prompt another read.
    peer.send(frame.mid(6) + clientFrame("a", 1) + clientFrame("b", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection().messages.size() == 3; }, 5000));
    EXPECT_EQ(connection().messages, (QList<QByteArray>{QByteArray(300, 'z'), "a", "b"}));
}

/// A close frame's payload: the code big-endian, then the reason's bytes as they stand.
QByteArray closeBytes(int code, const QByteArray& reason = {})
{
    // For example, 1001 is 0x03e9 and gives 03 e9. The bytes are added as single characters, so
    // the zero bytes of code 0 are kept.
    return QByteArray(1, char(code >> 8)) + char(code & 0xff) + reason;
}

TEST_F(FramingTest, PeersCloseIsEchoedAndEndsCleanly)
{
    // Every code a peer may send: the assigned ones but those kept for reports, and the ranges
    // of libraries and applications.
    const QList<QByteArray> payloads{QByteArray(), closeBytes(1001, "going away"), closeBytes(1000), closeBytes(1003),
        closeBytes(1007), closeBytes(1011), closeBytes(1014), closeBytes(3000), closeBytes(4999, "Grüße")};
    for (const QByteArray& payload : payloads) {
        SCOPED_TRACE(payload.toHex().toStdString());
        RawPeer& peer = openPeer();
        peer.send(clientFrame(payload, 8));
        const auto echo = peer.readFrame();
        ASSERT_TRUE(echo.has_value());
        EXPECT_EQ(echo->opcode, 8);
        // The echo repeats the payload unchanged; an empty close is answered by an empty one, with
        // no code filled in.
        EXPECT_EQ(echo->payload, payload);
        EXPECT_TRUE(peer.waitForClose());
    }
    for (size_t n = 0; n < size_t(payloads.size()); ++n) {
        ASSERT_TRUE(waitForClosed(n));
        EXPECT_TRUE(connection(n).clean);
        EXPECT_TRUE(connection(n).closeError.isEmpty());
        EXPECT_TRUE(connection(n).protocolErrors.isEmpty());
    }
}

TEST_F(FramingTest, AClosePeersMayNotSendFailsInsteadOfBeingEchoed)
{
    // RFC 6455, sections 7.4 and 8.1: a code kept for reports or unassigned is a protocol
    // error, a reason that is not UTF-8 an inconsistent message.
    struct Case {
        QByteArray payload;
        int code;
    };
    QList<Case> cases;
    // 999, 1016, 2999 and 5000 lie directly outside the ranges accepted in the test above, and
    // 65535 is the largest value two bytes can hold.
    for (int code : {0, 999, 1004, 1005, 1006, 1015, 1016, 2999, 5000, 65535})
        cases.append({closeBytes(code), 1002});
    // The code 1000 is valid here, so the reason alone causes the failure: 0xff occurs nowhere in
    // UTF-8, and in the next case 0xc3 starts a character whose second byte is absent.
    cases.append({closeBytes(1000, "\xff"), 1007});
    cases.append({closeBytes(1000, "cut \xc3"), 1007});
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.toHex().toStdString());
        RawPeer& peer = openPeer();
        peer.send(clientFrame(c.payload, 8));
        const auto answer = peer.readFrame();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->opcode, 8);
        EXPECT_EQ(answer->closeCode(), c.code);
        EXPECT_NE(answer->payload, c.payload);
        EXPECT_TRUE(peer.waitForClose());
        ASSERT_TRUE(waitForClosed(n));
        EXPECT_FALSE(connection(n).clean);
        EXPECT_EQ(connection(n).closeErrorNumber, c.code);
        EXPECT_EQ(connection(n).protocolErrors.value(0).first, c.code);
        ++n;
    }
}

TEST_F(FramingTest, APeerThatReadsNothingFailsOnceTheUnsentOutputPassesItsBound)
{
    RawPeer& peer = openPeer();
    // With a bounded buffer Qt stops taking bytes from the kernel once 4096 are held, so the
    // connection backs up and output piles up in the sender.
    peer.socket().setReadBufferSize(4096);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets.size() == 1 && sockets[0]->IsOpen(); }, 5000));
    WebSocket& server = *sockets[0];
    const QString message(1048576, QLatin1Char('m'));
    int sent = 0;
    try {
        // With no event loop running the peer reads nothing; the kernel holds a few MiB.
        for (; sent < 100; ++sent) {
            server.SendText(message);
            // A send that returns normally leaves no more than the bound waiting; the one that
            // would pass it throws. The throw skips the increment, so sent counts only the
            // messages taken.
            ASSERT_LE(server.UnsentBytes(), WebSocket::MaxUnsentBytes);
        }
        ADD_FAILURE() << "100 MiB waited unsent";
    } catch (const IOException& error) {
        EXPECT_EQ(error.message(), "The WebSocket peer does not read what is sent.");
    }
    EXPECT_GE(sent, 8) << "at least the bound itself is taken";
    // The record already exists, so no event loop runs before this check: Closed was reported
    // inside the failing SendText call.
    EXPECT_TRUE(connection().closed);
    EXPECT_FALSE(connection().clean);
    EXPECT_EQ(connection().protocolErrors.value(0), std::make_pair(1008, QStringLiteral("The WebSocket peer does not read what is sent.")));
    // Zero lifts the limit, so the peer can drain what is queued and then notice the end of the
    // connection.
    peer.socket().setReadBufferSize(0);
    EXPECT_TRUE(peer.waitForClose());
}

TEST_F(FramingTest, ServerSendsUnmaskedTextAndClose)
{
    RawPeer& peer = openPeer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets.size() == 1 && sockets[0]->IsOpen(); }, 5000));
    sockets[0]->SendText(QStringLiteral("Grüße"));
    const auto text = peer.readFrame();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->opcode, 1);
    EXPECT_TRUE(text->fin);
    EXPECT_FALSE(text->masked);
    // The five characters take seven bytes in UTF-8, since two of them need two bytes each.
    EXPECT_EQ(text->payload, QStringLiteral("Grüße").toUtf8());
}

TEST_F(FramingTest, DisconnectWaitsASecondForThePeersClose)
{
    RawPeer& peer = openPeer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets.size() == 1 && sockets[0]->IsOpen(); }, 5000));
    QElapsedTimer sinceClose;
    // Started before Disconnect, so the measured time cannot come out shorter than the wait
    // itself.
    sinceClose.start();
    sockets[0]->Disconnect(4001, QStringLiteral("bye"));
    const auto closing = peer.readFrame();
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->closeCode(), 4001);
    EXPECT_EQ(closing->closeReason(), "bye");
    // Still open in the closing handshake: text is still delivered.
    peer.send(clientFrame("late", 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connection().messages.size() == 1; }, 5000));
    EXPECT_TRUE(sockets[0]->IsOpen());
    ASSERT_TRUE(waitForClosed(0, 3000));
    // The peer never answers the close, so it is the timer that ends the connection, and that
    // still counts as clean. The 10 ms below a second allow for timer rounding.
    EXPECT_GE(sinceClose.elapsed(), 990);
    EXPECT_TRUE(connection().clean);
    EXPECT_TRUE(peer.waitForClose());
}

TEST_F(FramingTest, SecondDisconnectAndDisconnectBeforeTheHandshakeEndAtOnce)
{
    RawPeer& peer = openPeer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets.size() == 1 && sockets[0]->IsOpen(); }, 5000));
    sockets[0]->Disconnect();
    // The second call does not wait for the peer: Closed is reported before it returns. The close
    // frame from the first call still reaches the peer below.
    sockets[0]->Disconnect();
    EXPECT_TRUE(connection().closed);
    EXPECT_TRUE(connection().clean);
    const auto closing = peer.readFrame();
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->closeCode(), 1000);

    // This peer only connects and sends no request, so its server-side socket is still waiting for
    // the handshake.
    RawPeer early(port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sockets.size() == 2; }, 5000));
    sockets[1]->Disconnect();
    EXPECT_TRUE(connection(1).closed);
    EXPECT_TRUE(connection(1).clean);
    EXPECT_TRUE(early.waitForClose());
    EXPECT_TRUE(early.socket().readAll().isEmpty()) << "no close frame before the handshake";
}

TEST_F(FramingTest, AnErrorOfAMessageHandlerFailsTheConnection)
{
    // It must be set before the peer connects, as the fixture calls it while creating the socket.
    // It runs after watch and so replaces only the recorder's message callback. The exception's
    // message becomes the close reason.
    prepare = [](WebSocket& socket) {
        socket.MessageReceived = [](const QByteArray&) { throw InvalidArgumentException(QStringLiteral("The handler did not like it.")); };
    };
    RawPeer& peer = openPeer();
    peer.send(clientFrame("anything", 1));
    const auto closing = peer.readFrame();
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->closeCode(), 1002);
    EXPECT_EQ(closing->closeReason(), "The handler did not like it.");
}

TEST_F(FramingTest, PeerThatGoesAwayEndsWithAnError)
{
    RawPeer& peer = openPeer();
    // abort drops the connection without a close frame. The error text comes from outside this
    // test, so it is only required not to be empty.
    peer.socket().abort();
    ASSERT_TRUE(waitForClosed());
    EXPECT_FALSE(connection().clean);
    EXPECT_FALSE(connection().closeError.isEmpty());
}

} // namespace
