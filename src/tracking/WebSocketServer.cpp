/*
 * Turns each accepted descriptor into a server-role socket, wraps its Closed handler so that the
 * listener hears of the end, and keeps it in one list together with whether it counts against the
 * limit. The limit is checked once, on arrival; a refused socket stays listed until it closes but
 * takes no place.
 */
#include "tracking/WebSocketServer.h"

#include "tracking/WebSocket.h"

#include <QPointer>

using namespace core::app;

WebSocketServer::WebSocketServer(QObject* parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError code) {
        if (Error)
            Error(int(code), errorString());
    });
}

WebSocketServer::~WebSocketServer()
{
    // As with Qt's own listener, the connections go with it.
    const QList<Connection> connections = std::move(mConnections);
    // The list was moved out first, so a call to forget during this loop would not touch the list
    // being walked.
    for (const Connection& connection : connections)
        connection.socket->Abandon();
}

QList<std::shared_ptr<WebSocket>> WebSocketServer::ActiveConnections() const
{
    QList<std::shared_ptr<WebSocket>> active;
    for (const Connection& connection : mConnections)
        if (!connection.socket->HasEnded())
            active.append(connection.socket);
    return active;
}

int WebSocketServer::ServedConnections() const
{
    int served = 0;
    for (const Connection& connection : mConnections)
        if (connection.counted && !connection.socket->HasEnded())
            ++served;
    return served;
}

void WebSocketServer::forget(const WebSocket* socket)
{
    mConnections.removeIf([socket](const Connection& connection) { return connection.socket.get() == socket; });
}

void WebSocketServer::incomingConnection(qintptr socketDescriptor)
{
    // The wrapper below holds a raw pointer because a shared one, stored in the socket's own
    // handler, would keep the socket alive for good.
    std::shared_ptr<WebSocket> socket = AddSocket ? AddSocket() : makeConnection<WebSocket>(WebSocket::Roles::Server);
    // The listener lets go of the object once its user has heard of the ending; the object
    // itself is deleted on the event loop, so this is safe inside its own handler.
    socket->Closed = [listener = QPointer<WebSocketServer>(this), raw = socket.get(), closed = std::move(socket->Closed)](
                         const RuntimeException* error, bool clean) {
        if (closed)
            closed(error, clean);
        if (listener)
            listener->forget(raw);
    };
    // Checked before the append, so the newcomer does not count itself: with a maximum of 30, the
    // 30th sees 29 and is served, the 31st sees 30 and is refused.
    const bool counted = ServedConnections() < mMaximumConnections;
    if (!counted)
        socket->RefuseRequest(QStringLiteral("503 Service Unavailable"),
            QStringLiteral("Too many WebSocket connections: at most ") + QString::number(mMaximumConnections)
                + QStringLiteral(" are served at the same time."));
    mConnections.append({socket, counted});
    socket->Accept(socketDescriptor);
}
