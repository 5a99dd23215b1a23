#include "mapview/OverlayLayer.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/model/Overlay.h"
#include "core/model/OverlayLine.h"
#include "core/model/OverlayOval.h"
#include "core/model/OverlayRect.h"
#include "mapview/MapRecords.h"
#include "mapview/MapScene.h"
#include "mapview/ThinFill.h"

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

// The part of the segment from `from` to `to` (either order) inside `low` to `high`, widened
// by a tile; empty (first above second) when they do not meet.
std::pair<qint64, qint64> visibleSpan(qint64 from, qint64 to, double low, double high)
{
    const qint64 first = std::min(from, to);
    const qint64 last = std::max(from, to);
    const qint64 lo = held(Wide(std::floor(std::clamp(low, -1e18, 1e18)))) - 1;
    const qint64 hi = held(Wide(std::ceil(std::clamp(high, -1e18, 1e18)))) + 1;
    return {std::max(first, lo), std::min(last, hi)};
}

// Lines drawn with the painter's pen and colour when the batch ends. A line along an axis is
// the rectangle its square pen sweeps (the same pixels); the rectangles of one batch are
// filled together, so that a grid costs one pass over the rows it touches.
class LineBatch {
public:
    explicit LineBatch(QPainter& g) : mG(g) {}
    ~LineBatch()
    {
        const QPen pen = mG.pen();
        ThinFill::FillRects(mG, mSwept, pen.color());
        for (const QLine& l : mSlanted)
            ThinFill::FillSweptLine(mG, l.p1(), l.p2(), int(pen.widthF()), pen.color());
    }
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    void add(const ViewGeometry& view, MapPoint p1, MapPoint p2)
    {
        const QPoint s1 = view.XYFromCoords(p1);
        const QPoint s2 = view.XYFromCoords(p2);
        if (s1.x() == s2.x() || s1.y() == s2.y()) {
            const int w = std::max(1, int(mG.pen().widthF()));
            mSwept.append(QRect(std::min(s1.x(), s2.x()) - w / 2, std::min(s1.y(), s2.y()) - w / 2,
                                std::abs(s2.x() - s1.x()) + w, std::abs(s2.y() - s1.y()) + w));
            return;
        }
        mSlanted.append(QLine(s1, s2));
    }

private:
    QPainter& mG;
    QList<QRect> mSwept;
    QList<QLine> mSlanted;
};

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
    LineBatch lines(g);
    lines.add(view, p1, p2);
}

void OverlayLayer::DrawRotatedRegion(QPainter& g, const ViewGeometry& view, const MapRect& r)
{
    const qint64 right = plus(r.Left, r.Width);
    const qint64 bottom = plus(r.Top, r.Height);
    LineBatch lines(g);
    lines.add(view, {r.Left, r.Top}, {right, r.Top});
    lines.add(view, {r.Left, bottom}, {right, bottom});
    lines.add(view, {r.Left, r.Top}, {r.Left, bottom});
    lines.add(view, {right, r.Top}, {right, bottom});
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
    // Each copy runs along the other axis; only its part inside the visible area is drawn, so
    // a grid over a whole facet costs what its lines on screen cost.
    const double across0 = alongX ? frame.Visible.Top : frame.Visible.Left;
    const double across1 = alongX ? frame.Visible.Bottom : frame.Visible.Right;
    const qint64 from = alongX ? line.p1.Y : line.p1.X;
    const qint64 to = alongX ? (line.p2.Y < 0 ? pictureHeight : line.p2.Y) : (line.p2.X < 0 ? pictureWidth : line.p2.X);
    const auto [a, b] = visibleSpan(from, to, across0, across1);
    if (a > b)
        return;
    LineBatch lines(g);
    for (const qint64 v : RepeatPositions(start, limit, line.RepeatInterval, lo, hi)) {
        if (alongX)
            lines.add(frame.View, {v, a}, {v, b});
        else
            lines.add(frame.View, {a, v}, {b, v});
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
