#pragma once

#include <QList>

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
};
