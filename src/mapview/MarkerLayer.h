#pragma once

#include "mapview/MapDisplayOptions.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapLayer.h"
#include "mapview/MapScene.h"

#include <QPoint>

#include <memory>

namespace core::model {
class MapMarker;
}
class VisibleCategories;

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

    /// The marker of a shown category drawn under canvas point `p`; null when none. A marker
    /// is found where the last paint drew its icon (its Bounds, right and bottom edges
    /// included); of several, the one whose icon's centre is nearest, the first in the list on
    /// a tie.
    std::shared_ptr<core::model::MapMarker> MarkerAt(QPoint p, const MapFrame& frame) const;
    static std::shared_ptr<core::model::MapMarker> MarkerAt(QPoint p, const MapScene::MarkerList& markers,
                                                            const VisibleCategories& visible);
};
