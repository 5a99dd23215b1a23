#pragma once

#include "groupserver/MessageFrame.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <optional>

class QTcpSocket;

// A TCP client socket that exchanges whole MessageFrames and nothing else: there is no raw
// read or write. Everything runs on the UI thread.
//
// Received frames are handed on one at a time, in the order they arrived: while the handler
// of one runs (and a modal message box it shows runs its own event loop), later frames wait
// in a queue. The end of a link, whatever ended it, is reported exactly once through Error,
// after the frames that came before it.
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

signals:
    void Connected();
    void Error(qint64 code);
    void ReceivedMessage(qint32 command, const QByteArray& payload);

protected:
    // What a socket of this kind does on each event, before the signal goes out.
    virtual void Event_Connected() {}
    virtual void Event_Error(qint64 code) {}
    virtual void Event_ReceivedMessage(qint32 command, const QByteArray& payload) {}

private:
    void socketConnected();
    void socketReadable();
    void socketFailed(int socketError);
    void socketClosed();
    /// Moves the socket's bytes into frames; false once the stream proved malformed.
    bool takeFrames();
    /// Hands queued frames on, then a pending end of the link; never re-entered.
    void deliver();
    /// Ends the link whose end is not reported yet: keeps `code` for Error, lets the socket go.
    void endLink(qint64 code);
    void releaseSocket();

    QTcpSocket* mSocket = nullptr;
    MessageFrame::Reader mReader;
    std::deque<MessageFrame::Message> mQueue;
    bool mLinkOpen = false;   // a link or an attempt whose end is not reported yet
    bool mDelivering = false;
    std::optional<qint64> mPendingError;
    quint64 mLinkNumber = 0;  // tells a late event of an earlier link apart
};
