#include "core/model/MarkerFacet.h"

#include "gamefiles/modFacets.h"

namespace core::model {

QString MarkerFacet::Name(qint64 markerFacet)
{
    switch (markerFacet) {
    case FeluccaTrammel: return QStringLiteral("Fel/Tram");
    case Felucca: return QStringLiteral("Felucca");
    case Trammel: return QStringLiteral("Trammel");
    case Ilshenar: return QStringLiteral("Ilshenar");
    case Malas: return QStringLiteral("Malas");
    case Tokuno: return QStringLiteral("Tokuno");
    case TerMur: return QStringLiteral("TerMur");
    default: break;
    }
    if (markerFacet < 0)
        return QStringLiteral("Unknown");
    return modFacets::DisplayName(markerFacet - 1);
}

qint64 MapFacetToMarkerFacet(qint64 facetId)
{
    return facetId + 1;
}

qint64 MarkerFacetToMapFacet(qint64 markerFacet)
{
    switch (markerFacet) {
    case MarkerFacet::FeluccaTrammel:
    case MarkerFacet::Trammel: return 1;
    case MarkerFacet::Felucca: return 0;
    default: return markerFacet - 1;
    }
}

} // namespace core::model
