#include "mapview/MapRecords.h"

#include "mapview/ViewGeometry.h"

// The member and marker records are written beside the canvas. Until their headers are in
// the tree no member or marker can be made, so every pointer that reaches here is null.
#if __has_include("core/MapMembers.h") && __has_include("core/MapMarker.h")
#include "core/MapMarker.h"
#include "core/MapMembers.h"
#define CORVANDEL_MAP_RECORDS 1
#endif

#ifdef CORVANDEL_MAP_RECORDS
namespace {

QPoint tile(double x, double y)
{
    return QPoint(ViewGeometry::WholeTowardZero(x), ViewGeometry::WholeTowardZero(y));
}

} // namespace
#endif

namespace MapRecords {

std::optional<MapPlace> memberPlace(const MapMembers* member)
{
    if (!member)
        return std::nullopt;
#ifdef CORVANDEL_MAP_RECORDS
    return MapPlace{tile(double(member->X), double(member->Y)), qint64(member->Facet)};
#else
    return std::nullopt;
#endif
}

std::optional<MapPlace> markerPlace(const MapMarker* marker)
{
    if (!marker)
        return std::nullopt;
#ifdef CORVANDEL_MAP_RECORDS
    return MapPlace{tile(double(marker->X), double(marker->Y)), qint64(marker->Facet)};
#else
    return std::nullopt;
#endif
}

bool isNameless(const MapMembers* member)
{
    if (!member)
        return true;
#ifdef CORVANDEL_MAP_RECORDS
    return member->Username.trimmed().isEmpty();
#else
    return true;
#endif
}

} // namespace MapRecords
