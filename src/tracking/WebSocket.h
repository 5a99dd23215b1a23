#pragma once

#include "core/app/RuntimeException.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSslSocket;
class QTimer;

// One WebSocket connection (RFC 6455, version 13, text messages only) over a TCP socket that
// can switch TLS on. In the client role it opens a connection to a host, port and path; in the
// server role it is a connection that a listener accepted (`Accept`), and it answers the
// client's opening handshake.
//
// Its events are handlers that its user sets; an event without a handler is skipped. Handlers
// run synchronously on the UI thread and may call back into the object (`Disconnect` from
// `MessageReceived`); they must not delete it (use deleteLater). Protocol failures reach the
// user through `ProtocolError` and `Closed`, never through the debug log.
class WebSocket : public QObject {
    Q_OBJECT
public:
    enum class Roles { Client = 0, Server = 1 };

    /// Sizes the protocol rules fix.
    static constexpr qsizetype MaxHandshakeBytes = 16384;
    static constexpr qsizetype MaxMessageBytes = 8388608;
    static constexpr qsizetype MaxControlPayload = 125;
    static constexpr qsizetype MaxCloseReasonBytes = 123;
    /// Server role: the time a peer has from its connection to the end of its whole request.
    static constexpr int RequestDeadlineMs = 2000;
    /// Output that the peer has not taken yet may grow to one largest message and 1 MiB more;
    /// a write beyond it fails the connection, so a peer that never reads costs bounded memory.
    static constexpr qsizetype MaxUnsentBytes = MaxMessageBytes + 1048576;

    explicit WebSocket(Roles role = Roles::Client, QObject* parent = nullptr);
    ~WebSocket() override;

    Roles Role() const { return mRole; }

    /// Server role: the only request path accepted; empty accepts any. Setting it trims the
    /// text and puts "/" in front when missing; a path of more than 2048 characters or with a
    /// line break is stored all the same and then refused with an InvalidArgumentException.
    QString ExpectedPath() const { return mExpectedPath; }
    void setExpectedPath(const QString& path);

    /// Client role: opens a connection and sends the opening handshake once connected.
    /// Raises InvalidArgumentException for the server role, a bad host or port, or a bad path.
    void Connect(const QString& host, int port, const QString& path, bool useTLS);
    /// Server role: the PKCS#12 certificate file and its password become the socket's TLS
    /// server certificate, and TLS is switched on for the connection to be accepted.
    void ConfigureServerTLS(const QString& certificateFile, const QString& password);
    /// Server role: takes over a connection a listener accepted and raises CancelConnection
    /// (with TLS on, once the TLS handshake is done).
    void Accept(qintptr socketDescriptor);

    /// True while the opening handshake has completed, no close has ended the connection and
    /// the transport is connected (also in the closing handshake).
    bool IsOpen() const;
    /// Sends one text frame of the text's UTF-8 bytes. Raises IOException when not open, and
    /// when the frame would take the unsent output beyond MaxUnsentBytes (the connection is
    /// then failed first).
    void SendText(const QString& text);
    /// Starts the closing handshake with the code and reason; ends at once when not open or a
    /// close frame was already sent. Without arguments: code 1000, no reason.
    void Disconnect(int code, const QString& reason);
    void Disconnect() { Disconnect(1000, QString()); }

    /// The peer's address (what the transport reports).
    QHostAddress RemoteAddress() const;
    /// Ends the connection at once without raising any event and drops every handler: for an
    /// owner that goes before its connections (a listener that is deleted).
    void Abandon();
    /// True once the connection has ended (`Closed` was raised).
    bool HasEnded() const { return mDidClose; }
    /// True once this side has sent a close frame: the connection is closing or has ended.
    bool HasSentClose() const { return mCloseSent; }
    /// Bytes written to the connection that the transport has not sent yet.
    qsizetype UnsentBytes() const;

    /// Server role, before `Accept`: answer with this HTTP status and reason as soon as the
    /// transport is connected, without waiting for the request, and close at once (a listener
    /// that is full says so this way, and holds no descriptor for it).
    void RefuseRequest(const QString& status, const QString& reason);

    // Events.
    /// Server role, when the transport is connected, before any byte is read: true refuses.
    std::function<bool()> CancelConnection;
    /// Server role, after the request passed every check: true refuses with 403.
    std::function<bool(const QString& target, const QMap<QString, QString>& headers)> CancelHandshake;
    /// Once per connection when it has ended. `error` is null for a clean or local ending.
    std::function<void(const core::app::RuntimeException* error, bool clean)> Closed;
    /// Each complete text message, as the bytes the peer sent (declared UTF-8, not checked).
    std::function<void(const QByteArray& message)> MessageReceived;
    /// The opening handshake has completed.
    std::function<void()> Opened;
    /// The connection failed, a handshake was refused or the server's answer was invalid.
    std::function<void(int code, const QString& reason)> ProtocolError;

