#include "groupserver/MessageSocket.h"

#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

qint64 errorCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return MessageSocket::NameNotResolved;
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return MessageSocket::LinkLost;
    default:
        return MessageSocket::OtherError;
    }
}

} // namespace

MessageSocket::MessageSocket(QObject* parent) : QObject(parent) {}

MessageSocket::~MessageSocket()
{
    if (mSocket) {
        disconnect(mSocket, nullptr, this, nullptr);
        mSocket->abort();
        delete mSocket;
    }
}

void MessageSocket::Connect()
{
    if (mLinkOpen)
        Disconnect();
    clearQueue();
    mReader.clear();
    mPendingError.reset();
    mLinkOpen = true;
    const quint64 link = ++mLinkNumber;
    if (Port < 1 || Port > 65535) {
        // Reported as a failed connection is: after the caller has gone on.
        QTimer::singleShot(0, this, [this, link] {
            if (link == mLinkNumber && mLinkOpen)
                endLink(InvalidPort);
        });
        return;
    }
    mSocket = new QTcpSocket(this);
    // Beyond this the socket leaves the bytes to the system, which stalls the peer's sending.
    mSocket->setReadBufferSize(ReadChunkBytes);
    connect(mSocket, &QTcpSocket::connected, this, &MessageSocket::socketConnected);
    // Queued, so that a handler's message box, which runs inside this slot, does not run
    // inside the socket's readyRead: the socket emits no readyRead within its own, and the
    // frames that come meanwhile could not be taken (and replaced) while they wait.
    connect(mSocket, &QTcpSocket::readyRead, this, &MessageSocket::socketReadable, Qt::QueuedConnection);
    connect(mSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) { socketFailed(e); });
    connect(mSocket, &QTcpSocket::disconnected, this, &MessageSocket::socketClosed);
    mSocket->connectToHost(Address, quint16(Port));
}

void MessageSocket::Disconnect()
{
    clearQueue();
    if (mLinkOpen)
        endLink(LinkLost);
}

void MessageSocket::Close()
{
    Disconnect();
}

bool MessageSocket::IsConnected() const
{
    return mLinkOpen && mSocket && mSocket->state() == QAbstractSocket::ConnectedState;
}

void MessageSocket::SendMessage(qint32 command, const QByteArray& payload)
{
    if (!IsConnected())
        return;
    mSocket->write(MessageFrame::Encode(command, payload));
}

void MessageSocket::SendMessage(qint32 command, const QString& text)
{
    SendMessage(command, text.toUtf8());
}

void MessageSocket::Flush()
{
    if (IsConnected())
        mSocket->flush();
}

qint64 MessageSocket::WaitingBytes() const
{
    return mQueuedBytes + mReader.pending() + (mSocket ? mSocket->bytesAvailable() : 0);
}

void MessageSocket::socketConnected()
{
    Event_Connected();
    emit Connected();
}

void MessageSocket::socketReadable()
{
    if (!takeFrames()) {
        // A broken length field: what came before it is still handed on, nothing after it.
        endLink(LinkLost);
        return;
    }
    deliver();
}

void MessageSocket::socketFailed(int socketError)
{
    // Bytes the peer sent before it went are still its messages.
    const bool whole = takeFrames(true);
    endLink(whole ? errorCode(QAbstractSocket::SocketError(socketError)) : LinkLost);
}

void MessageSocket::socketClosed()
{
    takeFrames(true);
    endLink(LinkLost);
}

bool MessageSocket::takeFrames(bool all)
{
    // Frames wait while a handler runs and between the turns of a long delivery alike.
    if (!mSocket || (!all && mQueuedBytes >= MostWaitingBytes))
        return true;
    mReader.append(mSocket->readAll());
    MessageFrame::Message message;
    for (;;) {
        switch (mReader.next(message)) {
        case MessageFrame::Reader::Result::Message:
            queue(std::move(message));
            break;
        case MessageFrame::Reader::Result::NeedMore:
            return true;
        case MessageFrame::Reader::Result::Malformed:
            return false;
        }
    }
}

void MessageSocket::deliver()
{
    if (mDelivering)
        return;
    mDelivering = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mDelivering};
    int handed = 0;
    for (;;) {
        while (!mQueue.empty() && handed < FramesPerTurn) {
            const MessageFrame::Message message = unqueue();
            ++handed;
            Event_ReceivedMessage(message.command, message.payload);
            emit ReceivedMessage(message.command, message.payload);
        }
        // Bytes that arrived while a handler ran (a message box's loop) raise no new readyRead
        // once it returns: they are taken here, in their turn.
        const bool bytesWait = mLinkOpen && mSocket && mSocket->bytesAvailable() > 0;
        if (handed >= FramesPerTurn && (!mQueue.empty() || bytesWait)) {
            deliverLater();
            return;
        }
        if (!bytesWait)
            break;
        if (!takeFrames())
            endLink(LinkLost);
    }
    if (mPendingError) {
        const qint64 code = *mPendingError;
        mPendingError.reset();
        Event_Error(code);
        emit Error(code);
    }
}

void MessageSocket::deliverLater()
{
    if (std::exchange(mDeliveryDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mDeliveryDue = false;
            deliver();
        },
        Qt::QueuedConnection);
}

namespace {

// What a waiting frame counts for beyond its payload: its place in the queue and its key.
constexpr qint64 kWaitingOverhead = 64;

} // namespace

void MessageSocket::queue(MessageFrame::Message&& message)
{
    // Only frames that wait for a handler are replaced; outside one each frame is handed on.
    QString key = mDelivering ? ReplacementKey(message.command, message.payload) : QString();
    if (!key.isEmpty()) {
        if (const auto older = mQueuedByKey.find(key); older != mQueuedByKey.end()) {
            mQueuedBytes -= older.value()->message.payload.size() + kWaitingOverhead;
            mQueue.erase(older.value());
            mQueuedByKey.erase(older);
        }
    }
    mQueuedBytes += message.payload.size() + kWaitingOverhead;
    mQueue.push_back({std::move(message), key});
    if (!key.isEmpty())
        mQueuedByKey.insert(key, std::prev(mQueue.end()));
}

MessageFrame::Message MessageSocket::unqueue()
{
    Waiting first = std::move(mQueue.front());
    mQueue.pop_front();
    if (!first.key.isEmpty())
        mQueuedByKey.remove(first.key);
    mQueuedBytes -= first.message.payload.size() + kWaitingOverhead;
    return std::move(first.message);
}

void MessageSocket::clearQueue()
{
    mQueue.clear();
    mQueuedByKey.clear();
    mQueuedBytes = 0;
}

void MessageSocket::endLink(qint64 code)
{
    if (!mLinkOpen)
        return;
    mLinkOpen = false;
    releaseSocket();
    mPendingError = code;
    // Outside a handler the end is reported now; inside one, once that handler and the frames
    // queued before the end are done.
    if (!mDelivering)
        deliver();
}

void MessageSocket::releaseSocket()
{
    if (!mSocket)
        return;
    QTcpSocket* socket = mSocket;
    mSocket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
