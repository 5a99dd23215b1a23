#pragma once

#include "mapview/MapDisplayOptions.h"
#include "mapview/MapLayer.h"

// The own character's movement trail, newest point first.
class TrailLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Trail; }
    bool Shown(const MapFrame& frame) const override { return frame.Options.TrailEnabled; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
