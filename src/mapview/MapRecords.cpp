/*
 * Reads places and names out of member and marker records, answering for a null record instead of
 * reading it. Both kinds of place get their position through tile, and markerOnFacet builds on
 * markerPlace.
 */
#include "mapview/MapRecords.h"

#include "mapview/ViewGeometry.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"

using namespace core::model;

namespace {

MapPoint tile(double x, double y)
{
    return MapPoint{ViewGeometry::WholeTowardZero(x), ViewGeometry::WholeTowardZero(y)};
}

} // namespace

namespace MapRecords {

std::optional<MemberPlace> memberPlace(const MapMembers* member)
{
    // X and Y count only once PositionKnown is set, so they are not read before.
    if (!member || !member->PositionKnown)
        return std::nullopt;
    return MemberPlace{tile(double(member->X), double(member->Y)), member->Facet};
}

std::shared_ptr<MapMembers> placed(const std::shared_ptr<MapMembers>& member)
{
    return member && member->PositionKnown ? member : nullptr;
}

std::optional<MarkerPlace> markerPlace(const MapMarker* marker)
{
    if (!marker)
        return std::nullopt;
    return MarkerPlace{tile(double(marker->X), double(marker->Y)), marker->Facet};
}

bool isNameless(const MapMembers* member)
{
    if (!member)
        return true;
    return member->Username.trimmed().isEmpty();
}

bool markerOnFacet(const MapMarker* marker, FacetID facet)
{
    const auto place = markerPlace(marker);
    if (!place)
        return false;
    // A FeluccaTrammel marker matches facets 0 and 1 directly. In the other case the facet asked
    // for is first converted to the markers' own numbering, since the two kinds of number cannot
    // be compared as they stand.
    return (place->Facet == MarkerFacet::FeluccaTrammel && (facet == 0 || facet == 1))
        || place->Facet == MapFacetToMarkerFacet(facet);
}

} // namespace MapRecords
