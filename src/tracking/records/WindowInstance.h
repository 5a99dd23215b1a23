#pragma once

#include <QString>
#include <QtGlobal>

/// One running game-client window: the character name its title shows, its handle and its
/// kind (a ClientType: 0 classic client, 1 Enhanced Client). A plain record.
class WindowInstance {
public:
    WindowInstance(const QString& name, qint64 handle, qint64 type) : hWnd(handle), Name(name), Type(type) {}

    qint64 hWnd = 0;
    QString Name;
    qint64 Type = 0;
};
