#pragma once

#include "core/model/MapPoint.h"
#include "mapview/tools/MapPopup.h"

#include <QPoint>

// The quick-add pop-up: names a new marker at a point of the map.
class MapQuickAdd final : public MapPopup {
public:
    using MapPopup::MapPopup;

    /// Opens beside canvas point (x, y) to name a marker at map point `map`.
    void Open(int x, int y, core::model::MapPoint map);
    /// The canvas point it was opened at, and the map point the marker would mark.
    QPoint At() const { return mAt; }
    core::model::MapPoint MapPoint() const { return mMapPoint; }

private:
    QPoint mAt;
    core::model::MapPoint mMapPoint;
};