    // The protocol's plain pieces, public for tests and benchmarks.
    /// The Sec-WebSocket-Accept value of a key (RFC 6455, section 4.2.2).
    static QString AcceptValue(const QString& key);
    /// XORs `data` in place with the 4-byte key, 8 bytes at a time.
    static void applyMask(char* data, qsizetype size, const uchar key[4]);
    static QByteArray applyMask(const QByteArray& data, const QByteArray& key);
    /// The payload of a close frame: the code big-endian and the reason's UTF-8 bytes, cut to
    /// at most 123 bytes at a character boundary.
    static QByteArray closePayload(int code, const QString& reason);
    /// One whole frame with FIN set: masked with `maskKey` when it holds 4 bytes.
    static QByteArray frame(const QByteArray& payload, int opcode, const QByteArray& maskKey = {});
    /// What the first bytes of a frame say: whether enough are buffered, a violation of the
    /// frame rules (with its close code and reason), or the frame's parts.
    struct FrameHeader {
        enum Status { Incomplete, Invalid, Complete } status = Incomplete;
        bool fin = false;
        int opcode = 0;
        bool masked = false;
        qsizetype headerSize = 0; // with the masking key
        qsizetype length = 0;
        int failCode = 0;
        QString failReason;
    };
    /// Reads the frame at `bytes`, of which `available` are buffered; Complete only when the
    /// whole frame is there. A frame too large is told from its header alone.
    static FrameHeader readFrameHeader(const uchar* bytes, qsizetype available, Roles role);
    /// Header lookups in a handshake text.
    static QString headerValue(const QString& handshake, const QString& name);
    static bool hasHeaderToken(const QString& value, const QString& token);
    static QMap<QString, QString> parseHeaders(const QString& handshake);

private:
    void Event_Connected();
    void Event_DataAvailable();
    void Event_Error();
    void Event_Disconnected();

    void processHandshake();
    void processClientHandshake(const QString& text);
    void processServerHandshake(const QString& text);
    enum class Closing { Delayed, AtOnce };
    void rejectHandshake(const QString& status, const QString& reason, int code, const QStringList& extraHeaders = {},
        Closing closing = Closing::Delayed);
    void closeRejectedHandshake();
    void requestDeadlinePassed();
    void fail(int code, const QString& reason);
    void finishClose(const core::app::RuntimeException* error, bool clean);
    void closeAfterCloseHandshakeTimeout();
    void closeTransport();
    void abortTransport();

    void processFrames();
    void handleFrame(int opcode, bool fin, QByteArray& payload);
    void handleClose(const QByteArray& payload);
    void answerPing(const QByteArray& payload);
    void sendPendingPong();
    bool sendFrame(const QByteArray& payload, int opcode);
    void writeHandshakeLines(const QStringList& lines);

    qsizetype bufferedBytes() const { return mReceiveBuffer.size() - mReadOffset; }
    void consume(qsizetype count);
    void resetConnectionState();

    QSslSocket* const mSocket;
    Roles mRole;
    bool mOpen = false;
    bool mCloseSent = false;
    bool mCloseReceived = false;
    bool mDidClose = false;
    bool mHandshakeRejected = false;
    bool mUseTLS = false;
    // Set while this side closes the transport, so that the socket's own signals of that close
    // are not taken for a failure of the peer.
    bool mClosingTransport = false;
    QString mHost;
    int mHostPort = 0;
    QString mPath = QStringLiteral("/");
    QString mExpectedPath;
    QString mHandshakeKey;
    QString mRefusalStatus;
    QString mRefusalReason;
    // Received bytes not yet consumed start at mReadOffset: frames are taken by moving the
    // offset, and the consumed front is dropped only once it is at least half the buffer.
    QByteArray mReceiveBuffer;
    qsizetype mReadOffset = 0;
    QByteArray mFragmentBuffer;
    int mFragmentOpcode = 0;
    // A pong waits here while earlier output is still unsent; a newer ping replaces it, as
    // RFC 6455 allows, so pings that are never read cost one pong at most.
    QByteArray mPendingPong;
    bool mPongPending = false;
    // Timers of the current connection: stopped when it ends or a new one starts, so none acts
    // on a later connection of the same object.
    QTimer* const mCloseTimer;
    QTimer* const mRequestTimer;
};

/// A connection object for shared references: when the last reference goes, the object is
/// deleted on the event loop, so that a reference dropped inside one of its own handlers is
/// safe.
template <class T, class... Args>
std::shared_ptr<T> makeConnection(Args&&... args)
{
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T* object) { object->deleteLater(); });
}
