#pragma once

#include "mapview/MapLayer.h"

#include <QPoint>

#include <memory>

namespace core::model {
class MapMembers;
}

// The other members of the group and the user's other local characters.
class MemberLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Members; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}

    /// The other member or local character drawn under canvas point `p` on the facet shown,
    /// the nearest when several; null when none. A member's figure and name stand over and
    /// under its point.
    std::shared_ptr<core::model::MapMembers> PlayerAt(QPoint p, const MapFrame& frame) const;
};
