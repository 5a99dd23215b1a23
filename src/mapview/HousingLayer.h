#pragma once

#include "mapview/MapDisplayOptions.h"
#include "mapview/MapLayer.h"

// The houses, boats and house pieces reported on the facet shown.
class HousingLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Housing; }
    bool Shown(const MapFrame& frame) const override { return frame.Options.ShowHousing; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
