#pragma once

#include <QHostAddress>
#include <QList>
#include <QTcpServer>

#include <functional>
#include <memory>

class WebSocket;

// A listening socket whose accepted connections are server-role WebSockets. For every
// connection it asks `AddSocket` for a new object (its handlers already set) and hands it the
// connection. It holds a reference to each connection until the connection's `Closed` handler
// has run; whoever else holds one (the client selector) keeps the object as long as it needs.
// Deleting the listener ends the connections it still holds, without their events.
//
// At most `MaximumConnections` connections are served at the same time: one more is still
// accepted, but answered "503 Service Unavailable" at once, with a reason that says why, and
// closed without waiting for its request. Every served connection has RequestDeadlineMs for its
// whole request (WebSocket), so whatever peers do, the listener holds a bounded number of
// descriptors.
class WebSocketServer : public QTcpServer {
    Q_OBJECT
public:
    explicit WebSocketServer(QObject* parent = nullptr);
    ~WebSocketServer() override;

    /// Makes the object for the next accepted connection (see makeConnection); without a
    /// handler a plain server-role WebSocket is made.
    std::function<std::shared_ptr<WebSocket>()> AddSocket;
    /// A listening error: the socket error's code and its text.
    std::function<void(int code, const QString& error)> Error;

    int MaximumConnections() const { return mMaximumConnections; }
    void setMaximumConnections(int maximum) { mMaximumConnections = maximum; }

    /// The connections that have not ended, in the order they were accepted.
    QList<std::shared_ptr<WebSocket>> ActiveConnections() const;
    /// Of those, the ones counted against the limit (not refused for it).
    int ServedConnections() const;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    struct Connection {
        std::shared_ptr<WebSocket> socket;
        bool counted;
    };
    void forget(const WebSocket* socket);

    QList<Connection> mConnections;
    int mMaximumConnections = 30;
};
