#include "tracking/WebSocketServer.h"

#include "tracking/WebSocket.h"

WebSocketServer::WebSocketServer(QObject* parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError code) {
        if (Error)
            Error(int(code), errorString());
    });
}

QList<WebSocket*> WebSocketServer::ActiveConnections() const
{
    QList<WebSocket*> active;
    for (const Connection& connection : mConnections)
        if (connection.socket && !connection.socket->HasEnded())
            active.append(connection.socket.data());
    return active;
}

int WebSocketServer::ServedConnections() const
{
    int served = 0;
    for (const Connection& connection : mConnections)
        if (connection.counted && connection.socket && !connection.socket->HasEnded())
            ++served;
    return served;
}

void WebSocketServer::forgetEnded()
{
    mConnections.removeIf([](const Connection& connection) { return !connection.socket || connection.socket->HasEnded(); });
}

void WebSocketServer::incomingConnection(qintptr socketDescriptor)
{
    forgetEnded();
    WebSocket* socket = AddSocket ? AddSocket() : new WebSocket(WebSocket::Roles::Server);
    socket->setParent(this);
    // The object goes once its user has heard of the ending.
    socket->Closed = [socket, closed = std::move(socket->Closed)](const RuntimeException* error, bool clean) {
        if (closed)
            closed(error, clean);
        socket->deleteLater();
    };
    const bool counted = ServedConnections() < mMaximumConnections;
    if (!counted)
        socket->RefuseRequest(QStringLiteral("503 Service Unavailable"),
            QStringLiteral("Too many WebSocket connections: at most ") + QString::number(mMaximumConnections)
                + QStringLiteral(" are served at the same time."));
    mConnections.append({socket, counted});
    socket->Accept(socketDescriptor);
}
