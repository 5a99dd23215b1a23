/*
 * Runs one WebSocket connection on a QSslSocket, driven by the socket's signals. Event_Connected
 * sends the client's request or lets a server refuse early; after that, received bytes collect in
 * mReceiveBuffer, which processHandshake reads until mOpen is set and processFrames reads from
 * then on. Outgoing frames pass through sendFrame, which limits unsent output. Endings meet in
 * finishClose, where mDidClose keeps Closed from being raised twice, while mClosingTransport
 * silences socket signals that a local close causes. A server configures TLS or a refusal before
 * Accept, because Accept and Event_Connected act on those settings at once.
 */
#include "tracking/WebSocket.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

#include <cstring>
#include <utility>

using namespace core::app;

namespace {

// Opcodes from OpClose upwards are control frames; readFrameHeader relies on that order when it
// applies the control frame limits.
constexpr int OpContinuation = 0;
constexpr int OpText = 1;
constexpr int OpBinary = 2;
constexpr int OpClose = 8;
constexpr int OpPing = 9;
constexpr int OpPong = 10;

constexpr qsizetype MaxPathLength = 2048;
constexpr int RejectedCloseDelayMs = 100;
// Time the peer has to answer our close frame before the transport is closed without its answer.
constexpr int CloseHandshakeTimeoutMs = 1000;

// AcceptValue appends this text to the key before hashing. The protocol fixes it, so changing a
// character breaks the handshake with other implementations.
const char* const AcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// Carries the refusal reason from rejectHandshake to processServerHandshake, so a client of this
// class can report the server's own words.
const char* const ErrorHeader = "X-Murovane-WebSocket-Error";

// The count must be a multiple of 4, because the generator fills whole 32-bit words: 16 bytes take
// 4 words, while a remainder would stay uninitialised. The callers ask for 16 (handshake key) and
// 4 (masking key).
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), count / 4);
    return bytes;
}

/// The handshake text's lines with line ends normalised; the first is the request or status line.
QStringList handshakeLines(const QString& handshake)
{
    QString text = handshake;
    // The pair has to go first: replacing single carriage returns before it would turn each CRLF
    // into two line ends and add an empty line after every header.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

/// Calls `visit` with the lower-cased name and the trimmed value of each header line (a line
/// whose first colon follows at least one character, after the first line) until it returns
/// false.
template <class Visit>
void forEachHeader(const QString& handshake, Visit visit)
{
    const QStringList lines = handshakeLines(handshake);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The first colon splits the line, so "Host: example:80" gives "host" and "example:80". A
        // line without a colon, or starting with one, is skipped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 1 && !visit(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()))
            return;
    }
}

/// Calls a handler when one is set.
template <class Handler, class... Args>
void raise(const Handler& handler, Args&&... args)
{
    if (handler)
        handler(std::forward<Args>(args)...);
}

// The path goes into the request line as it is, so a line break in it would end that line early
// and start a new header. The length counts UTF-16 units, not encoded bytes.
bool validPath(const QString& path)
{
    return path.size() <= MaxPathLength && !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n'));
}

/// A close code that a peer may send (RFC 6455, section 7.4): the assigned codes except those
/// reserved for reports (1005, 1006, 1015), and the ranges for libraries and applications.
bool receivableCloseCode(int code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

const char* const UnreadOutputReason = "The WebSocket peer does not read what is sent.";

} // namespace

WebSocket::WebSocket(Roles role, QObject* parent)
    : QObject(parent), mSocket(new QSslSocket(this)), mRole(role), mCloseTimer(new QTimer(this)), mRequestTimer(new QTimer(this))
{
    mCloseTimer->setSingleShot(true);
    mCloseTimer->setTimerType(Qt::PreciseTimer);
    connect(mCloseTimer, &QTimer::timeout, this, &WebSocket::closeAfterCloseHandshakeTimeout);
    mRequestTimer->setSingleShot(true);
    mRequestTimer->setTimerType(Qt::PreciseTimer);
    connect(mRequestTimer, &QTimer::timeout, this, &WebSocket::requestDeadlinePassed);
    // A waiting pong needs both the plain and the encrypted output to be empty, and with TLS
    // either counter may be the last to reach zero, so both signals try to send it.
    connect(mSocket, &QIODevice::bytesWritten, this, &WebSocket::sendPendingPong);
    connect(mSocket, &QSslSocket::encryptedBytesWritten, this, &WebSocket::sendPendingPong);
    // With TLS the TCP connection is reported before encryption is ready. The handshake then waits
    // for the encrypted signal, as it must not be written any earlier.
    connect(mSocket, &QAbstractSocket::connected, this, [this] {
        if (!mUseTLS)
            Event_Connected();
    });
    connect(mSocket, &QSslSocket::encrypted, this, &WebSocket::Event_Connected);
    connect(mSocket, &QIODevice::readyRead, this, &WebSocket::Event_DataAvailable);
    connect(mSocket, &QAbstractSocket::errorOccurred, this, &WebSocket::Event_Error);
    connect(mSocket, &QAbstractSocket::disconnected, this, &WebSocket::Event_Disconnected);
}

