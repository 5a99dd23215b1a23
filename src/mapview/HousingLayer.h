#pragma once

#include "mapview/MapCanvas.h"
#include "mapview/MapLayer.h"

// The houses, boats and house pieces reported on the facet shown.
class HousingLayer final : public MapLayer {
public:
    using MapLayer::MapLayer;
    Kind kind() const override { return Kind::Housing; }
    bool Shown() const override { return mMap.ShowHousing; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
