#include "mapview/MarkerLayer.h"

#include "core/model/MapMarker.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapRecords.h"
#include "mapview/MapScene.h"
#include "mapview/VisibleCategories.h"

#include <QPainter>

#include <algorithm>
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

// The icon's size on the map: with the zoom, up to one and a half times its own, or fitted
// so that its longer side is the marker size. Products are cut to whole pixels.
QSize iconSize(const QImage& icon, const MapDisplayOptions& options, double zoom)
{
    const double width = icon.width();
    const double height = icon.height();
    double scale = 0;
    if (options.ScaleMarkers) {
        scale = std::min(zoom, 1.5);
    } else {
        const double size = double(options.MarkerSize);
        scale = std::min(size / height, size / width);
    }
    return QSize(ViewGeometry::WholeTowardZero(scale * width), ViewGeometry::WholeTowardZero(scale * height));
}

// Markers far outside the view are skipped before any conversion: more than 300 screen
// pixels beyond the visible map area at the current zoom.
bool nearView(const MarkerPlace& place, const VisibleMapArea& visible, double zoom)
{
    const double margin = 300 / std::max(zoom, 0.01);
    const double x = double(place.Position.X);
    const double y = double(place.Position.Y);
    return x >= visible.Left - margin && x <= visible.Right + margin && y >= visible.Top - margin
           && y <= visible.Bottom + margin;
}

} // namespace

void MarkerLayer::Paint(QPainter& g, const MapFrame& frame)
{
    const VisibleCategories visible(frame.Options.VisibleMarkers);
    Pass pass{frame, visible, MarkerLabels::Shelf(mLabels, true, frame.Options),
              MarkerLabels::Shelf(mLabels, false, frame.Options)};
    const std::shared_ptr<MapMarker>& hovered = frame.Interaction.MarkerOver;
    bool hoveredListed = false;
    for (const auto& marker : *frame.Scene.myMarkers) {
        if (marker && marker == hovered)
            hoveredListed = true;
        else if (marker)
            drawMarker(g, pass, *marker, false);
    }
    // The marker under the pointer lies over every other, with its label; one that has left
    // the map's list (deleted, or replaced by an edit) is drawn no more.
    if (hoveredListed)
        drawMarker(g, pass, *hovered, true);
}

void MarkerLayer::drawMarker(QPainter& g, Pass& pass, MapMarker& marker, bool hovered)
{
    const MapFrame& frame = pass.Frame;
    marker.Bounds = QRect(0, 0, 0, 0);
    const auto place = MapRecords::markerPlace(&marker);
    const double zoom = frame.View.ZoomLevel;
    if (!MapRecords::markerOnFacet(&marker, frame.Facet) || !nearView(*place, frame.Visible, zoom)
        || marker.Icon.isNull() || !pass.Visible.contains(marker.Identifier))
        return;
    const QPoint at = frame.View.XYFromCoords(place->Position);
    const QSize size = iconSize(marker.Icon, frame.Options, zoom);
    const int left = ViewGeometry::WholeTowardZero(at.x() - size.width() * 0.5);
    const int top = ViewGeometry::WholeTowardZero(at.y() - size.height() * 0.5);
    if (qint64(left) + size.width() < 0 || qint64(top) + size.height() < 0 || left > frame.Width
        || top > frame.Height)
        return;
    const MapDisplayOptions& options = frame.Options;
    double opacity = 1.0;
    if (options.drawAllLabels || hovered) {
        const bool full = hovered || !options.drawAllLabels;
        const QImage& label = (full ? pass.FullLabels : pass.FirstLineLabels).Label(marker.Description);
        g.drawImage(QPointF(at.x() - label.width() * 0.5, double(top) - label.height()), label);
    } else {
        opacity = double(std::clamp<qint64>(options.MarkerOpacity, 0, 100)) / 100;
    }
    const QRect box(left, top, size.width(), size.height());
    // The painter is left opaque; changing its state only when needed keeps the common marker cheap.
    if (opacity < 1.0)
        g.setOpacity(opacity);
    if (!box.isEmpty())
        g.drawImage(box.topLeft(), sizedIcon(marker.Icon, size));
    if (opacity < 1.0)
        g.setOpacity(1.0);
    marker.Bounds = box;
}

const QImage& MarkerLayer::sizedIcon(const QImage& icon, QSize size)
{
    // A few icons at a few zoom levels; a zoom that keeps changing starts the set afresh.
    constexpr int kMostSizedIcons = 512;
    const SizedIconKey key{icon.cacheKey(), size.width(), size.height()};
    const auto found = mSizedIcons.constFind(key);
    if (found != mSizedIcons.constEnd())
        return *found;
    if (mSizedIcons.size() >= kMostSizedIcons)
        mSizedIcons.clear();
    QImage sized = icon.size() == size ? icon : icon.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return *mSizedIcons.insert(key, sized.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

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
