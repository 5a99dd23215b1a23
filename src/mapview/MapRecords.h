#pragma once

#include "core/model/MapPoint.h"
#include "core/model/MarkerFacet.h"

#include <QtGlobal>

#include <memory>
#include <optional>

namespace core::model {
class MapMarker;
class MapMembers;
}

/// Where a member stands: its tile and its facet.
struct MemberPlace {
    core::model::MapPoint Position;
    core::model::FacetID Facet = 0;
};

/// Where a marker stands: its tile and the facet number it carries.
struct MarkerPlace {
    core::model::MapPoint Position;
    core::model::MarkerFacet Facet;
};

// The few fields of the shared member and marker records that the canvas and its layers read,
// read in this one place. A position is held to the range of a screen coordinate.
namespace MapRecords {

/// The member's place; nothing for a missing member or one whose position is not known.
std::optional<MemberPlace> memberPlace(const core::model::MapMembers* member);
/// The member when it has a place on the map, else null.
std::shared_ptr<core::model::MapMembers> placed(const std::shared_ptr<core::model::MapMembers>& member);
/// The marker's place; nothing for a missing marker.
std::optional<MarkerPlace> markerPlace(const core::model::MapMarker* marker);
/// True for a missing member and for one whose name is empty or only white space.
bool isNameless(const core::model::MapMembers* member);
/// True when the marker lies on facet `facet`: its MarkerFacet is that facet's, or Felucca and
/// Trammel together for facet 0 or 1. False for a missing marker.
bool markerOnFacet(const core::model::MapMarker* marker, core::model::FacetID facet);

} // namespace MapRecords
