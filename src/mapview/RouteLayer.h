#pragma once

#include "mapview/MapLayer.h"

// The route to the destination; it also starts the route search when one is due.
class RouteLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Route; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
