#include "travel/modGlobal.h"

#include "mapview/MapHost.h"

namespace modGlobal {

void SayPortal(const MapHost& host, const QString& phrase)
{
    // Nothing types into game windows yet.
    (void)host;
    (void)phrase;
}

} // namespace modGlobal