WebSocket::~WebSocket() = default;

void WebSocket::setExpectedPath(const QString& path)
{
    QString value = path.trimmed();
    if (!value.isEmpty() && !value.startsWith(QLatin1Char('/')))
        value.prepend(QLatin1Char('/'));
    mExpectedPath = value;
    if (!validPath(value))
        throw InvalidArgumentException(QStringLiteral("A valid WebSocket path is required."));
}

void WebSocket::Connect(const QString& host, int port, const QString& path, bool useTLS)
{
    if (mRole == Roles::Server)
        throw InvalidArgumentException(QStringLiteral("Only a client WebSocket can initiate a connection."));
    const QString trimmedHost = host.trimmed();
    if (trimmedHost.isEmpty() || trimmedHost.size() > 255 || trimmedHost.contains(QLatin1Char('\r'))
        || trimmedHost.contains(QLatin1Char('\n')) || port < 1 || port > 65535)
        throw InvalidArgumentException(QStringLiteral("A valid WebSocket host and port are required."));
    mHost = trimmedHost;
    mHostPort = port;

    QString requestPath = path.trimmed();
    if (requestPath.isEmpty())
        requestPath = QStringLiteral("/");
    if (!requestPath.startsWith(QLatin1Char('/')))
        requestPath.prepend(QLatin1Char('/'));
    mPath = requestPath;
    if (!validPath(requestPath))
        throw InvalidArgumentException(QStringLiteral("A valid WebSocket path is required."));

    // A connection of an earlier Connect ends without reporting anything.
    mClosingTransport = true;
    // Aborting can emit the socket's signals straight away, and they are ignored because
    // mClosingTransport is set. The reset clears that flag, so it has to come after the abort, or
    // the old connection's end would be reported as a failure of the new one.
    mSocket->abort();
    resetConnectionState();
    // Set before connecting, because the connected handler reads it to decide whether to start the
    // handshake or wait for encryption.
    mUseTLS = useTLS;
    if (useTLS)
        mSocket->connectToHostEncrypted(mHost, quint16(mHostPort));
    else
        mSocket->connectToHost(mHost, quint16(mHostPort));
}

// Must run before Accept, which reads mUseTLS to choose between TLS and plain text. A file that
// cannot be opened or imported raises IOException before the socket or the flag is changed.
void WebSocket::ConfigureServerTLS(const QString& certificateFile, const QString& password)
{
    if (mRole == Roles::Client)
        throw InvalidArgumentException(QStringLiteral("Only a server WebSocket uses a server certificate."));
    QFile file(certificateFile);
    QSslKey key;
    QSslCertificate certificate;
    QList<QSslCertificate> chain;
    if (!file.open(QIODevice::ReadOnly) || !QSslCertificate::importPkcs12(&file, &key, &certificate, &chain, password.toUtf8()))
        throw IOException(QStringLiteral("The server certificate could not be read."));
    mSocket->setLocalCertificate(certificate);
    mSocket->setPrivateKey(key);
    mUseTLS = true;
}

void WebSocket::Accept(qintptr socketDescriptor)
{
    // A descriptor that cannot be taken over ends the connection through Closed with a
    // NetworkException; nothing is thrown to the listener.
    if (!mSocket->setSocketDescriptor(socketDescriptor)) {
        NetworkException error(mSocket->errorString(), int(mSocket->error()));
        finishClose(&error, false);
        return;
    }
    // The deadline covers the TLS handshake too: a peer holds a descriptor for a bounded time.
    mRequestTimer->start(RequestDeadlineMs);
    if (mUseTLS)
        mSocket->startServerEncryption();
    else
        Event_Connected();
}

void WebSocket::RefuseRequest(const QString& status, const QString& reason)
{
    // An empty status means no refusal, so Event_Connected then waits for the request as usual.
    mRefusalStatus = status;
    mRefusalReason = reason;
}

void WebSocket::Abandon()
{
    // The handlers go first, so that finishClose below finds none to call; it still runs to set
    // mDidClose, stop both timers and drop a waiting pong.
    CancelConnection = nullptr;
    CancelHandshake = nullptr;
    Closed = nullptr;
    MessageReceived = nullptr;
    Opened = nullptr;
    ProtocolError = nullptr;
    mClosingTransport = true;
    mSocket->abort();
    finishClose(nullptr, false);
}

