#pragma once

#include <QString>
#include <QtGlobal>

// One group-server network the user can join. A plain record: other code reads and writes
// its fields directly.
class ServerInfo {
public:
    ServerInfo() = default;
    ServerInfo(const QString& alias, const QString& name, const QString& address, qint64 port,
               const QString& password)
        : Alias(alias), Name(name), Address(address), Port(port), Password(password)
    {
    }

    QString Alias;    // shown in the File menu; when empty the menu shows Name
    QString Name;     // sent to the server at login, stored in SelectedNetwork
    QString Address;  // host name or IP address
    qint64 Port = 0;
    QString Password; // plain in memory only
};
