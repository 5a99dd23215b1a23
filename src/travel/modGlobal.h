#pragma once

#include <QString>

class MapHost;

namespace modGlobal {

/// Types `phrase` and Enter into the game window that takes the map's typed commands: the
/// window the host follows, else the UOAssist link's, else `Current_Char`.
void SayPortal(const MapHost& host, const QString& phrase);

} // namespace modGlobal
