#pragma once

#include <QString>
#include <QtGlobal>

class MapHost;

namespace modGlobal {

/// Types `phrase` and Enter into the game window that takes the map's typed commands: the
/// window the host follows, else the UOAssist link's, else `Current_Char`.
void SayPortal(const MapHost& host, const QString& phrase);

/// Brings the game window to the front and types the key string into it; true when typed.
/// Typing goes to whatever window has the focus, so nothing is typed into a window that is
/// gone or stays behind: that is logged under `who`'s name instead.
bool TypeIntoGameWindow(qint64 window, const QString& keys, const QString& who);

} // namespace modGlobal
