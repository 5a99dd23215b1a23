#pragma once

#include "UpdateService.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// The update service behind a loopback door that takes its first connection and never says a
// word on it, not even its part of the TLS handshake, as a service that hangs on a connection
// it accepted; every later connection is passed through to the service, which answers as it
// always does (its certificate is for 127.0.0.1, whichever port is asked). The door counts the
// connections and sees when the client closes the first one. UI thread only.
class SilentFirstConnection {
public:
    explicit SilentFirstConnection(const UpdateService& service) : mServicePort(service.port())
    {
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = mServer.nextPendingConnection())
                accept(client);
        });
        mServer.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return mServer.isListening(); }
    /// "https://127.0.0.1:PORT/updater" followed by `path`, PORT the door's.
    QString address(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1/updater").arg(mServer.serverPort()) + path;
    }
    int connections() const { return mConnections; }
    bool firstIsOpen() const { return mFirst && mFirst->state() == QAbstractSocket::ConnectedState; }
    bool firstWasClosed() const { return mConnections > 0 && !firstIsOpen(); }

private:
    void accept(QTcpSocket* client)
    {
        if (++mConnections == 1) {
            // Read, so that the client's close is seen, and never answered.
            mFirst = client;
            QObject::connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
            return;
        }
        auto* service = new QTcpSocket(client);
        QObject::connect(client, &QTcpSocket::readyRead, service, [client, service] { service->write(client->readAll()); });
        QObject::connect(service, &QTcpSocket::readyRead, client, [client, service] { client->write(service->readAll()); });
        QObject::connect(service, &QTcpSocket::disconnected, client, [client, service] {
            client->write(service->readAll());
            client->disconnectFromHost();
        });
        QObject::connect(client, &QTcpSocket::disconnected, service, [service] { service->disconnectFromHost(); });
        service->connectToHost(QHostAddress::LocalHost, mServicePort);
    }

    QTcpServer mServer;
    quint16 mServicePort = 0;
    int mConnections = 0;
    QPointer<QTcpSocket> mFirst;
};