bool WebSocket::IsOpen() const
{
    return mOpen && mSocket->state() == QAbstractSocket::ConnectedState;
}

QHostAddress WebSocket::RemoteAddress() const
{
    return mSocket->peerAddress();
}

qsizetype WebSocket::UnsentBytes() const
{
    // With TLS, bytes wait first as plain text and then as encrypted output, so both amounts
    // count. Without TLS the second is zero.
    return mSocket->bytesToWrite() + mSocket->encryptedBytesToWrite();
}

// Clears what belongs to one connection. Handlers, the expected path, the TLS choice and a stored
// refusal stay, as they are settings of the object.
void WebSocket::resetConnectionState()
{
    mOpen = mDidClose = mCloseSent = mCloseReceived = mHandshakeRejected = mClosingTransport = false;
    mReceiveBuffer.clear();
    mReadOffset = 0;
    mFragmentBuffer.clear();
    mFragmentOpcode = 0;
    mPendingPong.clear();
    mPongPending = false;
    mCloseTimer->stop();
    mRequestTimer->stop();
}

// ---- Opening handshake --------------------------------------------------------------------

void WebSocket::Event_Connected()
{
    if (mRole == Roles::Server) {
        // A server does not write first: unless the connection is cancelled or a refusal is
        // stored, it returns and waits for the request in Event_DataAvailable.
        if (CancelConnection && CancelConnection()) {
            mHandshakeRejected = true;
            closeTransport();
            finishClose(nullptr, false);
        } else if (!mRefusalStatus.isEmpty()) {
            rejectHandshake(mRefusalStatus, mRefusalReason, 1008, {}, Closing::AtOnce);
        }
        return;
    }
    // The key is 16 random bytes, 24 characters in base64. It is kept because
    // processServerHandshake must compute the expected answer from the same text.
    mHandshakeKey = QString::fromLatin1(randomBytes(16).toBase64()).trimmed();
    writeHandshakeLines({QStringLiteral("GET ") + mPath + QStringLiteral(" HTTP/1.1"),
        QStringLiteral("Host: ") + mHost + QLatin1Char(':') + QString::number(mHostPort),
        QStringLiteral("Upgrade: websocket"), QStringLiteral("Connection: Upgrade"),
        QStringLiteral("Sec-WebSocket-Key: ") + mHandshakeKey, QStringLiteral("Sec-WebSocket-Version: 13")});
}

// Joins the lines into one write and ends them with the empty line that processHandshake looks for
// on the other side. A line must not contain a line break, since the rest of it would be read as
// another header.
void WebSocket::writeHandshakeLines(const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    text += "\r\n";
    mSocket->write(text);
    mSocket->flush();
}

void WebSocket::Event_DataAvailable()
{
    // Drop the consumed front once it is at least as large as what is left, so that copying
    // the rest costs no more than the bytes that were consumed.
    if (mReadOffset > 0 && mReadOffset >= bufferedBytes()) {
        mReceiveBuffer.remove(0, mReadOffset);
        mReadOffset = 0;
    }
    mReceiveBuffer.append(mSocket->readAll());
    // Input that arrives after a refusal or during a local close is still read from the socket but
    // thrown away, so it is never parsed and does not pile up.
    if (mHandshakeRejected || mDidClose || mClosingTransport) {
        mReceiveBuffer.clear();
        mReadOffset = 0;
        return;
    }
    // Handlers run inside this block too, so an exception that escapes from MessageReceived or
    // Opened also fails the connection with 1002.
    try {
        if (!mOpen) {
            processHandshake();
            // When the handshake has just completed, control falls through to the frames, because
            // the peer's first frames may have come in the same read and no further signal need
            // follow for them.
            if (!mOpen)
                return;
        }
        processFrames();
    } catch (const RuntimeException& error) {
        fail(1002, error.message());
    } catch (const std::exception& error) {
        fail(1002, QString::fromUtf8(error.what()));
    }
}

void WebSocket::processHandshake()
{
    // The limit applies to all unread bytes and is checked before the end of the headers is
    // searched: 16384 bytes pass, 16385 are refused even if the headers end earlier.
    if (bufferedBytes() > MaxHandshakeBytes) {
        const QString reason = QStringLiteral("The WebSocket handshake headers are too large.");
        if (mRole == Roles::Server)
            rejectHandshake(QStringLiteral("431 Request Header Fields Too Large"), reason, 1002);
        else
            fail(1002, reason);
        return;
    }
    // The search restarts at the first unread byte on each call, so an end mark split over two
    // reads is still found.
    const qsizetype end = mReceiveBuffer.indexOf("\r\n\r\n", mReadOffset);
    if (end < 0)
        return;
    mRequestTimer->stop();
    // The length includes the 4-byte end mark: with the offset at 0 and the mark at 100, 104 bytes
    // are taken. What follows them stays buffered as frame data.
    const qsizetype length = end + 4 - mReadOffset;
    const QString text = QString::fromUtf8(mReceiveBuffer.constData() + mReadOffset, length);
    consume(length);
    if (mRole == Roles::Server)
        processClientHandshake(text);
    else
        processServerHandshake(text);
}

