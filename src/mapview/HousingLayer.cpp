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
    // Each corner goes through the view on its own, so a tile is a diamond on the rotated map.
    QPainterPath tint;
    for (const MapPoint& c : shapes.Squares) {
        const QPointF corners[] = {screen(frame, c), screen(frame, {c.X + 1, c.Y}), screen(frame, {c.X + 1, c.Y + 1}),
                                   screen(frame, {c.X, c.Y + 1})};
        tint.addPolygon(QPolygonF({corners[0], corners[1], corners[2], corners[3], corners[0]}));
    }
    g.fillPath(tint, kFootprintTint.toQColor());
    QList<QLineF> outline;
    outline.reserve(shapes.Edges.size());
    for (const HouseFootprints::Edge& edge : shapes.Edges)
        outline << QLineF(screen(frame, edge.A), screen(frame, edge.B));
    g.setPen(QPen(kOutline.toQColor(), frame.View.ZoomLevel >= kThickOutlineZoom ? 2 : 1));
    g.drawLines(outline);
    g.setPen(QPen(kOutline.toQColor(), 1));
    g.setBrush(kSymbolFill.toQColor());
    for (const MapPoint& symbol : shapes.Symbols)
        g.drawPolygon(houseSymbol(screen(frame, symbol)));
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
