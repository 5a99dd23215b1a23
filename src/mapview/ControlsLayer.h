#pragma once

#include "mapview/MapLayer.h"

#include <optional>

// The top layer: the on-map controls with the compass and, below it, the arrow toward the
// destination.
class ControlsLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Controls; }
    void Paint(QPainter& g, const MapFrame& frame) override;

private:
    /// The arrow's angle in radians on screen, or nothing when no arrow belongs in the picture.
    static std::optional<double> directionAngle(const MapFrame& frame);
};