void WebSocket::processClientHandshake(const QString& text)
{
    const QString requestLine = handshakeLines(text).constFirst();
    if (!requestLine.startsWith(QStringLiteral("GET "), Qt::CaseInsensitive)
        || !requestLine.endsWith(QStringLiteral(" HTTP/1.1"), Qt::CaseInsensitive))
        return rejectHandshake(QStringLiteral("400 Bad Request"), QStringLiteral("The WebSocket request line is invalid."), 1002);
    // Presence is enough here: an empty Host value passes.
    if (!parseHeaders(text).contains(QStringLiteral("host")))
        return rejectHandshake(QStringLiteral("400 Bad Request"), QStringLiteral("The WebSocket Host header is missing."), 1002);
    if (headerValue(text, QStringLiteral("upgrade")).toLower() != QStringLiteral("websocket"))
        return rejectHandshake(QStringLiteral("400 Bad Request"), QStringLiteral("The WebSocket Upgrade header is missing or invalid."), 1002);
    if (!hasHeaderToken(headerValue(text, QStringLiteral("connection")), QStringLiteral("upgrade")))
        return rejectHandshake(QStringLiteral("400 Bad Request"), QStringLiteral("The WebSocket Connection header is missing or invalid."), 1002);
    if (headerValue(text, QStringLiteral("sec-websocket-version")) != QStringLiteral("13"))
        return rejectHandshake(QStringLiteral("426 Upgrade Required"), QStringLiteral("WebSocket protocol version 13 is required."), 1002,
            {QStringLiteral("Sec-WebSocket-Version: 13")});
    const QString key = headerValue(text, QStringLiteral("sec-websocket-key"));
    // The strict option rejects stray characters that a lenient decoder would skip, and the
    // decoded key must be exactly 16 bytes. AcceptValue later hashes the key's text, not these
    // bytes.
    const auto decoded = QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 16)
        return rejectHandshake(QStringLiteral("400 Bad Request"), QStringLiteral("The Sec-WebSocket-Key header is invalid."), 1002);

    // For "GET /live?x=1 HTTP/1.1" the target is "/live?x=1" and the compared path is "/live". The
    // comparison ignores case, while CancelHandshake receives the target with its query unchanged.
    const QStringList fields = requestLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString target = fields.value(1);
    if (!mExpectedPath.isEmpty()) {
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        if (path.compare(mExpectedPath, Qt::CaseInsensitive) != 0)
            return rejectHandshake(QStringLiteral("404 Not Found"),
                QStringLiteral("The client requested WebSocket path '") + path + QStringLiteral("' instead of '")
                    + mExpectedPath + QStringLiteral("'."),
                1008);
    }
    if (CancelHandshake && CancelHandshake(target, parseHeaders(text)))
        return rejectHandshake(QStringLiteral("403 Forbidden"), QStringLiteral("The WebSocket connection was refused."), 1008);

    // The answer has to be written before Opened is raised, because that handler may send at once
    // and its frames must follow the 101 response.
    writeHandshakeLines({QStringLiteral("HTTP/1.1 101 Switching Protocols"), QStringLiteral("Upgrade: websocket"),
        QStringLiteral("Connection: Upgrade"), QStringLiteral("Sec-WebSocket-Accept: ") + AcceptValue(key)});
    // Set before the event, so that SendText works inside the Opened handler.
    mOpen = true;
    raise(Opened);
}

void WebSocket::processServerHandshake(const QString& text)
{
    const QString statusLine = handshakeLines(text).constFirst();
    // All four conditions must hold. The accept value is compared with one computed from this
    // connection's own key, so an answer made for another request does not match.
    const bool valid = statusLine.contains(QStringLiteral(" 101 "))
        && headerValue(text, QStringLiteral("upgrade")).toLower() == QStringLiteral("websocket")
        && hasHeaderToken(headerValue(text, QStringLiteral("connection")), QStringLiteral("upgrade"))
        && headerValue(text, QStringLiteral("sec-websocket-accept")) == AcceptValue(mHandshakeKey);
    if (valid) {
        mOpen = true;
        raise(Opened);
        return;
    }
    QString reason = headerValue(text, QString::fromLatin1(ErrorHeader));
    if (reason.isEmpty())
        reason = QStringLiteral("The server returned an invalid WebSocket handshake: ") + statusLine + QLatin1Char('.');
    raise(ProtocolError, 1002, reason);
    closeTransport();
}

