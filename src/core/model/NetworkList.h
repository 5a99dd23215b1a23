#pragma once

#include <QList>

#include <memory>

class ServerInfo;

namespace core::model {

// "networks.xml" in the resource folder: the group-server networks the user can join.

/// Reads the network list file into new records, in file order; may set App's
/// SelectedNetwork and may create the file from older settings. Does not assign App's Networks.
QList<std::shared_ptr<ServerInfo>> LoadNetworks();

/// Writes App's Networks to the file, replacing its content.
void SaveNetworks();

} // namespace core::model
