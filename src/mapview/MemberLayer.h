#pragma once

#include "mapview/MapCanvas.h"
#include "mapview/MapLayer.h"

// The other members of the group and the user's other local characters.
class MemberLayer final : public MapLayer {
public:
    using MapLayer::MapLayer;
    Kind kind() const override { return Kind::Members; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