void WebSocket::rejectHandshake(const QString& status, const QString& reason, int code, const QStringList& extraHeaders, Closing closing)
{
    mHandshakeRejected = true;
    mRequestTimer->stop();
    // The reason may quote the path the client sent, and it becomes a header value here. Line
    // breaks turn into spaces to keep it on one line, and 512 characters bound its length.
    QString text = reason;
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.truncate(512);
    raise(ProtocolError, code, text);
    QStringList lines{QStringLiteral("HTTP/1.1 ") + status, QStringLiteral("Connection: close"), QStringLiteral("Content-Length: 0")};
    lines += extraHeaders;
    lines << QString::fromLatin1(ErrorHeader) + QStringLiteral(": ") + text;
    writeHandshakeLines(lines);
    // With the delay, ProtocolError is raised now and Closed only when closeRejectedHandshake
    // runs; input that arrives in between is discarded by Event_DataAvailable.
    if (closing == Closing::AtOnce)
        closeRejectedHandshake();
    else
        QTimer::singleShot(RejectedCloseDelayMs, this, &WebSocket::closeRejectedHandshake);
}

void WebSocket::requestDeadlinePassed()
{
    if (mOpen || mDidClose || mHandshakeRejected)
        return;
    const QString reason = QStringLiteral("The WebSocket request did not arrive within %1 ms.").arg(RequestDeadlineMs);
    if (mUseTLS && !mSocket->isEncrypted()) {
        // No HTTP answer can go through a TLS handshake that has not finished.
        mHandshakeRejected = true;
        raise(ProtocolError, 1002, reason);
        abortTransport();
        finishClose(nullptr, false);
        return;
    }
    rejectHandshake(QStringLiteral("408 Request Timeout"), reason, 1002, {}, Closing::AtOnce);
}

void WebSocket::closeRejectedHandshake()
{
    if (mOpen)
        return;
    closeTransport();
    finishClose(nullptr, false);
}

QString WebSocket::AcceptValue(const QString& key)
{
    // The hash covers the key as text followed by the fixed suffix. SHA-1 gives 20 bytes, which
    // become 28 base64 characters.
    const QByteArray digest = QCryptographicHash::hash(key.trimmed().toUtf8() + AcceptGuid, QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toBase64()).trimmed();
}

// Takes the first header of that name and ignores repeats; a missing header and an empty one both
// give an empty string.
QString WebSocket::headerValue(const QString& handshake, const QString& name)
{
    const QString wanted = name.toLower();
    QString found;
    forEachHeader(handshake, [&](const QString& headerName, const QString& value) {
        if (headerName != wanted)
            return true;
        found = value;
        return false;
    });
    return found;
}

// Compares whole list items without regard to case: "keep-alive, Upgrade" contains "upgrade", but
// "upgrade-x" does not.
bool WebSocket::hasHeaderToken(const QString& value, const QString& token)
{
    const QString wanted = token.toLower();
    for (const QString& part : value.split(QLatin1Char(',')))
        if (part.trimmed().toLower() == wanted)
            return true;
    return false;
}

// Repeated headers are joined in the order they came, so values "a" and "b" become "a, b", unlike
// headerValue, which returns just "a".
QMap<QString, QString> WebSocket::parseHeaders(const QString& handshake)
{
    QMap<QString, QString> headers;
    forEachHeader(handshake, [&](const QString& name, const QString& value) {
        auto found = headers.find(name);
        if (found == headers.end())
            headers.insert(name, value);
        else
            *found += QStringLiteral(", ") + value;
        return true;
    });
    return headers;
}

// ---- Endings ------------------------------------------------------------------------------

void WebSocket::fail(int code, const QString& reason)
{
    if (mOpen && !mCloseSent) {
        // Set before sending, because sendFrame may raise ProtocolError, and a handler that calls
        // Disconnect there must not send a second close frame.
        mCloseSent = true;
        if (!sendFrame(closePayload(code, reason), OpClose))
            return; // the peer reads nothing: the connection has already ended for that
    }
    raise(ProtocolError, code, reason);
    closeTransport();
    IOException error(reason, code);
    finishClose(&error, false);
}

void WebSocket::finishClose(const RuntimeException* error, bool clean)
{
    if (mDidClose)
        return;
    // The state is final before Closed is raised as the last step, so a handler may call
    // Disconnect without a second event or start a new Connect without its state being cleared
    // afterwards. The error is a local object of the caller and is valid only during the call.
    mDidClose = true;
    mOpen = false;
    mCloseTimer->stop();
    mRequestTimer->stop();
    mPendingPong.clear();
    mPongPending = false;
    raise(Closed, error, clean);
}

