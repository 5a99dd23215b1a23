#pragma once

#include "mapview/MapCanvas.h"
#include "mapview/MapLayer.h"

// The markers of the visible categories and their labels; hidden while the map is dragged
// when the user asked so.
class MarkerLayer final : public MapLayer {
public:
    using MapLayer::MapLayer;
    Kind kind() const override { return Kind::Markers; }
    bool Shown() const override { return !(mMap.hideMarkersDrag && mMap.isDrag); }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
