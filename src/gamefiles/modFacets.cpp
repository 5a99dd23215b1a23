#include "gamefiles/modFacets.h"

#include "core/modGlobal.h"
#include "startup/wndSplash.h"

namespace modFacets {

void CheckMapsAtStartup()
{
    modGlobal::LogMessage(QStringLiteral("Checking UO map files."));
    wndSplash::instance()->show();
}

} // namespace modFacets
