#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>

#include <functional>

class WebSocket;

// A listening socket whose accepted connections are server-role WebSockets. For every
// connection it asks `AddSocket` for a new object (its handlers already set), takes it as its
// child and hands it the connection; an object whose connection has ended is deleted after its
// `Closed` handler has run.
//
// At most `MaximumConnections` connections are served at the same time: one more is still
// accepted, but its request is answered "503 Service Unavailable" with a reason that says why,
// and it ends 100 ms later.
class WebSocketServer : public QTcpServer {
    Q_OBJECT
public:
    explicit WebSocketServer(QObject* parent = nullptr);

    /// Makes the object for the next accepted connection; without a handler a plain server-role
    /// WebSocket is made.
    std::function<WebSocket*()> AddSocket;
    /// A listening error: the socket error's code and its text.
    std::function<void(int code, const QString& error)> Error;

    int MaximumConnections() const { return mMaximumConnections; }
    void setMaximumConnections(int maximum) { mMaximumConnections = maximum; }

    /// The connections that have not ended, in the order they were accepted.
    QList<WebSocket*> ActiveConnections() const;
    /// Of those, the ones counted against the limit (not refused for it).
    int ServedConnections() const;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    struct Connection {
        QPointer<WebSocket> socket;
        bool counted;
    };
    void forgetEnded();

    QList<Connection> mConnections;
    int mMaximumConnections = 30;
};