void WebSocket::Disconnect(int code, const QString& reason)
{
    // A second call does not wait for the peer's answer: it closes the transport and reports a
    // clean end at once.
    if (!mOpen || mCloseSent) {
        closeTransport();
        finishClose(nullptr, true);
        return;
    }
    mCloseSent = true;
    // A false result means that sendFrame found or made the connection ended, so no timer may be
    // started for it.
    if (sendFrame(closePayload(code, reason), OpClose))
        mCloseTimer->start(CloseHandshakeTimeoutMs);
}

void WebSocket::closeAfterCloseHandshakeTimeout()
{
    if (mDidClose || mCloseReceived)
        return;
    closeTransport();
    finishClose(nullptr, true);
}

// Output already queued, such as a close frame, is still sent before the socket disconnects;
// abortTransport drops it instead. The flag is set first because the socket may signal during the
// call.
void WebSocket::closeTransport()
{
    mClosingTransport = true;
    if (mSocket->state() != QAbstractSocket::UnconnectedState)
        mSocket->disconnectFromHost();
}

void WebSocket::abortTransport()
{
    mClosingTransport = true;
    mSocket->abort();
}

void WebSocket::Event_Error()
{
    if (mClosingTransport || mDidClose)
        return;
    NetworkException error(mSocket->errorString(), int(mSocket->error()));
    // A transport that drops after a close frame went in either direction counts as a clean end. A
    // disconnect signal that follows the error finds mDidClose set and does nothing.
    finishClose(&error, mCloseSent || mCloseReceived);
}

void WebSocket::Event_Disconnected()
{
    if (mClosingTransport || mDidClose)
        return;
    NetworkException error(QStringLiteral("The connection was closed by the peer."), int(QAbstractSocket::RemoteHostClosedError));
    finishClose(&error, mCloseSent || mCloseReceived);
}

// ---- Frames -------------------------------------------------------------------------------

void WebSocket::consume(qsizetype count)
{
    mReadOffset += count;
    if (mReadOffset >= mReceiveBuffer.size()) {
        mReceiveBuffer.resize(0);
        mReadOffset = 0;
    }
}

WebSocket::FrameHeader WebSocket::readFrameHeader(const uchar* bytes, qsizetype available, Roles role)
{
    FrameHeader frame;
    const auto invalid = [&frame](int code, const char* reason) {
        frame.status = FrameHeader::Invalid;
        frame.failCode = code;
        frame.failReason = QString::fromLatin1(reason);
        return frame;
    };
    // Incomplete is the default status, so each early return for missing bytes asks the caller to
    // try again from the same offset once more has arrived.
    if (available < 2)
        return frame;
    frame.fin = bytes[0] & 0x80;
    frame.opcode = bytes[0] & 0x0f;
    frame.masked = bytes[1] & 0x80;
    const int lengthCode = bytes[1] & 0x7f;
    // These bits belong to extensions, and the handshake here negotiates none, so they have to be
    // zero.
    if (bytes[0] & 0x70)
        return invalid(1002, "Reserved WebSocket frame bits were set.");
    // A server requires masked frames, a client unmasked ones.
    if (frame.masked != (role == Roles::Server))
        return invalid(1002, "The WebSocket frame masking direction is invalid.");

    qsizetype header = 2;
    quint64 length = quint64(lengthCode);
    // Codes up to 125 are the length itself. A masked frame of 200 bytes has code 126 and length
    // bytes 0x00 0xC8, giving a header of 4 bytes and a headerSize of 8 with the key.
    if (lengthCode == 126) {
        if (available < 4)
            return frame;
        length = (quint64(bytes[2]) << 8) | bytes[3];
        header = 4;
    } else if (lengthCode == 127) {
        if (available < 10)
            return frame;
        // These are the upper half of the 64-bit length. If one is set, the frame has at least 4
        // GiB, far over the limit, so reading the lower four bytes is enough.
        if (bytes[2] || bytes[3] || bytes[4] || bytes[5])
            return invalid(1009, "The WebSocket frame is too large.");
        length = (quint64(bytes[6]) << 24) | (quint64(bytes[7]) << 16) | (quint64(bytes[8]) << 8) | bytes[9];
        header = 10;
    }
    // Checked before the conversion to a signed size and before the payload has arrived, so an
    // oversized frame is never buffered in full and the sum below cannot overflow.
    if (length > quint64(MaxMessageBytes))
        return invalid(1009, "The WebSocket message is too large.");
    if (frame.opcode >= OpClose && (!frame.fin || length > quint64(MaxControlPayload)))
        return invalid(1002, "The WebSocket control frame is invalid.");

    frame.headerSize = header + (frame.masked ? 4 : 0);
    frame.length = qsizetype(length);
    if (available >= frame.headerSize + frame.length)
        frame.status = FrameHeader::Complete;
    return frame;
}

