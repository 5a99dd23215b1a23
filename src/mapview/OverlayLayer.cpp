#include "mapview/OverlayLayer.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/model/Overlay.h"
#include "core/model/OverlayLine.h"
#include "core/model/OverlayOval.h"
#include "core/model/OverlayRect.h"
#include "mapview/MapRecords.h"
#include "mapview/MapScene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace core::model;
using core::settings::Colour;

namespace {

using Wide = __int128;

qint64 held(Wide value)
{
    return qint64(std::clamp<Wide>(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
}

// a + b without overflow: the files' numbers can be anything.
qint64 plus(qint64 a, qint64 b)
{
    return held(Wide(a) + b);
}

// The pen of a part: square, as large as the larger of its two sizes.
QPen partPen(const QColor& colour, qint64 size)
{
    return QPen(colour, double(std::max<qint64>(1, size)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

qint64 largerPen(const OverlayPart& part)
{
    return std::max(part.PenWidth, part.PenHeight);
}

} // namespace

bool OverlayLayer::PartOnFacet(const OverlayPart* part, FacetID facet)
{
    if (!part)
        return false;
    if (part->Facet == OverlayFacet::AllFacets)
        return true;
    if (part->Facet == OverlayFacet::FeluccaTrammel)
        return facet == 0 || facet == 1;
    return part->Facet == facet;
}

QList<qint64> OverlayLayer::RepeatPositions(qint64 start, qint64 limit, qint64 interval, qint64 lo, qint64 hi)
{
    QList<qint64> positions;
    if (interval == 0) {
        // It would never advance: the line is drawn where it starts.
        if (start <= std::min(limit, hi))
            positions << start;
        return positions;
    }
    // Positions outside lo to hi are skipped by arithmetic, so the walk only covers the screen.
    if (interval > 0) {
        const Wide end = std::min(limit, hi);
        Wide v = start;
        if (v < lo)
            v += (Wide(lo) - v - 1 + interval) / interval * interval;
        for (; v <= end; v += interval)
            positions << qint64(v);
    } else {
        const Wide step = -Wide(interval);
        const Wide end = std::max(std::min(limit, hi), lo);
        Wide v = start;
        if (v > hi)
            v -= (v - Wide(hi) - 1 + step) / step * step;
        for (; v >= end; v -= step)
            positions << qint64(v);
    }
    return positions;
}

QList<std::shared_ptr<Overlay>> OverlayLayer::InDrawingOrder(const QList<std::shared_ptr<Overlay>>& overlays)
{
    QList<std::shared_ptr<Overlay>> sorted;
    for (const auto& overlay : overlays)
        if (overlay)
            sorted << overlay;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->Order < b->Order; });
    return sorted;
}

void OverlayLayer::DrawRotatedLine(QPainter& g, const ViewGeometry& view, MapPoint p1, MapPoint p2)
{
    g.drawLine(view.XYFromCoords(p1), view.XYFromCoords(p2));
}

void OverlayLayer::DrawRotatedRegion(QPainter& g, const ViewGeometry& view, const MapRect& r)
{
    const qint64 right = plus(r.Left, r.Width);
    const qint64 bottom = plus(r.Top, r.Height);
    DrawRotatedLine(g, view, {r.Left, r.Top}, {right, r.Top});
    DrawRotatedLine(g, view, {r.Left, bottom}, {right, bottom});
    DrawRotatedLine(g, view, {r.Left, r.Top}, {r.Left, bottom});
    DrawRotatedLine(g, view, {right, r.Top}, {right, bottom});
}

void OverlayLayer::Paint(QPainter& g, const MapFrame& frame)
{
    const auto own = MapRecords::memberPlace(frame.Scene.UserMember.get());
    for (const auto& overlay : InDrawingOrder(core::app::App::instance()->AllOverlays)) {
        if (!overlay->Enabled)
            continue;
        for (const auto& part : overlay->Parts) {
            if (!PartOnFacet(part.get(), frame.Facet))
                continue;
            const Colour colour = overlay->OverrideColor ? overlay->OverrideColorValue : part->ForeColor;
            const QColor drawing = colour.toQColor();
            if (const auto* rect = dynamic_cast<const OverlayRect*>(part.get())) {
                MapRect bounds = rect->Bounds;
                if (rect->Relative) {
                    // A shape that moves with the own character has no place without one.
                    if (!own)
                        continue;
                    bounds.Left = plus(bounds.Left, own->Position.X);
                    bounds.Top = plus(bounds.Top, own->Position.Y);
                }
                g.setPen(partPen(drawing, largerPen(*rect)));
                g.setBrush(Qt::NoBrush);
                DrawRotatedRegion(g, frame.View, bounds);
            } else if (const auto* line = dynamic_cast<const OverlayLine*>(part.get())) {
                g.setPen(partPen(drawing, largerPen(*line)));
                drawLine(g, frame, *line);
            } else if (const auto* oval = dynamic_cast<const OverlayOval*>(part.get())) {
                drawOval(g, frame, *oval, overlay->OverrideColor, colour);
            }
            // Picture parts come from no overlay file and draw nothing.
        }
    }
    g.setPen(QPen(g.pen().color(), 1));
    g.setBrush(Qt::NoBrush);
}

void OverlayLayer::drawLine(QPainter& g, const MapFrame& frame, const OverlayLine& line)
{
    if (line.RepeatAxis == OverlayPart::RepeatAxes::None)
        DrawRotatedLine(g, frame.View, line.p1, line.p2);
    else
        drawRepeatedLine(g, frame, line);
}

void OverlayLayer::drawRepeatedLine(QPainter& g, const MapFrame& frame, const OverlayLine& line)
{
    const bool alongX = line.RepeatAxis == OverlayPart::RepeatAxes::X;
    const qint64 pictureWidth = frame.FacetMap.width();
    const qint64 pictureHeight = frame.FacetMap.height();
    const qint64 limit = line.RepeatMax >= 0 ? line.RepeatMax : (alongX ? pictureWidth : pictureHeight);
    const qint64 start = alongX ? line.p1.X : line.p1.Y;
    const double low = alongX ? frame.Visible.Left : frame.Visible.Top;
    const double high = alongX ? frame.Visible.Right : frame.Visible.Bottom;
    const qint64 lo = held(Wide(std::floor(std::clamp(low, -1e18, 1e18))));
    const qint64 hi = held(Wide(std::ceil(std::clamp(high, -1e18, 1e18))));
    for (const qint64 v : RepeatPositions(start, limit, line.RepeatInterval, lo, hi)) {
        if (alongX)
            DrawRotatedLine(g, frame.View, {v, line.p1.Y}, {v, line.p2.Y < 0 ? pictureHeight : line.p2.Y});
        else
            DrawRotatedLine(g, frame.View, {line.p1.X, v}, {line.p2.X < 0 ? pictureWidth : line.p2.X, v});
    }
}

void OverlayLayer::drawOval(QPainter& g, const MapFrame& frame, const OverlayOval& oval, bool override,
                            Colour colour)
{
    MapPoint centre = oval.Position;
    if (oval.Relative) {
        const auto own = MapRecords::memberPlace(frame.Scene.UserMember.get());
        if (!own)
            return;
        centre = own->Position;
    }
    // A circle's own alpha is its opacity; an override colour keeps its own transparency too.
    const Colour base = override ? colour : Colour(colour.red(), colour.green(), colour.blue(), 0);
    const int opacity = oval.ForeColor.alpha();
    QColor drawing(base.red(), base.green(), base.blue(), (255 - base.alpha()) * opacity / 255);
    const QPoint at = frame.View.XYFromCoords(centre);
    const double radius = double(oval.Radius) * frame.View.ZoomLevel;
    if (oval.Fill) {
        g.setPen(Qt::NoPen);
        g.setBrush(drawing);
    } else {
        g.setPen(QPen(drawing, double(std::max<qint64>(1, oval.PenWidth))));
        g.setBrush(Qt::NoBrush);
    }
    g.drawEllipse(QPointF(at), radius, radius);
}
