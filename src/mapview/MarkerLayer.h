#pragma once

#include "mapview/MapDisplayOptions.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapLayer.h"

#include <QPoint>

#include <memory>

namespace core::model {
class MapMarker;
}

// The markers of the visible categories and their labels; hidden while the map is dragged
// when the user asked so.
class MarkerLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Markers; }
    bool Shown(const MapFrame& frame) const override
    {
        return !(frame.Options.hideMarkersDrag && frame.Interaction.isDrag);
    }
    /// Draws nothing yet.
    void Paint(QPainter&, const MapFrame&) override {}

    /// The marker drawn under canvas point `p`; null when none. A marker is found where this
    /// layer last drew it, and it draws none yet.
    std::shared_ptr<core::model::MapMarker> MarkerAt(QPoint p, const MapFrame& frame) const;
};