void WebSocket::processFrames()
{
    // A handler or a close frame can end the connection in the middle of the buffer; testing mOpen
    // each time leaves the frames after it unread.
    while (mOpen) {
        const auto* bytes = reinterpret_cast<const uchar*>(mReceiveBuffer.constData() + mReadOffset);
        const FrameHeader frame = readFrameHeader(bytes, bufferedBytes(), mRole);
        if (frame.status == FrameHeader::Invalid)
            return fail(frame.failCode, frame.failReason);
        if (frame.status == FrameHeader::Incomplete)
            return;
        // The payload is copied because unmasking changes it in place and consume may empty the
        // buffer under the pointer. The masking key is the last 4 bytes of the header.
        QByteArray payload(reinterpret_cast<const char*>(bytes) + frame.headerSize, frame.length);
        if (frame.masked)
            applyMask(payload.data(), payload.size(), bytes + frame.headerSize - 4);
        consume(frame.headerSize + frame.length);
        handleFrame(frame.opcode, frame.fin, payload);
    }
}

void WebSocket::handleFrame(int opcode, bool fin, QByteArray& payload)
{
    switch (opcode) {
    case OpContinuation:
        // Zero means that no fragmented message is in progress. It can serve as the mark because a
        // continuation never starts a message.
        if (mFragmentOpcode == 0)
            return fail(1002, QStringLiteral("An unexpected continuation frame was received."));
        mFragmentBuffer += payload;
        // Each frame is within the limit by itself, but the sum may not be: two fragments of 5 MiB
        // make 10 MiB and exceed the 8 MiB allowed.
        if (mFragmentBuffer.size() > MaxMessageBytes)
            return fail(1009, QStringLiteral("The fragmented WebSocket message is too large."));
        if (fin) {
            // The message is moved out and the fragment state reset before the event, so a handler
            // that calls back into the object meets no half-finished message.
            const QByteArray message = std::move(mFragmentBuffer);
            mFragmentBuffer = QByteArray();
            mFragmentOpcode = 0;
            raise(MessageReceived, message);
        }
        return;
    case OpText:
        if (mFragmentOpcode != 0)
            return fail(1002, QStringLiteral("A new data frame interrupted a fragmented message."));
        if (fin) {
            raise(MessageReceived, payload);
        } else {
            // Ping, pong and close frames may come between fragments; their cases leave this state
            // alone, so the message continues after them.
            mFragmentOpcode = OpText;
            mFragmentBuffer = std::move(payload);
        }
        return;
    case OpBinary:
        return fail(1003, QStringLiteral("Binary WebSocket messages are not supported."));
    case OpClose:
        return handleClose(payload);
    case OpPing:
        return answerPing(payload);
    case OpPong:
        return;
    default:
        return fail(1002, QStringLiteral("An unsupported WebSocket opcode was received."));
    }
}

void WebSocket::handleClose(const QByteArray& payload)
{
    // An empty payload is allowed and means no code was given, but a single byte cannot hold the
    // two-byte code. Bytes 0x03 0xE8 give 1000.
    if (payload.size() == 1)
        return fail(1002, QStringLiteral("The WebSocket close payload is invalid."));
    if (payload.size() >= 2) {
        const int code = (uchar(payload[0]) << 8) | uchar(payload[1]);
        if (!receivableCloseCode(code))
            return fail(1002, QStringLiteral("The WebSocket close code %1 may not be sent.").arg(code));
        if (!QByteArrayView(payload).sliced(2).isValidUtf8())
            return fail(1007, QStringLiteral("The WebSocket close reason is not valid UTF-8."));
    }
    mCloseReceived = true;
    // When the peer started the closing, its payload is sent back as the answer. When this side
    // did, the frame just received is the answer and nothing more is sent.
    if (!mCloseSent) {
        mCloseSent = true;
        if (!sendFrame(payload, OpClose))
            return;
    }
    mOpen = false;
    closeTransport();
    finishClose(nullptr, true);
}

void WebSocket::answerPing(const QByteArray& payload)
{
    if (UnsentBytes() == 0) {
        sendFrame(payload, OpPong);
        return;
    }
    mPendingPong = payload;
    mPongPending = true;
}

void WebSocket::sendPendingPong()
{
    if (!mPongPending || UnsentBytes() > 0)
        return;
    // Cleared before sending, because flushing can emit a bytes-written signal that enters this
    // method again and would send the same pong twice.
    mPongPending = false;
    const QByteArray payload = std::exchange(mPendingPong, QByteArray());
    if (mOpen && !mDidClose)
        sendFrame(payload, OpPong);
}

