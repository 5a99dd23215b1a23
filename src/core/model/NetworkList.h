#pragma once

#include <QList>
#include <QString>

#include <memory>

class ServerInfo;
namespace core::settings {
class AppSettings;
}

namespace core::model {

// "networks.xml" in the resource folder: the group-server networks the user can join.

/// Reads the network list file of `resourceFolder` into new records, in file order. The
/// network that the setting "SelectedNetwork" names goes into `selected`; without a file, the
/// file is made from the older settings' one network. Reads and writes nothing without a folder.
QList<std::shared_ptr<ServerInfo>> LoadNetworks(const QString& resourceFolder, core::settings::AppSettings* settings,
                                                std::shared_ptr<ServerInfo>& selected);

/// Writes `networks` as the network list file of `resourceFolder`, replacing its content.
void SaveNetworks(const QString& resourceFolder, const QList<std::shared_ptr<ServerInfo>>& networks);

} // namespace core::model
