/*
 * Draws the movement trail as filled squares, walking the list from its old end to its new one and
 * taking each colour from the point's index. Paint only reads the trail; Trim is the one that
 * shortens it.
 */
#include "mapview/TrailLayer.h"

#include "mapview/MapGradients.h"
#include "mapview/MapScene.h"

#include <QPainter>

using core::settings::Colour;

void TrailLayer::Trim(Trail& trail, qint64 maxDistance)
{
    // A negative length (a bad setting) keeps nothing, not even the newest point.
    const qint64 keep = maxDistance < 0 ? 0 : maxDistance + 1;
    // resize drops from the back, where the oldest points are: with a length of 10 and 15 points,
    // indexes 0 to 10 stay.
    if (trail.size() > keep)
        trail.resize(keep);
}

Colour TrailLayer::PointColour(qint64 index, qint64 maxDistance, Colour start, Colour end)
{
    // Paint's loop keeps 1 <= index <= maxDistance, so the divisor is at least 1 there; index 1 of
    // 10 gives 0.1, index 10 gives 1.0.
    return MapGradients::Blend(start, end, double(index) / double(maxDistance));
}

double TrailLayer::SquareSide(double scaleFactor, double zoom, qint64 trailSize)
{
    return scaleFactor * zoom * double(trailSize);
}

void TrailLayer::Paint(QPainter& g, const MapFrame& frame)
{
    g.setRenderHint(QPainter::Antialiasing, false);
    const Trail& trail = frame.Scene.MovementTrail;
    const qint64 maxDistance = frame.Options.MaxTrailDistance;
    const double side = SquareSide(frame.ScaleFactor, frame.View.ZoomLevel, frame.Options.trailSize);
    // Oldest first, so that newer squares lie over older ones; the newest point is never drawn.
    for (qsizetype i = std::min<qint64>(trail.size() - 1, maxDistance); i >= 1; --i) {
        const auto& point = trail.at(i);
        // A skipped point still uses up its index, so the colours of the others do not shift.
        if (!point || point->Facet != frame.Facet)
            continue;
        const QColor colour =
            PointColour(i, maxDistance, frame.Options.ColorTrail, frame.Options.ColorTrailEnd).toQColor();
        const QPoint centre = frame.View.XYFromCoords(point->Point);
        g.fillRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), colour);
    }
}
