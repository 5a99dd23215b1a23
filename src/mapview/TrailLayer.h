#pragma once

#include "mapview/MapCanvas.h"
#include "mapview/MapLayer.h"

// The own character's movement trail, newest point first.
class TrailLayer final : public MapLayer {
public:
    using MapLayer::MapLayer;
    Kind kind() const override { return Kind::Trail; }
    bool Shown() const override { return mMap.TrailEnabled; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
