#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace core::model {
class MapMembers;
}

// The connection to the group server. The map holds it as its mySocket and draws its list of
// the other members.
class ClientSocket {
public:
    /// The other members of the network, in the order the server first reported them. The map
    /// drops the entries without a name before each picture.
    QList<std::shared_ptr<core::model::MapMembers>> Clients;

    QString Address;
    qint64 Port = 0;
    /// When a message was last received or sent; null for none.
    QDateTime LastMessage;
    bool IsDisconnecting = false;

    void Connect() {}
    void Disconnect() {}
    bool IsConnected() const { return false; }
    void SendMessage(qint32, const QString&) {}
    void Flush() {}
};
