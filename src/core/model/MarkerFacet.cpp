/*
 * Names marker facets and converts between their numbers and the map's, which lie one lower except
 * for the shared Felucca and Trammel value.
 */
#include "core/model/MarkerFacet.h"

namespace core::model {

QString MarkerFacet::Name() const
{
    switch (mValue) {
    case FeluccaTrammel: return QStringLiteral("Fel/Tram");
    case Felucca: return QStringLiteral("Felucca");
    case Trammel: return QStringLiteral("Trammel");
    case Ilshenar: return QStringLiteral("Ilshenar");
    case Malas: return QStringLiteral("Malas");
    case Tokuno: return QStringLiteral("Tokuno");
    case TerMur: return QStringLiteral("TerMur");
    default: break;
    }
    // Negative values must leave before the number is built; 7, for example, becomes "Facet 6".
    if (mValue < 0)
        return QStringLiteral("Unknown");
    // The facet list names every facet beyond Ter Mur (5) by its number.
    return QStringLiteral("Facet ") + QString::number(MarkerFacetToMapFacet(*this));
}

MarkerFacet MapFacetToMarkerFacet(FacetID facetId)
{
    return MarkerFacet(facetId + 1);
}

// Not a full inverse: FeluccaTrammel (0) gives 1, which converts back to Trammel (2).
FacetID MarkerFacetToMapFacet(MarkerFacet markerFacet)
{
    switch (markerFacet.value()) {
    case MarkerFacet::FeluccaTrammel:
    case MarkerFacet::Trammel: return 1;
    case MarkerFacet::Felucca: return 0;
    default: return markerFacet.value() - 1;
    }
}

} // namespace core::model
