#include "mapview/HousingLayer.h"

#include "core/settings/Colour.h"
#include "mapview/HouseFootprints.h"
#include "mapview/MapScene.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

using core::model::MapPoint;
using core::settings::Colour;

namespace {

// Alpha is transparency here, as everywhere in the map's colours.
constexpr Colour kFootprintTint(30, 30, 30, 0x50);
constexpr Colour kOutline(242, 193, 78, 0);
constexpr Colour kSymbolFill(30, 30, 30, 0x10);
constexpr double kThickOutlineZoom = 4.0;

QPointF screen(const MapFrame& frame, MapPoint map)
{
    return QPointF(frame.View.XYFromCoords(map));
}

// A house outline 12 px wide with its ridge 13.2 px above its base, the same at every zoom.
QPolygonF houseSymbol(QPointF s)
{
    return QPolygonF({s + QPointF(-6, 6), s + QPointF(6, 6), s + QPointF(6, -1.2), s + QPointF(0, -7.2),
                      s + QPointF(-6, -1.2), s + QPointF(-6, 6)});
}

// The tinted tiles as one path. Every corner goes through the view on its own, so a tile is a
// diamond on the rotated map.
QPainterPath tint(const MapFrame& frame, const QList<HouseFootprints::Block>& blocks)
{
    QPainterPath path;
    for (const HouseFootprints::Block& b : blocks) {
        const MapPoint c1 = b.TopLeft, c3{c1.X + b.Width, c1.Y + b.Height};
        const QPointF a = screen(frame, c1);
        path.addPolygon(QPolygonF({a, screen(frame, {c3.X, c1.Y}), screen(frame, c3), screen(frame, {c1.X, c3.Y}), a}));
    }
    return path;
}

QList<QLineF> outline(const MapFrame& frame, const QList<HouseFootprints::Edge>& edges)
{
    QList<QLineF> lines;
    lines.reserve(edges.size());
    for (const HouseFootprints::Edge& edge : edges)
        lines << QLineF(screen(frame, edge.A), screen(frame, edge.B));
    return lines;
}

} // namespace

void HousingLayer::Paint(QPainter& g, const MapFrame& frame)
{
    DrawHousePieces(g, frame);
    DrawBuildings(g, frame);
}

void HousingLayer::DrawHousePieces(QPainter& g, const MapFrame& frame)
{
    const HouseStore::Tiles* pieces = frame.Scene.Houses.PiecesOn(frame.Facet);
    if (!pieces || pieces->isEmpty())
        return;
    const HouseFootprints shapes = HouseFootprints::Of(*pieces, frame.Visible);
    g.save();
    const QList<HouseFootprints::Block> blocks = shapes.TintBlocks();
    if (frame.View.Rotated) {
        g.fillPath(tint(frame, blocks), kFootprintTint.toQColor());
    } else {
        // On the flat map a block is a rectangle on the screen too, which fills at once.
        for (const HouseFootprints::Block& b : blocks)
            g.fillRect(QRect(frame.View.XYFromCoords(b.TopLeft),
                             frame.View.XYFromCoords({b.TopLeft.X + b.Width, b.TopLeft.Y + b.Height}) - QPoint(1, 1)),
                       kFootprintTint.toQColor());
    }
    g.setPen(QPen(kOutline.toQColor(), frame.View.ZoomLevel >= kThickOutlineZoom ? 2 : 1));
    g.drawLines(outline(frame, shapes.JoinedEdges()));
    QPainterPath symbols;
    for (const MapPoint& symbol : shapes.Symbols)
        symbols.addPolygon(houseSymbol(screen(frame, symbol)));
    g.setPen(QPen(kOutline.toQColor(), 1));
    g.setBrush(kSymbolFill.toQColor());
    g.drawPath(symbols);
    g.restore();
}

void HousingLayer::DrawBuildings(QPainter& g, const MapFrame& frame)
{
    for (const UOBuilding& building : frame.Scene.Houses.Buildings) {
        if (building.Facet != frame.Facet)
            continue;
        const QImage picture = mPictures.House_GetImage_Specific(qint16(building.Type), frame.View.Rotated);
        if (picture.isNull())
            continue;
        const QPointF s = screen(frame, {building.X + 1, building.Y + 1});
        const qreal w = qint64(picture.width() * frame.View.ZoomLevel);
        const qreal h = qint64(picture.height() * frame.View.ZoomLevel);
        g.drawImage(QRectF(s.x() - w / 2, s.y() - h / 2, w, h), picture);
    }
}
