#pragma once

#include <QPoint>
#include <QtGlobal>

#include <optional>

namespace core::model {
class MapMarker;
class MapMembers;
}

/// Where a member or a marker stands: its tile and its facet number (a FacetID for a member,
/// a MarkerFacet for a marker).
struct MapPlace {
    QPoint Position;
    qint64 Facet = 0;
};

// The few fields of the shared member and marker records that the canvas itself reads, read
// in this one place.
namespace MapRecords {

/// The member's place; nothing for a missing member.
std::optional<MapPlace> memberPlace(const core::model::MapMembers* member);
/// The marker's place; nothing for a missing marker.
std::optional<MapPlace> markerPlace(const core::model::MapMarker* marker);
/// True for a missing member and for one whose name is empty or only white space.
bool isNameless(const core::model::MapMembers* member);

} // namespace MapRecords
