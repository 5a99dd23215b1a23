#pragma once

#include "mapview/MapCanvas.h"
#include "mapview/MapLayer.h"

// The red flash over the whole map and the caption naming the member in trouble.
class PanicLayer final : public MapLayer {
public:
    using MapLayer::MapLayer;
    Kind kind() const override { return Kind::Panic; }
    bool Shown() const override { return mMap.panicPlayer() != nullptr; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