void WebSocket::SendText(const QString& text)
{
    if (!IsOpen())
        throw IOException(QStringLiteral("The WebSocket is not open."));
    if (!sendFrame(text.toUtf8(), OpText))
        throw IOException(QString::fromLatin1(UnreadOutputReason));
}

bool WebSocket::sendFrame(const QByteArray& payload, int opcode)
{
    if (mDidClose)
        return false;
    // A client masks each frame with a fresh random key, and a server sends unmasked, which is the
    // direction that readFrameHeader demands on the other side.
    const QByteArray bytes = frame(payload, opcode, mRole == Roles::Client ? randomBytes(4) : QByteArray());
    // The header counts too, and the check comes before the write, so unsent output stays at or
    // below 9437184 bytes. Close and pong frames are held to the same limit.
    if (UnsentBytes() + bytes.size() > MaxUnsentBytes) {
        const QString reason = QString::fromLatin1(UnreadOutputReason);
        raise(ProtocolError, 1008, reason);
        // An orderly close would wait for the very output that the peer does not take, so the
        // transport is aborted and that output dropped.
        abortTransport();
        IOException error(reason, 1008);
        finishClose(&error, false);
        return false;
    }
    mSocket->write(bytes);
    mSocket->flush();
    return true;
}

QByteArray WebSocket::frame(const QByteArray& payload, int opcode, const QByteArray& maskKey)
{
    const qsizetype n = payload.size();
    // A key of any size other than 4 leaves the frame unmasked without an error.
    const bool masked = maskKey.size() == 4;
    const uchar maskBit = masked ? 0x80 : 0;
    QByteArray bytes;
    // The largest header has 14 bytes: 2 fixed, 8 for the extended length and 4 for the key.
    bytes.reserve(n + 14);
    bytes.append(char(0x80 | opcode));
    // The shortest length form is chosen: 125 fits in one byte, 300 becomes code 126 with 0x01
    // 0x2C, and 65536 is the first size to need code 127.
    if (n < 126) {
        bytes.append(char(maskBit | n));
    } else if (n < 65536) {
        bytes.append(char(maskBit | 126));
        bytes.append(char(n >> 8));
        bytes.append(char(n & 0xff));
    } else {
        bytes.append(char(maskBit | 127));
        // The upper four length bytes are written as zero, so the payload has to be smaller than 4
        // GiB.
        bytes.append(4, '\0');
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((quint64(n) >> shift) & 0xff));
    }
    if (!masked)
        return bytes + payload;
    bytes.append(maskKey);
    const qsizetype start = bytes.size();
    bytes.append(payload);
    applyMask(bytes.data() + start, n, reinterpret_cast<const uchar*>(maskKey.constData()));
    return bytes;
}

void WebSocket::applyMask(char* data, qsizetype size, const uchar key[4])
{
    // The key written twice makes one 8-byte word; the tail that is left goes byte by byte.
    quint64 word;
    // Key and data are both copied through memcpy, so the result does not depend on byte order and
    // the data needs no alignment.
    std::memcpy(&word, key, 4);
    std::memcpy(reinterpret_cast<char*>(&word) + 4, key, 4);
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 chunk;
        std::memcpy(&chunk, data + i, 8);
        chunk ^= word;
        std::memcpy(data + i, &chunk, 8);
    }
    // The loop above stops at a multiple of 8, so the key starts afresh here: of 13 bytes, 8 go as
    // one word and the last 5 use key bytes 0, 1, 2, 3 and 0.
    for (; i < size; ++i)
        data[i] = char(data[i] ^ key[i % 4]);
}

QByteArray WebSocket::applyMask(const QByteArray& data, const QByteArray& key)
{
    if (key.size() != 4)
        throw InvalidArgumentException(QStringLiteral("A WebSocket masking key has 4 bytes."));
    // Writing to the copy detaches it, so the caller's data stays as it was. Applying the same key
    // again restores the original.
    QByteArray result = data;
    applyMask(result.data(), result.size(), reinterpret_cast<const uchar*>(key.constData()));
    return result;
}

QByteArray WebSocket::closePayload(int code, const QString& reason)
{
    QByteArray text = reason.toUtf8();
    if (text.size() > MaxCloseReasonBytes) {
        // Cut before the character that would not fit whole: a cut inside one makes invalid
        // UTF-8, which every peer must treat as a protocol error.
        qsizetype cut = MaxCloseReasonBytes;
        // The byte at the cut is the first one dropped. If a two-byte character starts at 122,
        // byte 123 is its continuation, so the cut moves to 122 and the whole character goes.
        while (cut > 0 && (uchar(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.truncate(cut);
    }
    QByteArray payload;
    payload.append(char((code >> 8) & 0xff));
    payload.append(char(code & 0xff));
    return payload + text;
}
