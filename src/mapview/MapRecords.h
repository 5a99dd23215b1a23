#pragma once

#include "core/model/MarkerFacet.h"

#include <QPoint>
#include <QtGlobal>

#include <optional>

namespace core::model {
class MapMarker;
class MapMembers;
}

/// Where a member stands: its tile and its facet.
struct MemberPlace {
    QPoint Position;
    core::model::FacetID Facet = 0;
};

/// Where a marker stands: its tile and the facet number it carries.
struct MarkerPlace {
    QPoint Position;
    core::model::MarkerFacet Facet;
};

// The few fields of the shared member and marker records that the canvas itself reads, read
// in this one place.
namespace MapRecords {

/// The member's place; nothing for a missing member.
std::optional<MemberPlace> memberPlace(const core::model::MapMembers* member);
/// The marker's place; nothing for a missing marker.
std::optional<MarkerPlace> markerPlace(const core::model::MapMarker* marker);
/// True for a missing member and for one whose name is empty or only white space.
bool isNameless(const core::model::MapMembers* member);

} // namespace MapRecords
