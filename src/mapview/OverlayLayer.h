#pragma once

#include "mapview/MapLayer.h"

// The shapes of the enabled overlays that lie on the facet shown.
class OverlayLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Overlays; }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}
};
