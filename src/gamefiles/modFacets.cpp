#include "gamefiles/modFacets.h"

#include "core/modGlobal.h"
#include "startup/wndSplash.h"

namespace modFacets {

void CheckMapsAtStartup()
{
    modGlobal::LogMessage(QStringLiteral("Checking UO map files."));
    wndSplash::instance()->show();
}

QString DisplayName(qint64 facetId)
{
    switch (facetId) {
    case 0: return QStringLiteral("Felucca");
    case 1: return QStringLiteral("Trammel");
    case 2: return QStringLiteral("Ilshenar");
    case 3: return QStringLiteral("Malas");
    case 4: return QStringLiteral("Tokuno");
    case 5: return QStringLiteral("Ter Mur");
    default: return QStringLiteral("Facet ") + QString::number(facetId);
    }
}

} // namespace modFacets
