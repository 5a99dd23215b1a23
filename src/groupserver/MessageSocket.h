#pragma once

#include "groupserver/MessageFrame.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <list>
#include <optional>

class QTcpSocket;

// A TCP client socket that exchanges whole MessageFrames and nothing else: there is no raw
// read or write. Everything runs on the UI thread.
//
// Received frames are handed on one at a time, in the order they arrived: while the handler
// of one runs (and a modal message box it shows runs its own event loop), later frames wait
// in a queue. At most FramesPerTurn frames are handed on before the event loop gets its turn
// again, so a peer that sends without pause never holds the window. The end of a link,
// whatever ended it, is reported exactly once through Error, after the frames that came
// before it.
//
// Whatever the peer sends, what waits stays bounded: while a handler runs, a waiting frame
// that a newer one replaces (ReplacementKey) is dropped, and once MostWaitingBytes wait the
// socket takes nothing more from the link until they have been handed on, so the peer's
// sending stalls instead.
class MessageSocket : public QObject {
    Q_OBJECT
public:
    /// Error codes: the link was lost or closed, the host name did not resolve, the port is
    /// not one of 1 to 65535, anything else.
    enum ErrorCode : qint64 { OtherError = 100, LinkLost = 102, NameNotResolved = 103, InvalidPort = 107 };

    explicit MessageSocket(QObject* parent = nullptr);
    ~MessageSocket() override;

    QString Address;
    qint64 Port = 0;

    /// Opens a link to Address and Port, ending any link there is first. Success raises
    /// Connected, failure Error (also for a port out of range, after this call returns).
    void Connect();
    /// Ends the link; frames still waiting are dropped. The end is reported through Error.
    void Disconnect();
    /// Closes the socket, as Disconnect.
    void Close();
    bool IsConnected() const;
    /// Sends one frame in one write; does nothing, without an error, while not connected.
    void SendMessage(qint32 command, const QByteArray& payload);
    /// The text as UTF-8.
    void SendMessage(qint32 command, const QString& text);
    /// Pushes written bytes out at once.
    void Flush();

    /// Beyond this many bytes of frames waiting for a handler to return or for their turn,
    /// nothing more is read.
    static constexpr qint64 MostWaitingBytes = 1024 * 1024;
    /// The most frames handed on in one turn of the event loop; the rest follow in the next.
    static constexpr int FramesPerTurn = 32;
    /// The most bytes the link itself holds before they are taken as frames.
    static constexpr qint64 ReadChunkBytes = 64 * 1024;
    /// Bytes received and not yet handed on: the waiting frames (with a small allowance per
    /// frame), a frame still arriving, and what the link holds. At most MostWaitingBytes +
    /// ReadChunkBytes + one largest frame (MessageFrame::MaximumSize) + ReadChunkBytes.
    qint64 WaitingBytes() const;

signals:
    void Connected();
    void Error(qint64 code);
    void ReceivedMessage(qint32 command, const QByteArray& payload);

protected:
    // What a socket of this kind does on each event, before the signal goes out.
    virtual void Event_Connected() {}
    virtual void Event_Error(qint64 code) {}
    virtual void Event_ReceivedMessage(qint32 command, const QByteArray& payload) {}
    /// Frames of one non-empty key stand for each other: while a handler runs, a newer one
    /// replaces the one waiting, in the newer one's place in the order. None by default.
    virtual QString ReplacementKey(qint32 command, const QByteArray& payload) const { return {}; }

private:
    void socketConnected();
    void socketReadable();
    void socketFailed(int socketError);
    void socketClosed();
    /// Moves the socket's bytes into frames; false once the stream proved malformed. While
    /// a handler runs and MostWaitingBytes wait, the bytes stay on the link unless `all`.
    bool takeFrames(bool all = false);
    void queue(MessageFrame::Message&& message);
    MessageFrame::Message unqueue();
    void clearQueue();
    /// Hands queued frames on, then a pending end of the link; never re-entered. After
    /// FramesPerTurn frames the rest wait for the next turn of the event loop.
    void deliver();
    /// Has deliver go on in the next turn of the event loop.
    void deliverLater();
    /// Ends the link whose end is not reported yet: keeps `code` for Error, lets the socket go.
    void endLink(qint64 code);
    void releaseSocket();

    QTcpSocket* mSocket = nullptr;
    MessageFrame::Reader mReader;
    struct Waiting {
        MessageFrame::Message message;
        QString key; // empty: replaced by none
    };
    std::list<Waiting> mQueue;
    QHash<QString, std::list<Waiting>::iterator> mQueuedByKey;
    qint64 mQueuedBytes = 0;
    bool mLinkOpen = false;   // a link or an attempt whose end is not reported yet
    bool mDelivering = false;
    bool mDeliveryDue = false; // deliver is to go on in the next turn of the event loop
    std::optional<qint64> mPendingError;
    quint64 mLinkNumber = 0;  // tells a late event of an earlier link apart
};
