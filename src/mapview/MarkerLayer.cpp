#include "mapview/MarkerLayer.h"

#include "core/model/MapMarker.h"
#include "mapview/MapScene.h"
#include "mapview/VisibleCategories.h"

#include <cmath>
#include <limits>

using core::model::MapMarker;

namespace {

// The box holds the point with its right and bottom edges; an empty box, the mark of a marker
// the last paint skipped, holds none.
bool boxHolds(const QRect& box, QPoint p)
{
    if (box.width() <= 0 || box.height() <= 0)
        return false;
    return qint64(box.left()) <= p.x() && p.x() <= qint64(box.left()) + box.width() && qint64(box.top()) <= p.y()
           && p.y() <= qint64(box.top()) + box.height();
}

// How far the point lies from the box's centre, |dx| + |dy| cut to a whole number.
qint64 distanceToCentre(const QRect& box, QPoint p)
{
    const double dx = std::abs(box.left() + box.width() * 0.5 - p.x());
    const double dy = std::abs(box.top() + box.height() * 0.5 - p.y());
    return qint64(dx + dy);
}

} // namespace

std::shared_ptr<MapMarker> MarkerLayer::MarkerAt(QPoint p, const MapFrame& frame) const
{
    return MarkerAt(p, *frame.Scene.myMarkers, VisibleCategories(frame.Options.VisibleMarkers));
}

std::shared_ptr<MapMarker> MarkerLayer::MarkerAt(QPoint p, const MapScene::MarkerList& markers,
                                                 const VisibleCategories& visible)
{
    std::shared_ptr<MapMarker> nearest;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const auto& marker : markers) {
        // The box first: it rules out nearly every marker without touching its category.
        if (!marker || !marker->Bounds || !boxHolds(*marker->Bounds, p) || !visible.contains(marker->Identifier))
            continue;
        const qint64 distance = distanceToCentre(*marker->Bounds, p);
        if (distance < nearestDistance) {
            nearest = marker;
            nearestDistance = distance;
        }
    }
    return nearest;
}
