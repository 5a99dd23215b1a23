#pragma once

#include "core/model/MapPoint.h"
#include "core/model/OverlayPart.h"

namespace core::model {

// A circle of Radius tiles around Position: filled, or only its outline PenWidth wide.
class OverlayOval final : public OverlayPart {
public:
    OverlayOval(qint64 centreX, qint64 centreY, qint64 radius, bool fill)
        : Fill(fill), Position{centreX, centreY}, Radius(radius)
    {
    }

    bool Fill = false;
    MapPoint Position;
    qint64 Radius = 0;
};

} // namespace core::model
